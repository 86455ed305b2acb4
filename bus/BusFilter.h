#pragma once
// What the monitor's filter lets through: the user types a module's short
// name ("MFL"), hex bytes ("3B 01") or words of the meaning ("volume").

#include "BusFramer.h"

#include <string>

namespace bus {

// True when item matches filter. Empty (or blank) matches every item. A
// filter that is hex bytes only, two or more, matches the items that hold
// them one after another. Otherwise every word must match: a module's short
// name (any case) the packets from or to it, a hex byte the items that hold
// it, and any other text a part of the meaning (any case).
bool ItemMatches(const BusItem& item, const std::string& filter);

} // namespace bus
