#pragma once
// The steering wheel's packets that the four bus buttons of a configuration
// react to: volume + and - (32) and the forward and back buttons (3B), from
// the steering wheel to the radio.

#include <cstdint>
#include <vector>

namespace bus {

// The bus buttons in the order of the configuration's rows: + - > <.
inline constexpr int kBusButtonCount = 4;

// Which bus button a whole packet (SRC LEN DST DATA... CK) fires: 0 "+"
// (volume +), 1 "-" (volume -), 2 ">" (forward), 3 "<" (back), a press,
// hold or release alike; -1 for every other packet.
int BusButtonOfPacket(const std::vector<uint8_t>& packet);

} // namespace bus
