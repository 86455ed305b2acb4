/*
 * Turns configuration images into plain byte copies, makes patterned ones and installs one as the
 * program's image.
 */
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace testsupport {

ConfigImage StartImage() {
    ConfigImage img;
    InitImage(img);
    return img;
}

Bytes ImageVector(const ConfigImage& img) {
    return Bytes(ImageBytes(img), ImageBytes(img) + kImageSize);
}

Bytes ImageRange(const ConfigImage& img, int from, int to) {
    return Bytes(ImageBytes(img) + from, ImageBytes(img) + to + 1);
}

void SetImage(const Bytes& bytes) {
    // ASSERT_EQ returns from this function alone: a wrong size leaves the image unchanged, but the
    // calling test runs on.
    ASSERT_EQ(bytes.size(), size_t(kImageSize));
    std::memcpy(ImageBytes(ProgramImage()), bytes.data(), kImageSize);
}

Bytes PatternImage(uint8_t seed) {
    Bytes b(kImageSize);
    // The sum wraps at 256: with seed 0, byte 9 is 261 + 1 = 262, stored as 6.
    for (int i = 0; i < kImageSize; ++i)
        b[size_t(i)] = uint8_t(seed + i * 29 + (i >> 3));
    b[0] = b[1] = 0xFF;
    b[2] = 0x01;
    return b;
}

QByteArray AsBytes(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray ImageData(const ConfigImage& img) {
    return QByteArray(reinterpret_cast<const char*>(ImageBytes(img)), kImageSize);
}

} // namespace testsupport
