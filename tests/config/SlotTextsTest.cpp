/*
 * Checks the texts that describe a slot, one table for actions and one for outputs. An action text
 * joins the key name and the names of the set modifier bits, while a consumer key ignores
 * modifiers and a page other than 1 or 2 gives an empty text. Keys without a name appear as hex
 * numbers.
 */
#include "SlotTexts.h"

#include <gtest/gtest.h>

TEST(SlotTexts, ActionTextTable) {
    struct Case {
        // Modifier bits count from 0, Left Control, to 7, Right GUI: 0x11 has bits 0 and 4 and
        // names both Control keys. Page 258 gives no text, because the whole page value is
        // compared and not its low byte 2.
        int32_t page, key, mod;
        const char* text;
    } cases[] = {
        {1, 0x04, 3, "Keyboard a and A + Left Control + Left Shift"},
        {1, 0x04, 0, "Keyboard a and A"},
        {1, 0x28, 0x11, "Keyboard Return (ENTER) + Left Control + Right Control"},
        {1, 0x2e, 0, "Keyboard = and +"},
        {1, 0x67, 0, "Keypad ="},
        {1, 0xe8, 0, "KEY_PLAYPAUSE"},
        {1, 0xfc, 0, "0xFC"},
        {1, 0xfc, 0x80, "0xFC + Right GUI"},
        {1, 0xa5, 0x01, "0xA5 + Left Control"},
        {1, 0xde, 0, "0xDE"},
        {1, 0, 2, "0x00 + Left Shift"},
        {1, 256, 0, "0x100"},
        {1, -1, 0, "0xFFFFFFFF"},
        {1, 0x04, 0xFF,
         "Keyboard a and A + Left Control + Left Shift + Left Alt + Left GUI + Right Control"
         " + Right Shift + Right Alt + Right GUI"},
        {1, 0x04, 0x101, "Keyboard a and A + Left Control"}, // bits above 7 ignored
        {1, 0x04, -128, "Keyboard a and A + Right GUI"},     // two's complement low byte
        {2, 0x00e9, 5, "Volume Increment"},
        {2, 0x0183, 0, "AL Consumer Control Config."},
        {2, 0, 0, "0x0000"},
        {2, 0x1234, 0, "0x1234"},
        {2, 0x10000, 0, "0x10000"},
        {2, -1, 3, "0xFFFFFFFF"},
        {0, 0x04, 3, ""},
        {3, 0x04, 1, ""},
        {-1, 0x04, 1, ""},
        {258, 0x04, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActionText(c.page, c.key, c.mod), QString::fromLatin1(c.text))
            << c.page << " " << c.key << " " << c.mod;
}

TEST(SlotTexts, OutputTextTable) {
    struct Case {
        // Codes 0 to 7 have names; anything else, negative values included, reads as unknown and
        // still takes the Invert prefix.
        int32_t code;
        bool invert;
        QString text;
    } cases[] = {
        {3, true, QStringLiteral("Invert Caps Lock")},
        {0, false, QStringLiteral("Всегда 0")},
        {7, true, QStringLiteral("Invert Мигание")},
        {5, false, QStringLiteral("Активность IBUS")},
        {8, false, QStringLiteral("unknown")},
        {255, true, QStringLiteral("Invert unknown")},
        {-1, false, QStringLiteral("unknown")},
        {-1, true, QStringLiteral("Invert unknown")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputText(c.code, c.invert), c.text) << c.code;
}
