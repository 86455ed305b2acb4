/*
 * Checks the lists of key, modifier and output names and the functions that search them. Rows of
 * the keyed lists have the form key=name, where the first equals sign ends the key and later ones
 * belong to the name. CheckKeyedList tests the structure both keyed lists share, then single tests
 * fix sizes, notable rows and lookups. NumberOfRow turns the key of a row into a number and
 * KeyText goes the other way.
 */
#include "UsageLists.h"

#include <gtest/gtest.h>

namespace {

// Checks the structure every keyed list must have: unique ascending keys of
// the given width, lowercase hex, names without stray blanks.
void CheckKeyedList(const QStringList& list, int width) {
    // Starts below 0 so that the first row passes the ascending check whatever its key. Strictly
    // rising numbers also rule out duplicates.
    int previous = -1;
    for (const QString& row : list) {
        SCOPED_TRACE(row.toStdString());
        const int eq = row.indexOf(QLatin1Char('='));
        // indexOf finds the first equals sign, so a name such as "Keypad =" does not disturb this.
        // For width 2 it must stand at index 4, after "0x" and two digits.
        ASSERT_EQ(eq, 2 + width);
        ASSERT_TRUE(row.startsWith(QStringLiteral("0x")));
        const QString key = row.left(eq);
        EXPECT_EQ(key, key.toLower());
        const int number = NumberOfRow(row, width);
        EXPECT_GT(number, previous);
        previous = number;
        // KeyText writes uppercase digits and the lists use lowercase ones, hence the conversion
        // before comparing.
        EXPECT_EQ(KeyText(number, width).toLower(), key);
        const QString name = row.mid(eq + 1);
        EXPECT_EQ(name, name.trimmed());
        EXPECT_FALSE(name.contains(QStringLiteral("  ")));
        for (QChar c : row)
            EXPECT_TRUE(c.unicode() >= 32 && c.unicode() < 127);
    }
}

} // namespace

TEST(UsageLists, KeyboardListRows) {
    const QStringList& kb = KeyboardList();
    ASSERT_EQ(kb.size(), 255);
    CheckKeyedList(kb, 2);
    // The keys run from 1 to 255 without a gap, so key k stands in row k - 1. The indexes such as
    // 0x28 - 1 below rely on it.
    for (int i = 0; i < 255; ++i)
        EXPECT_EQ(NumberOfRow(kb[i], 2), i + 1);
    EXPECT_EQ(kb.first(), QStringLiteral("0x01=Keyboard Error Roll Over"));
    EXPECT_EQ(kb[0x04 - 1], QStringLiteral("0x04=Keyboard a and A"));
    EXPECT_EQ(kb[0x28 - 1], QStringLiteral("0x28=Keyboard Return (ENTER)"));
    EXPECT_EQ(kb[0xe8 - 1], QStringLiteral("0xe8=KEY_PLAYPAUSE"));

    QStringList empty;
    for (const QString& row : kb)
        if (row.endsWith(QLatin1Char('=')) && row.count(QLatin1Char('=')) == 1)
            empty << row.left(4);
    const QStringList expected = {"0xa5", "0xa6", "0xa7", "0xa8", "0xa9", "0xaa",
                                  "0xab", "0xac", "0xad", "0xae", "0xaf", "0xde",
                                  "0xdf", "0xfc", "0xfd", "0xfe", "0xff"};
    EXPECT_EQ(empty, expected);
}

TEST(UsageLists, RowsWithEqualsAndBars) {
    const QStringList& kb = KeyboardList();
    EXPECT_EQ(kb[0x2e - 1], QStringLiteral("0x2e=Keyboard = and +"));
    EXPECT_EQ(kb[0x67 - 1], QStringLiteral("0x67=Keypad ="));
    EXPECT_EQ(kb[0x31 - 1], QStringLiteral("0x31=Keyboard \\ and |"));
    EXPECT_EQ(kb[0x64 - 1], QStringLiteral("0x64=Keyboard Non-US \\ and |"));
    EXPECT_EQ(kb[0xc9 - 1], QStringLiteral("0xc9=Keypad |"));
    EXPECT_EQ(kb[0xca - 1], QStringLiteral("0xca=Keypad ||"));
    EXPECT_EQ(kb[0x34 - 1], QStringLiteral("0x34=Keyboard ' and \""));
}

TEST(UsageLists, ConsumerListRows) {
    const QStringList& cs = ConsumerList();
    ASSERT_EQ(cs.size(), 290);
    CheckKeyedList(cs, 4);
    // Keys ascend, so a bound on the first row holds for the whole list.
    EXPECT_GE(NumberOfRow(cs.first(), 4), 0x30);
    EXPECT_EQ(cs.last(), QStringLiteral("0x029c=AC Distribute Vertically"));
    for (const QString& row : cs)
        EXPECT_FALSE(row.endsWith(QLatin1Char('='))) << row.toStdString();
    EXPECT_EQ(NumberOfRow(cs.last(), 4), 668);
}

