#pragma once
// What the monitor's filter lets through: the user types a module's short
// name ("MFL"), hex bytes ("3B 01") or words of the meaning ("volume").

#include "BusFramer.h"

#include <functional>
#include <string>
#include <vector>

namespace bus {

// A filter as typed, read once and then tried on item after item. Empty (or
// blank) matches every item. A filter that is hex bytes only, two or more,
// matches the items that hold them one after another. Otherwise every word
// must match: a module's short name (any case) the packets from or to it, a
// hex byte the items that hold it, and any other text a part of the meaning
// (any case).
// meaning gives a packet's meaning as the user reads it (PacketMeaning
// translated), lower-cased or not.
class ItemFilter {
  public:
    using Meaning = std::function<std::string(const std::vector<uint8_t>& packet)>;
    explicit ItemFilter(const std::string& text = {}, Meaning meaning = {});
    bool Empty() const { return bytes_.empty() && words_.empty(); }
    bool Matches(const BusItem& item) const;

  private:
    struct Word {
        std::string lower; // for the meaning
        int module = -1;   // the module it names
        int byte = -1;     // the byte it is in hex
    };
    std::vector<uint8_t> bytes_; // hex only: these one after another
    std::vector<Word> words_;
    Meaning meaning_;
};

// The same for one item.
bool ItemMatches(const BusItem& item, const std::string& filter,
                 const ItemFilter::Meaning& meaning = {});

} // namespace bus
