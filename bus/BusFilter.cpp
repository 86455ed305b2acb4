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

bool Holds(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part) {
    return !part.empty() &&
           std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

bool WordMatches(const BusItem& item, const std::string& word, const std::string& meaning) {
    const bool packet = item.kind == BusItem::Packet;
    const int module = AddressByName(word);
    if (module >= 0 && packet && (item.bytes[0] == module || item.bytes[2] == module))
        return true;
    std::vector<uint8_t> bytes;
    std::string error;
    if (word.size() == 2 && ParseHex({word}, bytes, error) && Holds(item.bytes, bytes))
        return true;
    return meaning.find(Lower(word)) != std::string::npos;
}

} // namespace

bool ItemMatches(const BusItem& item, const std::string& filter) {
    std::vector<std::string> words;
    std::istringstream in(filter);
    for (std::string word; in >> word;)
        words.push_back(word);
    if (words.empty())
        return true;
    std::vector<uint8_t> bytes;
    std::string error;
    if (ParseHex(words, bytes, error) && bytes.size() >= 2)
        return Holds(item.bytes, bytes);
    const std::string meaning =
        item.kind == BusItem::Packet ? Lower(PacketMeaning(item.bytes)) : std::string();
    return std::all_of(words.begin(), words.end(),
                       [&](const std::string& word) { return WordMatches(item, word, meaning); });
}

} // namespace bus
