// Bytes as hex text and back: the one spelling that messages, listings, logs
// and files share, and the one reading of typed or stored hex.
#include "HexText.h"

#include <gtest/gtest.h>

using namespace bus;
using Bytes = std::vector<uint8_t>;

TEST(HexText, SpellsBytesUpperCaseWithOrWithoutBlanks) {
    const Bytes bytes = {0xFF, 0x0a, 0x01};
    EXPECT_EQ(Hex(bytes.data(), bytes.size()), "FF 0A 01");
    EXPECT_EQ(Hex(bytes.data(), bytes.size(), false), "FF0A01");
    EXPECT_EQ(Hex(bytes.data(), 1), "FF");
    EXPECT_EQ(Hex(bytes.data(), 0), "");
}

TEST(HexText, ReadsDigitsPassingOverTheGivenCharactersOnly) {
    struct Case {
        const char* text;
        const char* between;
        HexRead result;
        Bytes bytes; // appended to 7E on Read
    };
    const Case cases[] = {
        {"", " ", HexRead::Read, {}},
        {"ff0A", "", HexRead::Read, {0xFF, 0x0A}},
        {" f f 0 a ", " ", HexRead::Read, {0xFF, 0x0A}},
        {"32:11,1f", " :,", HexRead::Read, {0x32, 0x11, 0x1F}},
        {"32:11", " ", HexRead::NotHex, {}},
        {"0g", " ", HexRead::NotHex, {}},
        {"abc", " ", HexRead::OddDigits, {}},
        {"abc g", " ", HexRead::NotHex, {}}, // a stray character outweighs the count
        {"a b", "", HexRead::NotHex, {}},
    };
    for (const Case& c : cases) {
        Bytes bytes = {0x7E};
        EXPECT_EQ(ReadHex(c.text, bytes, c.between), c.result) << c.text;
        Bytes want = {0x7E};
        want.insert(want.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(bytes, want) << c.text << ": appended on success, untouched otherwise";
    }
}
