// Key events back to the usages that give them, on each system's codes and
// on the toolkit's key codes; the modifiers held, left and right apart; and
// the rows of a configuration that hold what a press came from.

#include "KeyUsage.h"
#include "ConfigRows.h"
#include "KeyUsageData.h"
#include "SlotTexts.h"
#include "UsageLists.h"

#include <QStringList>
#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

namespace {

// Feeds key events through three stages and compares the results as text. UsagesOfKey() turns the
// codes of one key into usages, KeyPresses follows the modifiers over a sequence of presses and
// releases and says when an event makes a row, and MatchRows() finds the rows of a configuration
// that hold the resulting actions. Native() and ByQt() build the events, with system codes or with
// the toolkit's alone. The text helpers join their items in the order given, so the tests fix the
// order of the results as well as their content.
QString UsageTexts(const std::vector<Usage>& usages) {
    QStringList texts;
    for (const Usage& u : usages)
        texts << ActionText(u.page, u.id, 0);
    return texts.join(QLatin1Char('|'));
}

// Unlike UsageTexts(), passes on each action's modifiers, so the text shows whether they were
// added to that action or not.
QString ActionTexts(const std::vector<KeyAction>& actions) {
    QStringList texts;
    for (const KeyAction& a : actions)
        texts << ActionText(a.page, a.key, a.modifers);
    return texts.join(QLatin1Char('|'));
}

QString RowNames(const std::vector<int>& rows) {
    QStringList names;
    for (int r : rows)
        names << RowName(r);
    return names.join(QLatin1Char(' '));
}

// Leaves the toolkit's key code at its default, so the result can come only from the system's
// codes. With NativeKeys::None such an event gives no usage.
KeyCodes Native(uint32_t scan, uint32_t vk = 0, uint32_t qtModifiers = 0) {
    KeyCodes k;
    k.scanCode = scan;
    k.virtualKey = vk;
    k.qtModifiers = qtModifiers;
    return k;
}

// Leaves the scan code and virtual key at their defaults, which makes even a platform with native
// codes fall back to the toolkit's key code.
KeyCodes ByQt(int qtKey, uint32_t qtModifiers = 0) {
    KeyCodes k;
    k.qtKey = qtKey;
    // The keypad flag is a field of its own and decides between usages with the same key code:
    // Key_1 gives "Keypad 1 and End" with it and "Keyboard 1 and !" without.
    k.keypad = qtModifiers & Qt::KeypadModifier;
    k.qtModifiers = qtModifiers;
    return k;
}

} // namespace

