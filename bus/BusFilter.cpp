#include "BusFilter.h"

#include "BusInput.h"
#include "BusNames.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace bus {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

ItemFilter::ItemFilter(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    std::string error;
    std::vector<uint8_t> bytes;
    if (!words.empty() && ParseHex(words, bytes, error) && bytes.size() >= 2) {
        bytes_ = bytes;
        return;
    }
    for (const std::string& word : words) {
        Word w;
        w.lower = Lower(word);
        w.module = AddressByName(word);
        std::vector<uint8_t> one;
        if (word.size() == 2 && ParseHex({word}, one, error) && one.size() == 1)
            w.byte = one[0];
        words_.push_back(w);
    }
}

bool ItemFilter::Matches(const BusItem& item) const {
    const std::vector<uint8_t>& b = item.bytes;
    if (!bytes_.empty())
        return std::search(b.begin(), b.end(), bytes_.begin(), bytes_.end()) != b.end();
    const bool packet = item.kind == BusItem::Packet;
    bool meaningRead = false;
    std::string meaning;
    for (const Word& w : words_) {
        if (w.module >= 0 && packet && (b[0] == w.module || b[2] == w.module))
            continue;
        if (w.byte >= 0 && std::find(b.begin(), b.end(), w.byte) != b.end())
            continue;
        // The meaning is made only for the words that need it.
        if (!meaningRead) {
            meaning = packet ? Lower(PacketMeaning(b)) : std::string();
            meaningRead = true;
        }
        if (meaning.find(w.lower) == std::string::npos)
            return false;
    }
    return true;
}

bool ItemMatches(const BusItem& item, const std::string& filter) {
    return ItemFilter(filter).Matches(item);
}

} // namespace bus
