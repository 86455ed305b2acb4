#pragma once
// One line for each packet or run of noise, as the monitor prints it: for
// people ("12.345  MFL -> RAD  32 11  volume +") and for scripts (one JSON
// object a line).

#include "BusFramer.h"

#include <string>

namespace bus {

// A module by its short name ("MFL"), or its address in hex ("4C").
std::string Module(uint8_t address);

// A packet or noise without its time: "MFL -> RAD  32 11  громкость +".
// meaning is the packet's meaning as it is to be read (empty: none), noise
// the word for a run of noise: the texts come in the reader's language from
// the caller (link/BusTexts.h).
std::string ItemText(const BusItem& item, const std::string& meaning, const std::string& noise);
// The same after the seconds since the monitor started, to the millisecond.
std::string ItemLine(double seconds, const BusItem& item, const std::string& meaning,
                     const std::string& noise);
std::string ItemJson(double seconds, const BusItem& item, const std::string& meaning);

} // namespace bus
