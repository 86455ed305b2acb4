#pragma once
// Configuration images for tests: as runs of bytes, and made to order.

#include "ConfigImage.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace testsupport {

using Bytes = std::vector<uint8_t>;

// A start image: FF FF 01 and 152 zero bytes.
ConfigImage StartImage();

// All 155 bytes of img (the program's image unless another is given), and
// bytes from to to (both included).
Bytes ImageVector(const ConfigImage& img = ProgramImage());
Bytes ImageRange(const ConfigImage& img, int from, int to);
// Sets the program's image to bytes, which must be 155.
void SetImage(const Bytes& bytes);

// A start image (FF FF 01) whose bytes 3 to 154 follow a pattern of seed:
// outputs among the actions, pages, keys and functions in and out of range.
Bytes PatternImage(uint8_t seed);

// Bytes as a byte array, and the 155 bytes of img as one.
QByteArray AsBytes(const Bytes& bytes);
QByteArray ImageData(const ConfigImage& img);

} // namespace testsupport