TEST(UsageLists, ModifierAndOutputLists) {
    // The last row is empty and stands for no modifier bit, so the list has nine rows for eight
    // bits.
    const QStringList mods = {"Left Control", "Left Shift",    "Left Alt",
                              "Left GUI",     "Right Control", "Right Shift",
                              "Right Alt",    "Right GUI",     ""};
    EXPECT_EQ(ModifierList(), mods);
    const QStringList outs = {
        QStringLiteral("Всегда 0"),          QStringLiteral("Всегда 1"),
        QStringLiteral("Num Lock"),          QStringLiteral("Caps Lock"),
        QStringLiteral("Scroll Lock"),       QStringLiteral("Активность IBUS"),
        QStringLiteral("Принят пакет IBUS"), QStringLiteral("Мигание")};
    EXPECT_EQ(OutputFunctionList(), outs);
    EXPECT_EQ(ModifierName(7), QStringLiteral("Right GUI"));
    EXPECT_EQ(OutputFunctionName(3), QStringLiteral("Caps Lock"));
}

TEST(UsageLists, KeyText) {
    struct Case {
        int64_t number;
        // The width is a minimum: 300 at width 2 becomes 0x12C and is not cut. -1 appears as its
        // 32-bit pattern at either width.
        int width;
        const char* text;
    } cases[] = {
        {0, 2, "0x00"},        {255, 2, "0xFF"},      {0xfc, 2, "0xFC"},
        {256, 2, "0x100"},     {300, 2, "0x12C"},     {0xe9, 4, "0x00E9"},
        {65536, 4, "0x10000"}, {-1, 2, "0xFFFFFFFF"}, {-1, 4, "0xFFFFFFFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyText(c.number, c.width), QString::fromLatin1(c.text)) << c.number;
}

TEST(UsageLists, Lookups) {
    const QStringList& kb = KeyboardList();
    const QStringList& cs = ConsumerList();
    struct Case {
        const QStringList* list;
        const char* key;
        // -1 beside an empty name means the key must not be found. Beside a name it only means
        // that the row number is not fixed by this table.
        int row;
        const char* name;
    } cases[] = {
        {&kb, "0x00", -1, ""},
        {&kb, "0xFF", 254, ""},
        {&kb, "0xFC", 0xfb, ""},
        {&kb, "0x12C", -1, ""},
        {&kb, "0x100", -1, ""},
        {&kb, "0x0100", -1, ""},
        {&kb, "0x67", 0x66, "Keypad ="},
        {&kb, "0x2E", 0x2d, "Keyboard = and +"},
        {&kb, "0x2e", 0x2d, "Keyboard = and +"},
        {&kb, "0x", -1, ""},
        {&kb, "", -1, ""},
        {&cs, "0x00E9", -1, "Volume Increment"},
        {&cs, "0x00e9", -1, "Volume Increment"},
        {&cs, "0x0035", -1, ""},
        {&cs, "0x029D", -1, ""},
        {&cs, "0x10000", -1, ""},
        {&cs, "0x0183", -1, "AL Consumer Control Config."},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        SCOPED_TRACE(c.key);
        // An empty name alone does not tell a missing key from a nameless row: 0xFF is found in
        // row 254, 0x100 is not found, and both give an empty name. The row check separates them.
        if (c.row >= 0 || QByteArray(c.name).isEmpty())
            EXPECT_EQ(RowOfKey(*c.list, key), c.row);
        else
            EXPECT_GE(RowOfKey(*c.list, key), 0);
        EXPECT_EQ(NameOfKey(*c.list, key), QString::fromLatin1(c.name));
    }
}

TEST(UsageLists, RowsWithoutEqualsNeverMatch) {
    // Row 0 has no equals sign and the key of row 1 is longer than the one sought. Row 2 matches
    // because case is ignored, even in the prefix, and it comes before row 3.
    const QStringList list = {"0x01", "0x01x=no", "0X01=yes", "0x01=second"};
    EXPECT_EQ(RowOfKey(list, "0x01"), 2);
    EXPECT_EQ(NameOfKey(list, "0x01"), QStringLiteral("yes"));
    EXPECT_EQ(RowOfKey(ModifierList(), ""), -1); // the empty modifier row has no "="
}

TEST(UsageLists, NumberOfRow) {
    // Only the digits of the key are read, so the second equals sign in the name does no harm:
    // 0x2e is 2 * 16 + 14 = 46.
    EXPECT_EQ(NumberOfRow(QStringLiteral("0x2e=Keyboard = and +"), 2), 46);
    EXPECT_EQ(NumberOfRow(QStringLiteral("0xa5="), 2), 165);
    EXPECT_EQ(NumberOfRow(QStringLiteral("0x029c=AC Distribute Vertically"), 4), 668);
}
