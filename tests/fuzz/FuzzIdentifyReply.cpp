// The identify reply handling with replies of any content and length.
#include "DeviceProtocol.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    // An exact copy, so that a read past the reply shows under AddressSanitizer.
    std::vector<uint8_t> reply(data, data + size);
    const uint8_t* at = reply.empty() ? nullptr : reply.data();
    const int32_t length = static_cast<int32_t>(size);

    const IdentifyResult r = AcceptIdentifyReply(at, length);
    FUZZ_CHECK(r.ok == (size == 1 && data[0] >= 1 && data[0] <= 254));
    FUZZ_CHECK(r.received == length);
    if (size > 0)
        FUZZ_CHECK(r.version == data[0]);
    else
        FUZZ_CHECK(r.version == 0);
    return 0;
}
