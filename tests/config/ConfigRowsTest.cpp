// The rows and switches of a configuration: which slot and direction bit
// each row has, its kind, the direction change, and the switches' flag bits.

#include "ConfigRows.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testsupport::StartImage;

// Pins the row table to literal slot numbers and names, then runs the direction and switch setters
// on start images and reads the result back through the matching getters. Rows below kPinRowCount
// carry a direction bit equal to their slot number; the rest have none and stay bus rows. Each
// setter is also checked for what it must leave alone, by looking at the other rows, the whole
// image or the remaining flag bits.
TEST(ConfigRows, RowTable) {
    const int slots[kRowCount] = {12, 13, 14, 15, 18, 20, 21, 22, 23, 24,
                                  25, 28, 29, 30, 31, 32, 33, 34, 35};
    const char* names[kRowCount] = {"B4", "B5", "B6", "B7", "C2", "C4", "C5", "C6", "C7", "D0",
                                    "D1", "D4", "D5", "D6", "D7", "+",  "-",  ">",  "<"};
    for (int i = 0; i < kRowCount; ++i) {
        EXPECT_EQ(kRows[i].slot, slots[i]);
        EXPECT_EQ(RowName(i), QString::fromLatin1(names[i]));
        EXPECT_EQ(kRows[i].dirBit, i < kPinRowCount ? slots[i] : -1);
        EXPECT_EQ(IsPinRow(i), i < kPinRowCount);
        EXPECT_EQ(kRows[i].fixedDirection, i == kPinRowCount - 1) << "only D7's is fixed";
        EXPECT_EQ(RowOfSlot(slots[i]), i);
    }
    // Gaps inside the table, such as 16 and 19, must give -1 just as the slots before and after it
    // do.
    for (int s : {0, 7, 11, 16, 17, 19, 26, 27, 36, 47})
        EXPECT_EQ(RowOfSlot(s), -1) << "slot " << s << " has no row";
}

TEST(ConfigRows, DirectionOfEachPinRowIsItsOwnBit) {
    for (int r = 0; r < kPinRowCount; ++r) {
        ConfigImage img = StartImage();
        // Nonzero action bytes, so that the comparison at the end also shows a direction change
        // that clears or rewrites the slot.
        img.slots[kRows[r].slot] = {0x05, 0x03, 0xFF};
        SetRowOutput(img, r, true);
        // Exact equality: slot 12 must give 0x1000 and nothing more, so no other direction bit may
        // be set in the start image.
        EXPECT_EQ(DirectionWord(img), 1u << kRows[r].slot) << RowName(r).toStdString();
        EXPECT_EQ(KindOfRow(img, r), RowKind::Out);
        for (int other = 0; other < kRowCount; ++other) {
            if (other != r) {
                EXPECT_NE(KindOfRow(img, other), RowKind::Out) << RowName(other).toStdString();
            }
        }
        SetRowOutput(img, r, false);
        EXPECT_EQ(KindOfRow(img, r), RowKind::In);
        ConfigImage expected = StartImage();
        expected.slots[kRows[r].slot] = {0x05, 0x03, 0xFF};
        EXPECT_EQ(std::memcmp(&img, &expected, sizeof img), 0) << "only the direction bit moved";
    }
}

TEST(ConfigRows, BusRowsAreAlwaysBusWhateverTheMasksHold) {
    ConfigImage img = StartImage();
    std::memset(img.dirMask, 0xFF, sizeof img.dirMask);
    for (int r = kPinRowCount; r < kRowCount; ++r)
        EXPECT_EQ(KindOfRow(img, r), RowKind::Bus);
    EXPECT_EQ(KindName(RowKind::In), "in");
    EXPECT_EQ(KindName(RowKind::Out), "out");
    EXPECT_EQ(KindName(RowKind::Bus), "bus");
}

TEST(ConfigRows, SwitchesAreTheirFlagBitsAndKeepTheOthers) {
    const struct {
        int index;
        const char* name;
        uint8_t flag;
    } switches[] = {{0, "ibus2cdc", FLAG_IBUS_TO_CDC}, {1, "cdc2ibus", FLAG_CDC_TO_IBUS}};
    ASSERT_EQ(kSwitchCount, 2);
    for (const auto& sw : switches) {
        EXPECT_EQ(SwitchName(sw.index), sw.name);
        ConfigImage img = StartImage();
        // Both switch flags start clear and the six bits above them set, so a setter that
        // overwrites the whole byte is caught.
        img.flags = 0xFC;
        EXPECT_FALSE(SwitchOn(img, sw.index));
        SetSwitch(img, sw.index, true);
        EXPECT_EQ(img.flags, 0xFC | sw.flag);
        EXPECT_TRUE(SwitchOn(img, sw.index));
        EXPECT_FALSE(SwitchOn(img, 1 - sw.index));
        SetSwitch(img, sw.index, false);
        EXPECT_EQ(img.flags, 0xFC);
    }
}

} // namespace
