// The identify reply handling with replies of any content and length.
#include "DeviceProtocol.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <cstring>

// Accepts exactly one byte from 1 to 254, so 00, FF and any two-byte reply are refused. Even a
// refused reply must report its length and its first byte as version, or 0 when empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (FuzzReply::TooLong(size))
        return 0;
    const FuzzReply reply(data, size);
    const uint8_t* at = reply.at();
    const int32_t length = reply.length();

    const IdentifyResult r = AcceptIdentifyReply(at, length);
    FUZZ_CHECK(r.ok == (size == 1 && data[0] >= 1 && data[0] <= 254));
    FUZZ_CHECK(r.received == length);
    if (size > 0)
        FUZZ_CHECK(r.version == data[0]);
    else
        FUZZ_CHECK(r.version == 0);
    return 0;
}
