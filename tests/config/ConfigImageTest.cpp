/*
 * Checks how the 155-byte image stores its values: the start state, the checksum, the three-byte
 * slots and the direction bits. A slot can be read and written either as an action (page, key,
 * modifiers) or as an output (code, invert), and both views share the same bytes. The tests
 * therefore write through one view and look at raw bytes or at the other view. For slots 0 to 31
 * the direction bit decides which view applies.
 */
#include "ConfigImage.h"
#include "ConfigRows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

ConfigImage Fresh() {
    ConfigImage img;
    std::memset(&img, 0xAA, sizeof img); // InitImage must clear everything
    InitImage(img);
    return img;
}

void SetSlot(ConfigImage& img, int s, uint8_t b0, uint8_t b1, uint8_t b2) {
    img.slots[s] = Slot{b0, b1, b2};
}

} // namespace

TEST(ConfigImage, StartImageIsMarkerThenZeros) {
    const ConfigImage img = Fresh();
    const uint8_t* b = ImageBytes(img);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xFF);
    EXPECT_EQ(b[2], 0x01);
    for (int i = 3; i < kImageSize; ++i)
        ASSERT_EQ(b[i], 0) << "byte " << i;
    EXPECT_EQ(DirectionWord(img), 0u);
    for (int s = 0; s < kSlotCount; ++s) {
        // Starting from -1 shows that ReadAction really sets all three values.
        int32_t page = -1, key = -1, mod = -1;
        ReadAction(img, s, page, key, mod);
        EXPECT_EQ(page, 0);
        EXPECT_EQ(key, 0);
        EXPECT_EQ(mod, 0);
        EXPECT_TRUE(IsActionSlot(img, s));
    }
}

TEST(ConfigImage, ChecksumOfWriteRequest) {
    ConfigImage img = Fresh();
    img.command = CMD_WRITE_CONFIG;
    // The two FF bytes cancel out, and 01 XOR the write command 03 gives 02. A length of zero or
    // less gives 0.
    EXPECT_EQ(XorChecksum(ImageBytes(img), 154), 0x02);
    EXPECT_EQ(XorChecksum(ImageBytes(img), 0), 0);
    EXPECT_EQ(XorChecksum(ImageBytes(img), -5), 0);
    const uint8_t run[] = {0x12, 0x34, 0x56};
    EXPECT_EQ(XorChecksum(run, 3), 0x12 ^ 0x34 ^ 0x56);
}

TEST(ConfigImage, ActionEncodings) {
    ConfigImage img = Fresh();
    WriteAction(img, 12, 1, 0x04, 0x42); // 'a' with Left Shift and Right Alt
    // Slots begin at byte 10 and take three bytes, so slot 12 starts at 10 + 36 = 46, with page,
    // key and modifiers in that order.
    EXPECT_EQ(ImageBytes(img)[10 + 3 * 12], 1);
    EXPECT_EQ(ImageBytes(img)[11 + 3 * 12], 0x04);
    EXPECT_EQ(ImageBytes(img)[12 + 3 * 12], 0x42);

    WriteAction(img, 32, 2, 0x0223, 0x77); // consumer: modifiers are not stored
    EXPECT_EQ(img.slots[32].b0, 2);
    // A consumer code fills both remaining bytes, low byte first: 0x0223 becomes 23 02. No byte is
    // left for the modifiers, so they read back as 0.
    EXPECT_EQ(img.slots[32].b1, 0x23);
    EXPECT_EQ(img.slots[32].b2, 0x02);
    int32_t page, key, mod;
    ReadAction(img, 32, page, key, mod);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(key, 0x0223);
    EXPECT_EQ(mod, 0);

    // The page test is on the whole value: 258 is stored as page 2's low byte
    // but its key and modifiers go the keyboard way.
    WriteAction(img, 13, 258, 0x1234, 0x56);
    // 258 is 0x102, whose low byte is 2. Of the key 0x1234 only the low byte 0x34 is kept.
    EXPECT_EQ(img.slots[13].b0, 2);
    EXPECT_EQ(img.slots[13].b1, 0x34);
    EXPECT_EQ(img.slots[13].b2, 0x56);
}

