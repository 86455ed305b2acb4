#pragma once
// Packets of the bus tests, written out by hand, and joining runs of bytes.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace bustest {

using Bytes = std::vector<uint8_t>;

// Whole packets of module 0x50: two to 0x68 and the shortest one there is,
// to 0xC8.
inline const Bytes kVolumeUp = {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F};
inline const Bytes kForwardPress = {0x50, 0x04, 0x68, 0x3B, 0x01, 0x06};
inline const Bytes kPhoneAsk = {0x50, 0x03, 0xC8, 0x01, 0x9A};

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace bustest
