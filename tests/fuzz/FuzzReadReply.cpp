// The read reply handling with replies of any content and length: the image
// changes only with a whole reply, and then only in bytes 4 to 154.
#include "DeviceProtocol.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (FuzzReply::TooLong(size))
        return 0;
    const FuzzReply reply(data, size);
    const uint8_t* at = reply.at();
    const int32_t length = reply.length();

    ConfigImage img;
    for (int i = 0; i < kImageSize; ++i)
        ImageBytes(img)[i] = static_cast<uint8_t>(0x3C + 7 * i);
    PrepareRead(img);
    const ConfigImage before = img;
    const bool ok = AcceptReadReply(img, at, length);
    FUZZ_CHECK(ok == (size == size_t(kReadReplyLength)));
    FUZZ_CHECK(std::memcmp(ImageBytes(img), ImageBytes(before), 4) == 0);
    if (ok)
        FUZZ_CHECK(std::memcmp(ImageBytes(img) + 4, data, kReadReplyLength) == 0);
    else
        FUZZ_CHECK(std::memcmp(ImageBytes(img), ImageBytes(before), kImageSize) == 0);
    return 0;
}