TEST(ConfigImage, ValuesOutsideTablesSurviveRoundTrips) {
    struct Case {
        Slot before;
        bool asOutput;
        Slot after;
    };
    // Actions must come back byte for byte, even with unknown pages or codes. Outputs keep b0 and
    // b1, but b2 is rebuilt from the invert flag alone: FF becomes 80, and 7F, with bit 7 clear,
    // becomes 00.
    const Case cases[] = {
        {{0x07, 0x41, 0xC3}, false, {0x07, 0x41, 0xC3}}, // unknown page kept whole
        {{0x00, 0x99, 0x88}, false, {0x00, 0x99, 0x88}}, // page 0 keeps its bytes
        {{0x02, 0xFF, 0xFF}, false, {0x02, 0xFF, 0xFF}}, // consumer 0xFFFF
        {{0x05, 0x03, 0xFF}, true, {0x05, 0x03, 0x80}},  // output keeps bit 7 of b2 only
        {{0x01, 0xFE, 0x7F}, true, {0x01, 0xFE, 0x00}},
    };
    for (const Case& c : cases) {
        ConfigImage img = Fresh();
        img.slots[20] = c.before;
        if (c.asOutput) {
            int32_t code;
            bool invert;
            ReadOutput(img, 20, code, invert);
            WriteOutput(img, 20, code, invert);
        } else {
            int32_t page, key, mod;
            ReadAction(img, 20, page, key, mod);
            WriteAction(img, 20, page, key, mod);
        }
        EXPECT_EQ(img.slots[20].b0, c.after.b0);
        EXPECT_EQ(img.slots[20].b1, c.after.b1);
        EXPECT_EQ(img.slots[20].b2, c.after.b2);
    }
}

TEST(ConfigImage, OutputOverActionAndBack) {
    ConfigImage img = Fresh();
    SetSlot(img, 12, 1, 0x04, 0x00);
    // Writing an output leaves b0 alone, so the page 1 of the former action survives. Read as an
    // action again, the code becomes the key and the invert bit becomes modifier 0x80.
    WriteOutput(img, 12, 2, true);
    EXPECT_EQ(img.slots[12].b0, 1);
    EXPECT_EQ(img.slots[12].b1, 0x02);
    EXPECT_EQ(img.slots[12].b2, 0x80);
    int32_t code;
    bool invert;
    ReadOutput(img, 12, code, invert);
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(invert);
    int32_t page, key, mod;
    ReadAction(img, 12, page, key, mod);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(key, 2);
    EXPECT_EQ(mod, 0x80); // Right GUI

    WriteOutput(img, 12, -1, false); // "no row" from the picker
    // Only the low byte of -1 is stored, which is 0xFF.
    EXPECT_EQ(img.slots[12].b1, 0xFF);
    EXPECT_EQ(img.slots[12].b2, 0x00);
}

TEST(ConfigImage, ActionSlotFollowsDirectionBit) {
    ConfigImage img = Fresh();
    std::memset(img.dirMask, 0xFF, 4);
    // Slots 33 and 47 lie beyond the 32 direction bits, so they stay actions even with every bit
    // set.
    EXPECT_TRUE(IsActionSlot(img, 33));
    EXPECT_TRUE(IsActionSlot(img, 47));
    EXPECT_FALSE(IsActionSlot(img, 12));
    EXPECT_FALSE(IsActionSlot(img, 0));
    EXPECT_FALSE(IsActionSlot(img, 31));
    // Bit 4 of byte 1 is direction bit 8 + 4 = 12, so clearing it turns slot 12 alone back into an
    // action.
    img.dirMask[1] = 0xEF; // all but bit 4
    EXPECT_TRUE(IsActionSlot(img, 12));
    EXPECT_FALSE(IsActionSlot(img, 13));
}

TEST(ConfigImage, SetMaskBitTouchesOneBit) {
    uint8_t b = 0xA5;
    SetMaskBit(b, 1, true);
    // A5 with bit 1 set is A7, and without bit 7 it is 27. Clearing bit 7 a second time must
    // change nothing, which a toggle would fail.
    EXPECT_EQ(b, 0xA7);
    SetMaskBit(b, 7, false);
    EXPECT_EQ(b, 0x27);
    SetMaskBit(b, 7, false);
    EXPECT_EQ(b, 0x27);
    SetMaskBit(b, 0, false);
    EXPECT_EQ(b, 0x26);
}

TEST(ConfigImage, DirectionWordBitOrder) {
    ConfigImage img = Fresh();
    img.dirMask[0] = 0x01;
    img.dirMask[1] = 0x10;
    img.dirMask[2] = 0x04;
    img.dirMask[3] = 0x80;
    const uint32_t w = DirectionWord(img);
    // Bit k of byte n becomes bit 8n + k of the word: 0x10 in byte 1 is bit 12, 0x04 in byte 2 is
    // bit 18.
    EXPECT_EQ(w, (1u << 0) | (1u << 12) | (1u << 18) | (1u << 31));
    EXPECT_EQ(kRows[0].dirBit, 12); // B4
    EXPECT_FALSE(IsActionSlot(img, kRows[0].slot));
}
