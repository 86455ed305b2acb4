#include "BusButtons.h"

namespace bus {

namespace {
constexpr uint8_t kMfl = 0x50;
constexpr uint8_t kRad = 0x68;
} // namespace

int BusButtonOfPacket(const std::vector<uint8_t>& packet) {
    // SRC LEN DST TYPE VALUE CK: one message type and one value.
    if (packet.size() != 6 || packet[0] != kMfl || packet[2] != kRad)
        return -1;
    const uint8_t type = packet[3], value = packet[4];
    if (type == 0x32) // bit 0 set is volume up
        return value & 0x01 ? 0 : 1;
    if (type != 0x3B)
        return -1;
    // Bits 0 to 3 name the button, bits 4 and 5 its state (press, hold,
    // release); nothing else may be set.
    if ((value & 0xC0) != 0 || (value & 0x30) == 0x30)
        return -1;
    switch (value & 0x0F) {
    case 0x01:
        return 2;
    case 0x08:
        return 3;
    default:
        return -1;
    }
}

} // namespace bus
