#include "BusText.h"

#include "BusNames.h"

#include <cstdio>

namespace bus {

namespace {

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// A module by its name, or its address in hex.
std::string Module(uint8_t address) {
    const std::string name = AddressName(address);
    return name.empty() ? Hex(&address, 1) : name;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string Hex(const uint8_t* bytes, size_t size, bool blanks) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (blanks && i > 0)
            text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

std::string ItemText(const BusItem& item, const std::string& meaning, const std::string& noise) {
    const std::vector<uint8_t>& b = item.bytes;
    if (item.kind == BusItem::Noise)
        return noise + "  " + Hex(b.data(), b.size());
    // SRC LEN DST DATA... CK: the data is what lies between DST and CK.
    std::string text =
        Module(b[0]) + " -> " + Module(b[2]) + "  " + Hex(b.data() + 3, b.size() - 4);
    if (!meaning.empty())
        text += "  " + meaning;
    return text;
}

std::string ItemLine(double seconds, const BusItem& item, const std::string& meaning,
                     const std::string& noise) {
    return Seconds(seconds) + "  " + ItemText(item, meaning, noise);
}

std::string ItemJson(double seconds, const BusItem& item, const std::string& meaning) {
    const std::vector<uint8_t>& b = item.bytes;
    if (item.kind == BusItem::Noise)
        return "{\"time\":" + Seconds(seconds) + ",\"noise\":\"" + Hex(b.data(), b.size(), false) +
               "\"}";
    return "{\"time\":" + Seconds(seconds) + ",\"src\":" + std::to_string(b[0]) +
           ",\"dst\":" + std::to_string(b[2]) + ",\"data\":\"" +
           Hex(b.data() + 3, b.size() - 4, false) +
           "\",\"src_name\":" + JsonString(AddressName(b[0])) +
           ",\"dst_name\":" + JsonString(AddressName(b[2])) +
           ",\"meaning\":" + JsonString(meaning) + "}";
}

} // namespace bus
