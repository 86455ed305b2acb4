/*
 * Converts between bytes and hex digits, one nibble at a time with the high one first, so 3B is
 * written '3' then 'B' and read back as 3 * 16 + 11 = 59.
 */
#include "HexText.h"

namespace bus {

namespace {

int Digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string Hex(const uint8_t* bytes, size_t size, bool blanks) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(size * 3);
    for (size_t i = 0; i < size; ++i) {
        if (blanks && i > 0)
            text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

HexRead ReadHex(std::string_view text, std::vector<uint8_t>& bytes, std::string_view between) {
    // Collected apart from bytes, so that a fault late in the text leaves the caller's vector
    // untouched.
    std::vector<uint8_t> read;
    int high = -1; // the first digit of a byte, while its second is awaited
    for (char c : text) {
        // A separator does not end a half-read byte: with a blank allowed, "3 2" reads as 32.
        if (between.find(c) != std::string_view::npos)
            continue;
        const int d = Digit(c);
        if (d < 0)
            return HexRead::NotHex;
        if (high < 0) {
            high = d;
        } else {
            read.push_back(static_cast<uint8_t>(high * 16 + d));
            high = -1;
        }
    }
    if (high >= 0)
        return HexRead::OddDigits;
    bytes.insert(bytes.end(), read.begin(), read.end());
    return HexRead::Read;
}

} // namespace bus
