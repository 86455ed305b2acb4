// The write reply handling with replies of any content and length, and the
// write request prepared from an image of any content.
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

    FUZZ_CHECK(AcceptWriteReply(at, length) == (size == 1 && data[0] == 0x00));
    // The request of a write for an image of these bytes: the checksum is
    // the XOR of bytes 0 to 153 with command 3.
    if (size >= size_t(kImageSize)) {
        ConfigImage img;
        std::memcpy(ImageBytes(img), data, kImageSize);
        PrepareWrite(img);
        uint8_t x = 0;
        for (int i = 0; i < kImageSize - 1; ++i)
            x ^= i == 3 ? CMD_WRITE_CONFIG : data[i];
        FUZZ_CHECK(img.command == CMD_WRITE_CONFIG);
        FUZZ_CHECK(img.checksum == x);
        FUZZ_CHECK(std::memcmp(ImageBytes(img) + 4, data + 4, kImageSize - 5) == 0);
    }
    return 0;
}
