/*
 * Parses a typed filter once into either a byte sequence or a list of words, then tests bus items
 * against it. The constructor fills only one of the two, and matching checks the byte sequence
 * first. Words are combined with AND, each trying module address, then byte value, then meaning
 * text. Both the words and the meaning pass through the same lower-casing, so their case doesn't
 * matter.
 */
#include "BusFilter.h"

#include "BusInput.h"
#include "BusNames.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

namespace bus {

namespace {

// Lower case for Latin and Cyrillic letters (the meanings' two languages),
// in UTF-8: А..Я are D0 90..D0 AF, а..п D0 B0..D0 BF, р..я D1 80..D1 8F,
// Ё D0 81 and ё D1 91.
std::string Lower(std::string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            text[i] = static_cast<char>(std::tolower(c));
            continue;
        }
        // Letters led by D1 are already lower case or outside the handled ranges, so they stay as
        // they are.
        if (c != 0xD0 || i + 1 >= text.size())
            continue;
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x90 && next <= 0x9F) {
            text[i + 1] = static_cast<char>(next + 0x20);
        } else if (next >= 0xA0 && next <= 0xAF) {
            // The lead byte changes too: Р (D0 A0) becomes р (D1 80). The length stays the same,
            // so editing in place is fine.
            text[i] = static_cast<char>(0xD1);
            text[i + 1] = static_cast<char>(next - 0x20);
        } else if (next == 0x81) {
            text[i] = static_cast<char>(0xD1);
            text[i + 1] = static_cast<char>(0x91);
        }
        ++i;
    }
    return text;
}

} // namespace

ItemFilter::ItemFilter(const std::string& text, Meaning meaning) : meaning_(std::move(meaning)) {
    // Calling an empty std::function would throw, so a default is put in here.
    if (!meaning_)
        meaning_ = PacketMeaning;
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    std::vector<uint8_t> bytes;
    // A lone "3B" goes on to the word branch, where it may also match as text.
    if (!words.empty() && ParseHex(words, bytes) && bytes.size() >= 2) {
        bytes_ = bytes;
        return;
    }
    for (const std::string& word : words) {
        Word w;
        w.lower = Lower(word);
        w.module = AddressByName(word);
        std::vector<uint8_t> one;
        if (word.size() == 2 && ParseHex({word}, one) && one.size() == 1)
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
        // Bytes 0 and 2 are read for packets only, which must therefore hold at least three bytes.
        if (w.module >= 0 && packet && (b[0] == w.module || b[2] == w.module))
            continue;
        if (w.byte >= 0 && std::find(b.begin(), b.end(), w.byte) != b.end())
            continue;
        // The meaning is made only for the words that need it.
        if (!meaningRead) {
            // Other items get an empty meaning, which no word is found in.
            meaning = packet ? Lower(meaning_(b)) : std::string();
            meaningRead = true;
        }
        if (meaning.find(w.lower) == std::string::npos)
            return false;
    }
    return true;
}

// Parses the filter on every call; for many items, keep one ItemFilter.
bool ItemMatches(const BusItem& item, const std::string& filter,
                 const ItemFilter::Meaning& meaning) {
    return ItemFilter(filter, meaning).Matches(item);
}

} // namespace bus