TEST(KeyUsage, KeyEventsToUsages) {
    struct Case {
        NativeKeys native;
        KeyCodes key;
        // Expected usage texts joined with '|', in the order returned. A usage name may itself end
        // in that sign, so "||" in the backslash case is the end of one name followed by the
        // separator.
        const char* usages;
    } cases[] = {
        // X key codes: the evdev code + 8.
        {NativeKeys::XKeycode, Native(38), "Keyboard a and A"},
        {NativeKeys::XKeycode, Native(96), "Keyboard F12"},
        {NativeKeys::XKeycode, Native(50), "Keyboard Left Shift"},
        {NativeKeys::XKeycode, Native(62), "Keyboard Right Shift"},
        {NativeKeys::XKeycode, Native(105), "Keyboard Right Control"},
        {NativeKeys::XKeycode, Native(108), "Keyboard Right Alt"},
        {NativeKeys::XKeycode, Native(133), "Keyboard Left GUI"},
        {NativeKeys::XKeycode, Native(104), "Keypad ENTER"},
        {NativeKeys::XKeycode, Native(87), "Keypad 1 and End"},
        {NativeKeys::XKeycode, Native(36), "Keyboard Return (ENTER)|Enter Channel"},
        {NativeKeys::XKeycode, Native(123), "Volume Increment|Keyboard Volume Up|KEY_VOLUMEUP"},
        {NativeKeys::XKeycode, Native(172), "Play / Pause|KEY_PLAYPAUSE"},
        {NativeKeys::XKeycode, Native(111), "Keyboard Up Arrow|Menu Up"},
        {NativeKeys::XKeycode, Native(51), "Keyboard \\ and ||Keyboard Non-US # and ~"},
        {NativeKeys::XKeycode, Native(8), ""},
        // Whatever the layout: the physical key of "a" types Cyrillic "ф".
        {NativeKeys::XKeycode, KeyCodes{0x0424, false, 38, 0x6c6, 0}, "Keyboard a and A"},
        // No system code: the toolkit's key code.
        {NativeKeys::XKeycode, ByQt(Qt::Key_F12), "Keyboard F12"},
        // Evdev codes as they are.
        {NativeKeys::Evdev, Native(30), "Keyboard a and A"},
        {NativeKeys::Evdev, Native(88), "Keyboard F12"},
        {NativeKeys::Evdev, Native(113), "Mute|Keyboard Mute|KEY_MUTE"},
        {NativeKeys::Evdev, Native(0x1a1), "Media Select Games"},
        // Windows: scan codes, 0x100 for the E0 prefix; the virtual key for
        // media keys and for Pause and Num Lock.
        {NativeKeys::Windows, Native(0x1e, 0x41), "Keyboard a and A"},
        {NativeKeys::Windows, Native(0x58, 0x7b), "Keyboard F12"},
        {NativeKeys::Windows, Native(0x2a, 0x10), "Keyboard Left Shift"},
        {NativeKeys::Windows, Native(0x36, 0x10), "Keyboard Right Shift"},
        {NativeKeys::Windows, Native(0x1d, 0x11), "Keyboard Left Control"},
        {NativeKeys::Windows, Native(0x11d, 0x11), "Keyboard Right Control"},
        {NativeKeys::Windows, Native(0x138, 0x12), "Keyboard Right Alt"},
        {NativeKeys::Windows, Native(0x1c, 0x0d), "Keyboard Return (ENTER)"},
        {NativeKeys::Windows, Native(0x11c, 0x0d), "Keypad ENTER"},
        {NativeKeys::Windows, Native(0x45, 0x13), "Keyboard Pause"},
        {NativeKeys::Windows, Native(0x145, 0x90), "Keyboard Num Lock and Clear"},
        {NativeKeys::Windows, Native(0x130, 0xaf), "Volume Increment|Keyboard Volume Up"},
        {NativeKeys::Windows, Native(0, 0xb3), "Play / Pause"},
        {NativeKeys::Windows, Native(0x16c, 0xb4), "AL Email Reader"},
        // The toolkit's key codes alone.
        {NativeKeys::None, ByQt(Qt::Key_A), "Keyboard a and A"},
        {NativeKeys::None, ByQt(Qt::Key_A, Qt::ShiftModifier), "Keyboard a and A"},
        {NativeKeys::None, ByQt(Qt::Key_Exclam, Qt::ShiftModifier), "Keyboard 1 and !"},
        {NativeKeys::None, ByQt(Qt::Key_1), "Keyboard 1 and !"},
        {NativeKeys::None, ByQt(Qt::Key_1, Qt::KeypadModifier), "Keypad 1 and End"},
        {NativeKeys::None, ByQt(Qt::Key_End, Qt::KeypadModifier), "Keypad 1 and End"},
        {NativeKeys::None, ByQt(Qt::Key_End), "Keyboard End"},
        {NativeKeys::None, ByQt(Qt::Key_Enter), "Keypad ENTER"},
        {NativeKeys::None, ByQt(Qt::Key_Shift), "Keyboard Left Shift"},
        {NativeKeys::None, ByQt(Qt::Key_VolumeUp),
         "Volume Increment|Keyboard Volume Up|KEY_VOLUMEUP"},
        {NativeKeys::None, ByQt(Qt::Key_MediaTogglePlayPause), "Play / Pause|KEY_PLAYPAUSE"},
        {NativeKeys::None, ByQt(Qt::Key_unknown), ""},
        {NativeKeys::None, Native(38), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsageTexts(UsagesOfKey(c.native, c.key)), QString::fromLatin1(c.usages))
            << "native " << int(c.native) << " qt " << c.key.qtKey << " scan " << c.key.scanCode
            << " vk " << c.key.virtualKey;
}

// The names are those of Qt's platform plugins. Wayland, eglfs and linuxfb are treated like X
// because their scan codes carry the same offset of 8; a platform without usable codes gives None,
// and the toolkit's key codes are used.
TEST(KeyUsage, PlatformsByName) {
    EXPECT_EQ(NativeKeysOfPlatform("xcb"), NativeKeys::XKeycode);
    EXPECT_EQ(NativeKeysOfPlatform("wayland"), NativeKeys::XKeycode);
    EXPECT_EQ(NativeKeysOfPlatform("eglfs"), NativeKeys::XKeycode);
    EXPECT_EQ(NativeKeysOfPlatform("linuxfb"), NativeKeys::XKeycode);
    EXPECT_EQ(NativeKeysOfPlatform("windows"), NativeKeys::Windows);
    EXPECT_EQ(NativeKeysOfPlatform("offscreen"), NativeKeys::None);
    EXPECT_EQ(NativeKeysOfPlatform("minimal"), NativeKeys::None);
}

// Every usage of the two lists that a key gives comes back from each of
// its codes: the evdev code, the X key code, the Windows scan code and
// virtual key, and the toolkit's key code.
TEST(KeyUsage, EveryUsageWithACodeComesBackFromIt) {
    // Counts the rows that have at least one code, for the lower limit checked after the loop.
    int withCode = 0;
    for (int i = 0; i < kKeyCodeRowCount; ++i) {
        const KeyCodeRow& r = kKeyCodeRows[i];
        const Usage u{r.page, r.usage};
        // The page picks both the list and the width of the key text, which must belong together
        // for NameOfKey() to find the entry.
        const QStringList& list = r.page == 1 ? KeyboardList() : ConsumerList();
        const int width = r.page == 1 ? kKeyboardKeyWidth : kConsumerKeyWidth;
        const QString key = KeyText(r.usage, width);
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(r.page == 1 || r.page == 2);
        EXPECT_FALSE(NameOfKey(list, key).isEmpty()) << "a usage the list names";
        // Compares with the earlier rows only, which is enough to find every pair of rows with the
        // same page and usage.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(kKeyCodeRows[j].page == r.page && kKeyCodeRows[j].usage == r.usage)
                << "one row a usage";
        EXPECT_TRUE(r.evdev || r.winScan || r.winVk || r.qtKey) << "a row with no code";
        withCode += r.evdev || r.winScan || r.winVk || r.qtKey;
        // Looks for the usage anywhere in the result, since one code may give several: X key code
        // 123 gives three volume-up usages.
        const auto gives = [&u](NativeKeys native, const KeyCodes& k) {
            const std::vector<Usage> all = UsagesOfKey(native, k);
            return std::find(all.begin(), all.end(), u) != all.end();
        };
        if (r.evdev) {
            EXPECT_TRUE(gives(NativeKeys::Evdev, Native(r.evdev)));
            // The highest evdev code that still has an X key code is 247, as 247 + 8 = 255.
            if (r.evdev + 8 <= 255) { // X key codes end at 255
                EXPECT_TRUE(gives(NativeKeys::XKeycode, Native(r.evdev + 8u)));
            }
        }
        if (r.winScan) {
            EXPECT_TRUE(gives(NativeKeys::Windows, Native(r.winScan)));
        }
        if (r.winVk) {
            // The scan code is 0 here, so the virtual key alone has to lead to the usage.
            EXPECT_TRUE(gives(NativeKeys::Windows, Native(0, r.winVk)));
        }
        if (r.qtKey) {
            // Rows for keypad keys need the modifier, or the same key code would be looked up as a
            // key of the main block.
            const uint32_t keypad = r.keypad ? uint32_t(Qt::KeypadModifier) : 0u;
            EXPECT_TRUE(gives(NativeKeys::None, ByQt(r.qtKey, keypad)));
        }
    }
    // The keys of a full keyboard and the common media keys, at least.
    EXPECT_GE(withCode, 250);
    // Both codes must be in the same row for each id, so a usage known on only one of the two
    // systems fails here.
    for (int id = 0x04; id <= 0x65; ++id) {
        bool found = false;
        for (int i = 0; i < kKeyCodeRowCount; ++i)
            found |= kKeyCodeRows[i].page == 1 && kKeyCodeRows[i].usage == id &&
                     kKeyCodeRows[i].evdev && kKeyCodeRows[i].winScan;
        EXPECT_TRUE(found) << "keyboard usage " << id << " has Linux and Windows codes";
    }
    // The eight modifier usages map to bits 0 to 7 in order: 0xe1, Left Shift, gives bit 1 and so
    // the mask 0x02.
    for (int id = 0xe0; id <= 0xe7; ++id)
        EXPECT_EQ(ModifierBitOfUsage(1, id), id - 0xe0);
    // The same number on the consumer page is no modifier, and 0xe8 lies just past the range; both
    // must give -1 and not a bit.
    EXPECT_EQ(ModifierBitOfUsage(2, 0xe0), -1);
    EXPECT_EQ(ModifierBitOfUsage(1, 0xe8), -1);
}

TEST(KeyUsage, ModifiersHeldLeftAndRightApart) {
    // The toolkit's flags tell that some shift, control or alt is held but not which one. The side
    // has to come from the modifier keys seen before.
    const uint32_t shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    struct Step {
        bool down;
        // The flags in an event are those from before it: pressing a shift carries no shift flag,
        // releasing it still does.
        KeyCodes key;
        const char* row; // the press's actions, nullptr when it makes no row
    };
    // The steps of a case build on each other. If a key event has the shift flag but no shift was
    // seen, the left one is assumed; if a shift was seen but the flag is missing, it is taken as
    // released. Consumer usages get no modifiers, so with shift held "Volume Increment" stays bare
    // while "Keyboard Volume Up" gains "+ Left Shift". A modifier released without having served a
    // key offers three forms: its key alone, its key with its own bit, and the bit without a key.
    struct Case {
        const char* what;
        NativeKeys native;
        std::vector<Step> steps;
    } cases[] = {
        {"left shift and a",
         NativeKeys::XKeycode,
         {{true, Native(50), nullptr},
          {true, Native(38, 0, shift), "Keyboard a and A + Left Shift"},
          {false, Native(38, 0, shift), nullptr},
          {false, Native(50, 0, shift), nullptr}}},
        {"right shift and a",
         NativeKeys::XKeycode,
         {{true, Native(62), nullptr},
          {true, Native(38, 0, shift), "Keyboard a and A + Right Shift"}}},
        {"left control, right alt and F1 on Windows",
         NativeKeys::Windows,
         {{true, Native(0x1d, 0x11), nullptr},
          {true, Native(0x138, 0x12, ctrl), nullptr},
          {true, Native(0x3b, 0x70, ctrl | alt), "Keyboard F1 + Left Control + Right Alt"}}},
        {"both shifts",
         NativeKeys::Evdev,
         {{true, Native(42), nullptr},
          {true, Native(54, 0, shift), nullptr},
          {true, Native(30, 0, shift), "Keyboard a and A + Left Shift + Right Shift"},
          {false, Native(42, 0, shift), nullptr},
          {true, Native(30, 0, shift), "Keyboard a and A + Right Shift"}}},
        {"a shift pressed before the window had the keyboard counts as the left one",
         NativeKeys::XKeycode,
         {{true, Native(38, 0, shift), "Keyboard a and A + Left Shift"}}},
        {"a shift released while the window did not have the keyboard",
         NativeKeys::XKeycode,
         {{true, Native(62), nullptr}, {true, Native(38), "Keyboard a and A"}}},
        {"a right alt that the layout makes AltGr",
         NativeKeys::XKeycode,
         {{true, Native(108), nullptr},
          {true, Native(38, 0, Qt::GroupSwitchModifier), "Keyboard a and A + Right Alt"}}},
        {"a lone modifier makes a row when released",
         NativeKeys::XKeycode,
         {{true, Native(50), nullptr},
          {false, Native(50, 0, shift),
           "Keyboard Left Shift|Keyboard Left Shift + Left Shift|"
           "0x00 + Left Shift"}}},
        {"a modifier released with another held",
         NativeKeys::XKeycode,
         {{true, Native(37), nullptr},
          {true, Native(50, 0, ctrl), nullptr},
          {false, Native(50, 0, ctrl | shift),
           "Keyboard Left Shift + Left Control|Keyboard Left Shift + Left Control + Left Shift|"
           "0x00 + Left Control + Left Shift"},
          {false, Native(37, 0, ctrl), nullptr}}},
        {"a modifier that served a key makes no row of its own",
         NativeKeys::XKeycode,
         {{true, Native(50), nullptr},
          {true, Native(38, 0, shift), "Keyboard a and A + Left Shift"},
          {false, Native(50, 0, shift), nullptr}}},
        {"the toolkit's codes alone",
         NativeKeys::None,
         {{true, ByQt(Qt::Key_Shift), nullptr},
          {true, ByQt(Qt::Key_A, shift), "Keyboard a and A + Left Shift"},
          {true, ByQt(Qt::Key_VolumeUp, shift),
           "Volume Increment|Keyboard Volume Up + Left Shift|KEY_VOLUMEUP + Left Shift"},
          {false, ByQt(Qt::Key_Shift, shift), nullptr},
          {true, ByQt(Qt::Key_F12), "Keyboard F12"}}},
        {"a key no usage gives makes a row with nothing",
         NativeKeys::None,
         {{true, ByQt(Qt::Key_unknown), ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so no held modifier carries over from the one before.
        KeyPresses presses(c.native);
        int n = 0;
        for (const Step& s : c.steps) {
            // Adds the step's index, counted from 0, to a failure message.
            SCOPED_TRACE(n++);
            KeyPress press;
            const bool row = s.down ? presses.Press(s.key, press) : presses.Release(s.key, press);
            // An assertion and not an expectation: after a wrong answer press may not be filled,
            // and the later steps would start from the wrong state.
            ASSERT_EQ(row, s.row != nullptr);
            // The actions are read only when the call says that the event makes a row. A row with
            // an empty action list is still a row, as the unknown key shows.
            if (row) {
                EXPECT_EQ(ActionTexts(press.actions), QString::fromLatin1(s.row));
            }
        }
    }
}

TEST(KeyUsage, LosingTheKeyboardLetsEverythingGo) {
    KeyPresses presses(NativeKeys::XKeycode);
    KeyPress press;
    EXPECT_FALSE(presses.Press(Native(50), press));
    // Pressing a modifier makes no row yet, because it may still turn out to serve another key.
    EXPECT_EQ(presses.Held(), 0x02);
    // Without the reset, the release below would count as that of a lone shift and make a row, as
    // it does in the test before.
    presses.Reset();
    EXPECT_EQ(presses.Held(), 0);
    EXPECT_FALSE(presses.Release(Native(50), press)) << "no longer the lone modifier";
}

TEST(KeyUsage, RowsThatHoldAPress) {
    // The image holds cases that must be told apart: a key with a modifier, a modifier bit without
    // a key, the same key in two rows, and an output pin whose slot holds key bytes.
    ConfigImage img;
    InitImage(img);
    WriteAction(img, kRows[0].slot, 1, 0x04, 0x02); // B4: Keyboard a and A + Left Shift
    WriteAction(img, kRows[15].slot, 2, 0x00e9, 0); // +: Volume Increment
    WriteAction(img, kRows[3].slot, 1, 0, 0x02);    // B7: 0x00 + Left Shift
    WriteAction(img, kRows[8].slot, 1, 0x3a, 0);    // C7: Keyboard F1
    WriteAction(img, kRows[18].slot, 1, 0x3a, 0);   // <: Keyboard F1
    WriteAction(img, kRows[9].slot, 1, 0x45, 0);    // D0: Keyboard F12, but an output
    // The action bytes stay in the slot, but as an output the row no longer counts as a holder of
    // F12.
    SetRowOutput(img, 9, true);

    // Sends the steps to a new KeyPresses and matches the first event that makes a row; steps
    // after it are not sent. A sequence can thus begin with a modifier that only prepares the
    // state.
    const auto match = [&img](const ConfigImage& with, NativeKeys native,
                              std::vector<std::pair<bool, KeyCodes>> steps) {
        KeyPresses presses(native);
        KeyPress press;
        for (const auto& [down, key] : steps)
            if (down ? presses.Press(key, press) : presses.Release(key, press))
                return MatchRows(with, press);
        // Records the failure without ending the test, and the empty match lets the remaining
        // cases run.
        ADD_FAILURE() << "no row";
        return KeyMatch{};
    };
    const uint32_t shift = Qt::ShiftModifier;
    struct Case {
        const char* what;
        // Worked out while the array is built, with the image as it stands at that point; the
        // action written to B5 further down does not affect these cases.
        KeyMatch m;
        const char* shown;
        // Row names in table order, separated by spaces; empty when no row holds the press.
        const char* rows;
    } cases[] = {
        {"shift and a",
         match(img, NativeKeys::XKeycode, {{true, Native(50)}, {true, Native(38, 0, shift)}}),
         "Keyboard a and A + Left Shift", "B4"},
        {"right shift and a",
         match(img, NativeKeys::XKeycode, {{true, Native(62)}, {true, Native(38, 0, shift)}}),
         "Keyboard a and A + Right Shift", ""},
        {"a alone", match(img, NativeKeys::XKeycode, {{true, Native(38)}}), "Keyboard a and A", ""},
        {"volume up, the one the configuration holds",
         match(img, NativeKeys::XKeycode, {{true, Native(123)}}), "Volume Increment", "+"},
        {"volume up with the toolkit's key code",
         match(img, NativeKeys::None, {{true, ByQt(Qt::Key_VolumeUp)}}), "Volume Increment", "+"},
        {"F12: no row; the output pin with its bytes is none",
         match(img, NativeKeys::XKeycode, {{true, Native(96)}}), "Keyboard F12", ""},
        {"two rows", match(img, NativeKeys::Windows, {{true, Native(0x3b, 0x70)}}), "Keyboard F1",
         "C7 <"},
        {"a lone shift as the modifier bit alone",
         match(img, NativeKeys::XKeycode, {{true, Native(50)}, {false, Native(50, 0, shift)}}),
         "0x00 + Left Shift", "B7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What is shown narrows to the actions that some row holds. Key code 123 gives three
        // usages, but with only "Volume Increment" in the image that one alone is shown.
        EXPECT_EQ(ActionTexts(c.m.shown), QString::fromLatin1(c.shown));
        EXPECT_EQ(RowNames(c.m.rows), QString::fromLatin1(c.rows));
    }

    // Neither volume-up usage held: shown as every one of them; both held:
    // both, with their rows.
    ConfigImage none;
    // A freshly initialised image holds none of the usages looked for, so nothing narrows the
    // list.
    InitImage(none);
    KeyMatch m = match(none, NativeKeys::XKeycode, {{true, Native(123)}});
    EXPECT_EQ(ActionTexts(m.shown),
              QStringLiteral("Volume Increment|Keyboard Volume Up|KEY_VOLUMEUP"));
    EXPECT_TRUE(m.rows.empty());
    // A second of the three volume-up usages is now held, while KEY_VOLUMEUP still is not and must
    // drop out.
    WriteAction(img, kRows[1].slot, 1, 0x80, 0); // B5: Keyboard Volume Up
    m = match(img, NativeKeys::XKeycode, {{true, Native(123)}});
    EXPECT_EQ(ActionTexts(m.shown), QStringLiteral("Volume Increment|Keyboard Volume Up"));
    // Rows follow the table and not the usages: B5 is row 1 and comes before row 15, although the
    // usage of row 15 is shown first.
    EXPECT_EQ(RowNames(m.rows), QStringLiteral("B5 +"));
    // A lone shift that no row holds: its own key only.
    m = match(none, NativeKeys::XKeycode, {{true, Native(50)}, {false, Native(50, 0, shift)}});
    // The two other forms of a lone modifier are left out when no row holds them, unlike a media
    // key, which then shows all its usages.
    EXPECT_EQ(ActionTexts(m.shown), QStringLiteral("Keyboard Left Shift"));
}
