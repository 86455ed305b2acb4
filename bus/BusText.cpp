/*
 * Writes one packet or run of noise as a line for people or as a JSON object. Both forms take the
 * data from between DST and CK and leave out LEN and CK. The variants with deltas build on the
 * plain ones, so a change to the plain text or JSON shows up in both.
 */
#include "BusText.h"

#include "BusNames.h"
#include "HexText.h"

#include <cstdio>

namespace bus {

namespace {

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// A delta as the line shows it: "+0.105", or none.
std::string Delta(double seconds, const char* none) {
    // Zero is a real delta and gives "+0.000"; only a negative one means none.
    return seconds < 0 ? none : "+" + Seconds(seconds);
}

std::string JsonSeconds(double seconds) {
    return seconds < 0 ? "null" : Seconds(seconds);
}

} // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // Working byte by byte keeps UTF-8 intact, as neither escaped character can occur inside a
    // multibyte one.
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Module(uint8_t address) {
    const std::string name = AddressName(address);
    return name.empty() ? Hex(&address, 1) : name;
}

// A packet item must be whole, as the framer gives it out: bytes 0 and 2 and the data run are read
// without a size check.
std::string ItemText(const BusItem& item, const std::string& meaning, const std::string& noise) {
    const std::vector<uint8_t>& b = item.bytes;
    if (item.kind == BusItem::Noise)
        return noise + "  " + Hex(b.data(), b.size());
    const ByteRun data = PacketData(b);
    std::string text = Module(b[0]) + " -> " + Module(b[2]) + "  " + Hex(data.bytes, data.size);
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
    // Noise carries only its time and bytes. Hex digits need no escaping, so they are quoted
    // directly.
    if (item.kind == BusItem::Noise)
        return "{\"time\":" + Seconds(seconds) + ",\"noise\":\"" + Hex(b.data(), b.size(), false) +
               "\"}";
    const ByteRun data = PacketData(b);
    return "{\"time\":" + Seconds(seconds) + ",\"src\":" + std::to_string(b[0]) +
           ",\"dst\":" + std::to_string(b[2]) + ",\"data\":\"" + Hex(data.bytes, data.size, false) +
           "\",\"src_name\":" + JsonString(AddressName(b[0])) +
           ",\"dst_name\":" + JsonString(AddressName(b[2])) +
           ",\"meaning\":" + JsonString(meaning) + "}";
}

std::string ItemLine(double seconds, const BusItem& item, const std::string& meaning,
                     const std::string& noise, const Deltas& deltas, const std::string& first) {
    // Single blanks join the times, so the first double blank still marks where the item's text
    // starts.
    return Seconds(seconds) + " " + Delta(deltas.sincePrevious, "-") + " " +
           Delta(deltas.sinceSame, first.c_str()) + "  " + ItemText(item, meaning, noise);
}

std::string ItemJson(double seconds, const BusItem& item, const std::string& meaning,
                     const Deltas& deltas) {
    std::string json = ItemJson(seconds, item, meaning);
    // Takes off the closing brace to add two more fields. This relies on the plain form ending in
    // "}" with at least one field before it.
    json.pop_back();
    return json + ",\"since_previous\":" + JsonSeconds(deltas.sincePrevious) +
           ",\"since_same\":" + JsonSeconds(deltas.sinceSame) + "}";
}

} // namespace bus
