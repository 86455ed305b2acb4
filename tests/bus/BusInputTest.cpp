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
        Bytes packet;           // empty: refused
        InputFault::Kind fault; // why it is refused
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
         InputFault::None},
        {"names in any case, bytes run together",
         {"mfl", "Rad", "3211"},
         false,
         {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F},
         InputFault::None},
        {"modules as hex, bytes with colons",
         {"50", "c8", "3b:40"},
         false,
         MakePacket(0x50, 0xC8, {0x3B, 0x40}),
         InputFault::None},
        {"one data byte",
         {"MFL", "TEL", "01"},
         false,
         {0x50, 0x03, 0xC8, 0x01, 0x9A},
         InputFault::None},
        {"the longest packet", longest, false, MakePacket(0x3B, 0xFF, Bytes(kMaxLength - 2, 0xAA)),
         InputFault::None},
        {"a whole packet",
         {"50", "04", "68", "32", "11", "1F"},
         true,
         {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F},
         InputFault::None},
        {"a whole packet in one word",
         {"5004683211 1F"},
         true,
         {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F},
         InputFault::None},

        {"odd hex", {"MFL", "RAD", "321"}, false, {}, InputFault::OddDigits},
        {"odd hex, whole packet",
         {"50", "04", "68", "32", "11", "1"},
         true,
         {},
         InputFault::OddDigits},
        {"not hex", {"MFL", "RAD", "3G"}, false, {}, InputFault::NotHex},
        {"no such module", {"MFX", "RAD", "32"}, false, {}, InputFault::NoSuchModule},
        {"no such receiver", {"MFL", "RADIO", "32"}, false, {}, InputFault::NoSuchModule},
        {"a module of three digits", {"500", "RAD", "32"}, false, {}, InputFault::NoSuchModule},
        {"no data", {"MFL", "RAD"}, false, {}, InputFault::TooFewWords},
        {"no data but blanks", {"MFL", "RAD", " "}, false, {}, InputFault::NoData},
        {"too long", tooLong, false, {}, InputFault::TooMuchData},
        {"wrong checksum",
         {"50", "04", "68", "32", "11", "1E"},
         true,
         {},
         InputFault::ChecksumWrong},
        {"absurd length", {"50", "FF", "68", "32", "11", "1F"}, true, {}, InputFault::LengthWrong},
        {"length and bytes disagree",
         {"50", "05", "68", "32", "11", "1F"},
         true,
         {},
         InputFault::LengthWrong},
        {"too short a whole packet", {"50", "02", "68", "3A"}, true, {}, InputFault::TooShort},
        {"nothing", {}, true, {}, InputFault::TooShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes packet = {0x99};
        InputFault fault;
        const bool ok = PacketFromWords(c.words, c.raw, packet, &fault);
        EXPECT_EQ(ok, !c.packet.empty());
        if (ok) {
            EXPECT_EQ(packet, c.packet);
            size_t length = 0;
            EXPECT_EQ(FrameAt(packet.data(), packet.size(), &length), Frame::Whole);
        } else {
            EXPECT_EQ(fault.kind, c.fault);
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
        {{"50", "04", "68", "32", "11", "1E"}, true, InputFault::ChecksumWrong, "1E"},
        {{"50", "05", "68", "32", "11", "1F"}, true, InputFault::LengthWrong, "05"},
        {{"50", "02", "68"}, true, InputFault::TooShort, ""},
    };
    for (const Case& c : cases) {
        Bytes packet;
        InputFault fault{InputFault::NotHex, "stale", "stale", 9};
        EXPECT_EQ(PacketFromWords(c.words, c.raw, packet, &fault), c.kind == InputFault::None);
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.word, c.word);
    }
}
