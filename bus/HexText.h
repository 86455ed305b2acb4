#pragma once
// Bytes as hex text, both ways: the one spelling of bytes in messages,
// listings, logs and files, and the one reading of what people type.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bus {

// Upper-case hex, two digits a byte, separated by blanks ("FF FF 01") or not
// ("FFFF01").
std::string Hex(const uint8_t* bytes, size_t size, bool blanks = true);

// Appends the bytes that the hex digits of text spell (either case, two
// digits a byte) to bytes. The characters of between may stand anywhere among
// the digits and are passed over. On anything but Read, bytes stay as they
// were: NotHex when text holds any other character, OddDigits otherwise when
// its digits do not pair up.
enum class HexRead { Read, NotHex, OddDigits };
HexRead ReadHex(std::string_view text, std::vector<uint8_t>& bytes, std::string_view between);

} // namespace bus
