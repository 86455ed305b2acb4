// Packets as people type them for `tavrel send` and `monitor --send`: what
// is taken, and what is refused with which reason.
#include "BusInput.h"
#include "BusFrame.h"

#include <gtest/gtest.h>

using namespace bus;
using Bytes = std::vector<uint8_t>;
using Words = std::vector<std::string>;

TEST(BusInput, PacketsFromWords) {
    struct Case {
        const char* what;
        Words words;
        bool raw;
        Bytes packet;      // empty: refused
        const char* error; // part of the reason when refused
    };
    const Words tooLong = [] {
        Words w = {"GT", "LOC"};
        w.push_back(std::string(2 * (kMaxLength - 1), 'A')); // one data byte too many
        return w;
    }();
    const Words longest = [] {
        Words w = {"GT", "LOC"};
        w.push_back(std::string(2 * (kMaxLength - 2), 'A'));
        return w;
    }();
    const Case cases[] = {
        {"names and hex",
         {"MFL", "RAD", "32", "11"},
         false,
         {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F},
         ""},
        {"names in any case, bytes run together",
         {"mfl", "Rad", "3211"},
         false,
         {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F},
         ""},
        {"modules as hex, bytes with colons",
         {"50", "c8", "3b:40"},
         false,
         MakePacket(0x50, 0xC8, {0x3B, 0x40}),
         ""},
        {"one data byte", {"MFL", "TEL", "01"}, false, {0x50, 0x03, 0xC8, 0x01, 0x9A}, ""},
        {"the longest packet", longest, false, MakePacket(0x3B, 0xFF, Bytes(kMaxLength - 2, 0xAA)),
         ""},
        {"a whole packet",
         {"50", "04", "68", "32", "11", "1F"},
         true,
         {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F},
         ""},
        {"a whole packet in one word",
         {"5004683211 1F"},
         true,
         {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F},
         ""},

        {"odd hex", {"MFL", "RAD", "321"}, false, {}, "an odd number of hex digits: \"321\""},
        {"odd hex, whole packet", {"50", "04", "68", "32", "11", "1"}, true, {}, "odd number"},
        {"not hex", {"MFL", "RAD", "3G"}, false, {}, "not hex: \"3G\""},
        {"no such module", {"MFX", "RAD", "32"}, false, {}, "no such module: \"MFX\""},
        {"no such receiver", {"MFL", "RADIO", "32"}, false, {}, "no such module: \"RADIO\""},
        {"a module of three digits", {"500", "RAD", "32"}, false, {}, "no such module: \"500\""},
        {"no data", {"MFL", "RAD"}, false, {}, "needs SRC DST and at least one data byte"},
        {"no data but blanks", {"MFL", "RAD", " "}, false, {}, "needs at least one data byte"},
        {"too long", tooLong, false, {}, "at most 62 data bytes"},
        {"wrong checksum",
         {"50", "04", "68", "32", "11", "1E"},
         true,
         {},
         "wrong checksum 1E: the XOR of the bytes before it is 1F"},
        {"absurd length",
         {"50", "FF", "68", "32", "11", "1F"},
         true,
         {},
         "the length byte FF does not fit"},
        {"length and bytes disagree",
         {"50", "05", "68", "32", "11", "1F"},
         true,
         {},
         "the length byte 05 does not fit the 6 bytes"},
        {"too short a whole packet", {"50", "02", "68", "3A"}, true, {}, "at least 5 bytes"},
        {"nothing", {}, true, {}, "at least 5 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes packet = {0x99};
        std::string error;
        const bool ok = PacketFromWords(c.words, c.raw, packet, error);
        EXPECT_EQ(ok, !c.packet.empty()) << error;
        if (ok) {
            EXPECT_EQ(packet, c.packet);
            size_t length = 0;
            EXPECT_EQ(FrameAt(packet.data(), packet.size(), &length), Frame::Whole);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// The window words the reasons itself: each refusal names its kind and the
// word at fault.
TEST(BusInput, RefusalsNameTheirKindAndWord) {
    struct Case {
        Words words;
        bool raw;
        InputFault::Kind kind;
        std::string word;
    };
    const Case cases[] = {
        {{"MFL", "RAD", "32", "11"}, false, InputFault::None, ""},
        {{"MFL", "RAD", "321"}, false, InputFault::OddDigits, "321"},
        {{"MFL", "RAD", "3G"}, false, InputFault::NotHex, "3G"},
        {{"MFL", "RADIO", "32"}, false, InputFault::NoSuchModule, "RADIO"},
        {{"MFL", "RAD"}, false, InputFault::TooFewWords, ""},
        {{"MFL", "RAD", ","}, false, InputFault::NoData, ""},
        {{"GT", "LOC", std::string(2 * (kMaxDataBytes + 1), 'A')},
         false,
         InputFault::TooMuchData,
         ""},
        {{"50", "04", "68", "32", "11", "1E"}, true, InputFault::ChecksumWrong, "1F"},
        {{"50", "05", "68", "32", "11", "1F"}, true, InputFault::LengthWrong, "05"},
        {{"50", "02", "68"}, true, InputFault::TooShort, ""},
    };
    for (const Case& c : cases) {
        Bytes packet;
        std::string error;
        InputFault fault{InputFault::NotHex, "stale"};
        EXPECT_EQ(PacketFromWords(c.words, c.raw, packet, error, &fault),
                  c.kind == InputFault::None);
        EXPECT_EQ(fault.kind, c.kind) << error;
        EXPECT_EQ(fault.word, c.word) << error;
    }
}
