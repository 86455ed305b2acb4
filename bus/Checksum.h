#pragma once
// The XOR checksum: the last byte of every bus packet (over the bytes before
// it) and of the configuration image (over its bytes 0 to 153).

#include <cstdint>

namespace bus {

// The XOR of the length bytes from start, beginning at 0: 0 for a length of
// 0 or less.
inline uint8_t XorChecksum(const uint8_t* start, int32_t length) {
    uint8_t x = 0;
    for (int32_t i = 0; i < length; ++i)
        x ^= start[i];
    return x;
}

} // namespace bus
