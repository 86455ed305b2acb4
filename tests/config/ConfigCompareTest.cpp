// Comparing images: the configuration bytes the unsaved-edits question looks
// at, and the rows and switches that `diff` lists.

#include "ConfigCompare.h"
#include "TestImages.h"
#include "UsageLists.h"
#include "UsageSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using testsupport::StartImage;

// Bytes 0 to 3 (marker and command) and byte 154 (checksum) may differ; a change in any of bytes 4
// to 153 makes the configurations unequal. Flipping one bit with XOR guarantees a change whatever
// the byte held.
TEST(SameConfiguration, LooksAtFlagsThroughTheLastSlotOnly) {
    const ConfigImage a = StartImage();
    for (int i = 0; i < kImageSize; ++i) {
        ConfigImage b = a;
        ImageBytes(b)[i] ^= 0x10;
        EXPECT_EQ(SameConfiguration(a, b), i < 4 || i == 154) << "byte " << i;
    }
}

TEST(ConfigChanges, RowsAndSwitchesWithBothTexts) {
    struct Case {
        const char* what;
        std::function<void(ConfigImage&)> change;
        std::vector<QString> lines; // name-less: kind index a b
    };
    auto line = [](const ConfigChange& c) {
        // The two texts go into one arg call, which fills both places at once, so a percent sign
        // in the first text cannot be taken for a place of the second.
        return QStringLiteral("%1 %2|%3|%4").arg(int(c.kind)).arg(c.index).arg(c.a, c.b);
    };
    const Case cases[] = {
        {"nothing", [](ConfigImage&) {}, {}},
        {"bytes no row shows",
         [](ConfigImage& b) {
             // Slot 0 and direction bits 0 to 7 belong to no row, and 0x80 is neither of the two
             // switches, so the list must stay empty.
             b.command = 3;
             b.reserved = 1;
             b.slots[0] = {1, 2, 3};
             b.dirMask[0] = 0xFF;
             b.checksum = 9;
             b.flags = 0x80;
         },
         {}},
        {"a key",
         [](ConfigImage& b) {
             // Slot 12 is row 0 (B4); page 1 with key 4 reads as the keyboard's a.
             b.slots[12] = {1, 4, 0};
         },
         {"0 0|none|Keyboard a and A"}},
        {"a bus button",
         [](ConfigImage& b) {
             // Slot 35 is shown as row 18. Page 2 takes its code low byte first, so E9 00 is
             // 0x00E9.
             b.slots[35] = {2, 0xE9, 0};
         },
         {"0 18|none|Volume Increment"}},
        {"a direction",
         [](ConfigImage& b) { b.dirMask[1] = 1 << 4; },
         {QStringLiteral("0 0|none|Всегда 0")}},
        {"hidden bytes",
         [](ConfigImage& b) {
             // Page 0 reads as none whatever follows it, so both texts would be equal. The raw
             // bytes are added to make the difference visible.
             b.slots[13] = {0, 7, 7};
         },
         {"0 1|none [in 00 00 00]|none [in 00 07 07]"}},
        {"both switches",
         [](ConfigImage& b) { b.flags = FLAG_IBUS_TO_CDC | FLAG_CDC_TO_IBUS; },
         {"1 0|off|on", "1 1|off|on"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigImage b = StartImage();
        c.change(b);
        std::vector<QString> got;
        for (const ConfigChange& change : ConfigChanges(StartImage(), b))
            got.push_back(line(change));
        // Whole lists are compared, so a surplus change or another order fails too.
        EXPECT_EQ(got, c.lines);
    }
}

// --- Finding usages ----------------------------------------------------------------

QString RowText(const UsageHit& h) {
    // h.row counts within the list of its own page, so the page has to pick the list first.
    return (h.page == 1 ? KeyboardList() : ConsumerList()).at(h.row);
}

TEST(FindUsages, ByNamePartAndByNumber) {
    EXPECT_TRUE(FindUsages("").empty());
    EXPECT_TRUE(FindUsages("   ").empty());
    EXPECT_TRUE(FindUsages("0x").empty());

    std::vector<QString> vol;
    for (const UsageHit& h : FindUsages("VoL"))
        vol.push_back(RowText(h));
    // Names match without regard to case, and keyboard rows come before consumer rows.
    EXPECT_EQ(vol, (std::vector<QString>{"0x80=Keyboard Volume Up", "0x81=Keyboard Volume Down",
                                         "0xed=KEY_VOLUMEUP", "0xee=KEY_VOLUMEDOWN",
                                         "0x00e9=Volume Increment", "0x00ea=Volume Decrement"}));

    const std::vector<UsageHit> byNumber = FindUsages("0x4");
    ASSERT_FALSE(byNumber.empty());
    EXPECT_EQ(RowText(byNumber[0]), "0x04=Keyboard a and A");
    // Out of the keyboard's range: the consumer list only.
    EXPECT_EQ(RowText(FindUsages("0x0183").at(0)), "0x0183=AL Consumer Control Config.");
    // 70000 is more than 65535, the largest code two bytes can hold, and no name contains it.
    EXPECT_TRUE(FindUsages("70000").empty());
    // A number that is also in names comes once.
    const std::vector<UsageHit> four = FindUsages("4");
    EXPECT_EQ(std::count(four.begin(), four.end(), four.front()), 1);
}

TEST(ParseNumber, DecimalAndHexadecimal) {
    qint64 v = -1;
    EXPECT_TRUE(ParseNumber("233", v));
    EXPECT_EQ(v, 233);
    EXPECT_TRUE(ParseNumber("0XfF", v));
    EXPECT_EQ(v, 255);
    // Signs, a bare prefix and trailing letters are refused; hexadecimal digits count only after
    // 0x.
    for (const char* bad : {"", "0x", "x1", "-1", "12a", "a"})
        EXPECT_FALSE(ParseNumber(bad, v)) << bad;
}

} // namespace
