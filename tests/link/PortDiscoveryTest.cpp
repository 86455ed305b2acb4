/*
 * Checks the way from the system's port names to what the user sees: splitting the raw list,
 * filtering it by the COM rule, describing each port and building the path to open. The COM rule
 * and the path style are passed in as a bool, so both variants are tested on every platform; only
 * the tests of the Available functions differ under _WIN32. Those tests install a source that
 * stays in force for later calls, so each one removes it again by setting an empty one.
 */
#include "PortDiscovery.h"

#include <gtest/gtest.h>

namespace {

struct EntryCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    QStringList system;
    QStringList expected;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class ComRule : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ComRule, KeepsComNamesInTheSystemsOrder) {
    const EntryCase& c = GetParam();
    EXPECT_EQ(PortEntries(c.system, true), c.expected);
}

// Case matters, and the limit lies at five characters: COMXY passes with anything after COM, while
// a longer name needs digits only, so COMXYZ and COM10X are dropped and COM100 stays. A name that
// fails is left out, not corrected: "com4" does not become a second COM4.
INSTANTIATE_TEST_SUITE_P(
    Examples, ComRule,
    ::testing::Values(
        EntryCase{"MixedList", {"COM3", "LPT1", "COM10", "C:"}, {"COM3", "COM10"}},
        EntryCase{"LowerCase", {"com4", "COM4"}, {"COM4"}},
        // Three and more digits pass; other long names do not.
        EntryCase{"ThreeDigitPortsInOrder",
                  {"COM12", "COM123", "COM7", "COM1000", "COM1"},
                  {"COM12", "COM123", "COM7", "COM1000", "COM1"}},
        EntryCase{"LongNamesNotAllDigits",
                  {"COM10X", "COM1O0", "COM 100", "COMXYZ", "COM100 ", "COM100"},
                  {"COM100"}},
        EntryCase{
            "BareComAndLetters", {"COM", "COMX", "COMXY", "COMXYZ"}, {"COM", "COMX", "COMXY"}},
        EntryCase{"OrderNotNumeric", {"COM10", "COM2", "COM1"}, {"COM10", "COM2", "COM1"}},
        EntryCase{"DuplicatesKept", {"COM1", "COM1"}, {"COM1", "COM1"}},
        EntryCase{"PrefixMustLead", {"XCOM1", " COM1", "CO", "Com1"}, {}},
        EntryCase{"Empty", {}, {}}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

TEST(ComRule, NameRule) {
    for (const char* name : {"COM1", "COM99", "COM", "COMX", "COM100", "COM123", "COM2560"})
        EXPECT_TRUE(IsComPortName(name)) << name;
    // The signed names show that the part after COM is checked digit by digit: a conversion to a
    // number would accept -100 and +100.
    for (const char* name : {"com1", "", "com100", "COM12A", "COM1.5", "COM-100", "COM+100"})
        EXPECT_FALSE(IsComPortName(name)) << name;
    // Digits of other scripts are no port number.
    EXPECT_FALSE(IsComPortName(QStringLiteral("COM\u0661\u0662\u0663")));
    // QChar::isDigit is true for the digits in both of these names, so a check built on it would
    // let them pass.
    EXPECT_FALSE(IsComPortName(QStringLiteral("COM\uff11\uff12\uff13")));
}

TEST(DeviceList, NamesUpToTheFirstEmptyOne) {
    // As the system fills its buffer: each name ends in a NUL, an empty name
    // ends the list, and whatever follows it is old buffer content.
    const char16_t list[] = u"COM3\0LPT1\0COM10\0C:\0\0COM9\0";
    // Counts the whole array, 26 units with the literal's own closing NUL. A string length would
    // stop after COM3. The empty name sits at index 19, in front of COM9.
    const qsizetype length = sizeof list / sizeof list[0];
    EXPECT_EQ(SplitDeviceList(list, length), QStringList({"COM3", "LPT1", "COM10", "C:"}));
    EXPECT_EQ(PortEntries(SplitDeviceList(list, length), true), QStringList({"COM3", "COM10"}));
}

TEST(DeviceList, EndsWithTheLengthGiven) {
    const char16_t list[] = u"COM1\0COM2\0COM3";
    // Ten units are exactly two names with their NULs. Twelve cut the third name short, and what
    // was read of it is still returned as a name.
    EXPECT_EQ(SplitDeviceList(list, 10), QStringList({"COM1", "COM2"}));
    EXPECT_EQ(SplitDeviceList(list, 12), QStringList({"COM1", "COM2", "CO"}));
    EXPECT_EQ(SplitDeviceList(list, 0), QStringList());
    // A NUL in first place is already the empty name that ends the list, so COM1 behind it is not
    // reached.
    EXPECT_EQ(SplitDeviceList(u"\0COM1\0", 7), QStringList());
}

// Neither sorted nor stripped of duplicates: ttyACM0 stays twice.
TEST(PortEntries, WithoutTheComRuleEverySystemPortIsKept) {
    const QStringList system = {"ttyUSB1", "ttyACM0", "ttyS0", "ttyUSB0", "ttyACM0"};
    EXPECT_EQ(PortEntries(system, false), system);
}

TEST(PortEntries, AFixedSourceReplacesTheSystemsList) {
    const QStringList fake = {"COM3", "LPT1", "COM10", "C:"};
    // The lambda refers to the local list, so the source has to be removed before this test
    // returns.
    SetPortNameSource([&] { return fake; });
#ifdef _WIN32
    EXPECT_EQ(AvailablePortEntries(), QStringList({"COM3", "COM10"}));
#else
    EXPECT_EQ(AvailablePortEntries(), fake);
#endif
    // An empty source brings back the system's own list, which the checks below compare with.
    SetPortNameSource({});
#ifdef _WIN32
    EXPECT_EQ(AvailablePortEntries(), PortEntries(SystemPortNames(), true));
#else
    EXPECT_EQ(AvailablePortEntries(), SystemPortNames());
#endif
}

PortInfo Usb(const char* name, const char* maker, const char* product, const char* serial,
             uint16_t vid, uint16_t pid) {
    PortInfo port;
    port.name = name;
    port.manufacturer = maker;
    port.description = product;
    port.serialNumber = serial;
    // Tells that the two numbers are known. Bare leaves it unset, and its ports show "-" in the id
    // column.
    port.hasIds = true;
    port.vendorId = vid;
    port.productId = pid;
    return port;
}

PortInfo Bare(const char* name, const char* description = "") {
    PortInfo port;
    port.name = name;
    port.description = description;
    return port;
}

struct DetailsCase {
    const char* name;
    PortInfo port;
    // Holds UTF-8 because of the № sign, hence the fromUtf8 in the test.
    const char* details; // in the port box's list
    // Five in a fixed order: name, ids, serial number, maker, product. A missing value is "-", so
    // the later ones keep their places.
    QStringList columns; // of ports --long
};

void PrintTo(const DetailsCase& c, std::ostream* os) {
    *os << c.name;
}

class Details : public ::testing::TestWithParam<DetailsCase> {};

TEST_P(Details, OneLineForTheListAndColumnsForTheTool) {
    const DetailsCase& c = GetParam();
    EXPECT_EQ(PortDetailsText(c.port), QString::fromUtf8(c.details));
    EXPECT_EQ(PortColumns(c.port), c.columns);
}

// The two forms treat gaps differently: the line leaves out what is missing together with its
// comma, so a port with nothing known gives an empty text, while the columns put "-" there. Ids
// are four lower-case hex digits each, with leading zeros, as 0x0403 gives 0403. Leaving out the
// maker's repeated name concerns the line only; the columns still show FTDI and the full product.
INSTANTIATE_TEST_SUITE_P(
    WhatTheSystemKnows, Details,
    ::testing::Values(
        DetailsCase{"UsbDevice",
                    Usb("ttyACM0", "Tavrel", "IBUS Keyboard", "TV0042", 0x16c0, 0x05e1),
                    "Tavrel IBUS Keyboard, 16c0:05e1, № TV0042",
                    {"ttyACM0", "16c0:05e1", "TV0042", "Tavrel", "IBUS Keyboard"}},
        // A product that starts with its maker's name is not given it twice.
        DetailsCase{"ProductNamedAfterItsMaker",
                    Usb("ttyUSB0", "FTDI", "FTDI FT232R USB UART", "A50285BI", 0x0403, 0x6001),
                    "FTDI FT232R USB UART, 0403:6001, № A50285BI",
                    {"ttyUSB0", "0403:6001", "A50285BI", "FTDI", "FTDI FT232R USB UART"}},
        DetailsCase{"NoSerialNumber",
                    Usb("ttyUSB1", "", "u-blox GNSS receiver", "", 0x1546, 0x01a7),
                    "u-blox GNSS receiver, 1546:01a7",
                    {"ttyUSB1", "1546:01a7", "-", "-", "u-blox GNSS receiver"}},
        // Windows names every port; a built-in one has no USB numbers.
        DetailsCase{"SystemDescriptionOnly",
                    Bare("COM1", "Communications Port"),
                    "Communications Port",
                    {"COM1", "-", "-", "-", "Communications Port"}},
        DetailsCase{"NothingKnown", Bare("ttyS0"), "", {"ttyS0", "-", "-", "-", "-"}},
        // Blanks and line breaks in what a device reports are one blank.
        DetailsCase{"BlanksInsideTheMakersText",
                    Usb("ttyACM1", "Acme  Inc", "Modem\n X", " 12 ", 0x1234, 0xabcd),
                    "Acme Inc Modem X, 1234:abcd, № 12",
                    {"ttyACM1", "1234:abcd", "12", "Acme Inc", "Modem X"}}),
    [](const ::testing::TestParamInfo<DetailsCase>& info) { return info.param.name; });

// Each column is as wide as its longest cell plus two blanks: ttyUSB12 has 8 characters, so the
// ids start at offset 10 and ttyS0 is followed by five blanks. The last column is not padded, and
// no ports give an empty text without a line break.
TEST(PortTable, LinesUpItsColumnsOnePortALine) {
    const QList<PortInfo> ports = {
        Usb("ttyACM0", "Tavrel", "IBUS Keyboard", "TV0042", 0x16c0, 0x05e1), Bare("ttyS0"),
        Usb("ttyUSB12", "", "GPS", "", 0x1546, 0x01a7)};
    EXPECT_EQ(PortTable(ports),
              QStringLiteral("ttyACM0   16c0:05e1  TV0042  Tavrel  IBUS Keyboard\n"
                             "ttyS0     -          -       -       -\n"
                             "ttyUSB12  1546:01a7  -       -       GPS\n"));
    EXPECT_EQ(PortTable({}), QString());
}

TEST(PortEntries, ASourceOfPortsKeepsTheirDetailsAndTheComRule) {
    const QList<PortInfo> system = {Usb("COM7", "Tavrel", "IBUS Keyboard", "TV1", 0x16c0, 0x05e1),
                                    Bare("LPT1", "Printer Port"),
                                    Bare("COM1", "Communications Port")};
    SetPortSource([&] { return system; });
    const QList<PortInfo> listed = AvailablePorts();
    // Removed before the checks, since a failing ASSERT leaves the test at once and would keep a
    // source that refers to the dead local list.
    SetPortSource({});
#ifdef _WIN32
    // Has to stop the test on a wrong size, because the lines below index into the list.
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0], system[0]);
    EXPECT_EQ(listed[1], system[2]);
#else
    EXPECT_EQ(listed, system);
#endif
}

// Windows opens COM10 and above only with this prefix, and it serves the lower numbers too. An
// empty name gives the bare prefix.
TEST(DevicePath, WindowsUsesTheDeviceNamespace) {
    EXPECT_EQ(DevicePathFor("COM3", true), QStringLiteral("\\\\.\\COM3"));
    EXPECT_EQ(DevicePathFor("", true), QStringLiteral("\\\\.\\"));
}

// Only a leading slash makes a name a path of its own; pts/3 has one inside and still goes under
// /dev. The name is joined as it stands, without resolving "..".
TEST(DevicePath, ElsewhereDevOrAnAbsolutePath) {
    EXPECT_EQ(DevicePathFor("ttyUSB0", false), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(DevicePathFor("pts/3", false), QStringLiteral("/dev/pts/3"));
    EXPECT_EQ(DevicePathFor("/tmp/device", false), QStringLiteral("/tmp/device"));
    EXPECT_EQ(DevicePathFor("", false), QStringLiteral("/dev/"));
    EXPECT_EQ(DevicePathFor("../etc/passwd", false), QStringLiteral("/dev/../etc/passwd"));
}

} // namespace
