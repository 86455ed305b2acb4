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

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

// How long after the item before it an item came, and after the one before
// it of the same message (MessageTable); in seconds, -1 when there was none.
struct Deltas {
    double sincePrevious = -1;
    double sinceSame = -1;
};

// The same with the deltas: in the line after the time, before the first
// double blank, so that what follows it reads as without them
// ("12.345 +0.105 +1.002  MFL -> RAD  32 11  громкость +"; "-" for none, and
// first, the reader's word for it, where the message had not come before);
// in JSON as the fields since_previous and since_same (null for none) after
// the others.
std::string ItemLine(double seconds, const BusItem& item, const std::string& meaning,
                     const std::string& noise, const Deltas& deltas, const std::string& first);
std::string ItemJson(double seconds, const BusItem& item, const std::string& meaning,
                     const Deltas& deltas);

} // namespace bus
