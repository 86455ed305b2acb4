#pragma once
// One line for each packet or run of noise, as the monitor prints it: for
// people ("12.345  MFL -> RAD  32 11  volume +") and for scripts (one JSON
// object a line).

#include "BusFramer.h"

#include <string>

namespace bus {

// Upper-case hex, two digits a byte, separated by blanks.
std::string Hex(const uint8_t* bytes, size_t size, bool blanks = true);

// A packet or noise without its time: "MFL -> RAD  32 11  volume +".
std::string ItemText(const BusItem& item);
// seconds: since the monitor started, printed to the millisecond.
std::string ItemLine(double seconds, const BusItem& item);
std::string ItemJson(double seconds, const BusItem& item);

} // namespace bus
