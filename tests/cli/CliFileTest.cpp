/*
 * Runs the command-line tool as a child process on image files and checks its exit code, its
 * output and the bytes left on disk. Most tests write the image from Crafted() to a file in a
 * temporary folder, call RunCli with a command line, and compare the result with an image built in
 * memory. Comparing whole images shows damage to bytes that no row displays. Exit code 0 stands
 * for success, 1 for a file that cannot be used, and 2 for wrong words on the command line.
 */
#include "CliRun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

class CliFile : public ::testing::Test {
  protected:
    // Must stay declared before file, whose initializer calls dir.filePath(). gtest builds a new
    // fixture for each test, so no test sees another's files, and the folder is removed with the
    // fixture.
    QTemporaryDir dir;
    QString file = dir.filePath("car.tvr");

    // An image with every kind of row, and bytes in places no row shows.
    static ConfigImage Crafted() {
        ConfigImage img;
        InitImage(img);
        img.command = 2;
        img.flags = 0x01 | 0x40; // ibus2cdc on, an unknown bit
        img.reserved = 0x5A;
        img.dirMask[0] = 0x81;           // port A: no rows
        // Pins are indexed as port * 8 + bit, with A as port 0: B4 is 1 * 8 + 4 = 12. The bus
        // buttons follow from 32.
        img.slots[12] = {1, 0x04, 0x03}; // B4 keyboard + modifiers
        img.slots[13] = {2, 0xE9, 0x00}; // B5 consumer
        img.slots[14] = {0, 0x00, 0x00}; // B6 none
        img.slots[15] = {7, 0x41, 0xC3}; // B7 unknown page
        img.slots[18] = {1, 0x03, 0x80}; // C2 output Caps Lock inverted
        img.slots[20] = {0, 0x00, 0x00}; // C4 output "Всегда 0"
        img.slots[21] = {0, 0x09, 0x00}; // C5 output unknown function
        // A set bit makes the pin an output: 0x34 here marks C2, C4 and C5, while C6 and C7 stay
        // inputs.
        img.dirMask[2] = (1 << 2) | (1 << 4) | (1 << 5);
        // A consumer usage is split low byte first: 0x83 and 0x01 give 0x0183.
        img.slots[32] = {2, 0x83, 0x01}; // + consumer 0x0183
        img.slots[33] = {1, 0xFC, 0x80}; // - nameless key + Right GUI
        img.slots[3] = {9, 9, 9};        // a slot without a row
        img.slots[40] = {1, 2, 3};
        img.checksum = 0x77;
        return img;
    }
};

} // namespace

TEST_F(CliFile, ShowPrintsTheWindowsRows) {
    WriteFile(file, ImageData(Crafted()));
    const CliResult r = RunCli({"show", file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Dropping empty parts removes the piece after the last line end. A row with no action still
    // has its tabs, so it stays in the list.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    const QStringList expected = {
        "B4\tin\tKeyboard a and A + Left Control + Left Shift",
        "B5\tin\tVolume Increment",
        "B6\tin\t",
        "B7\tin\t",
        QStringLiteral("C2\tout\tInvert Caps Lock"),
        QStringLiteral("C4\tout\tВсегда 0"),
        "C5\tout\tunknown",
        "C6\tin\t",
        "C7\tin\t",
        "D0\tin\t",
        "D1\tin\t",
        "D4\tin\t",
        "D5\tin\t",
        "D6\tin\t",
        "D7\tin\t",
        "+\tbus\tAL Consumer Control Config.",
        "-\tbus\t0xFC + Right GUI",
        ">\tbus\t",
        "<\tbus\t",
        "ibus2cdc\ton",
        "cdc2ibus\toff",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(CliFile, ShowJsonKeepsTheWholeImage) {
    const ConfigImage img = Crafted();
    WriteFile(file, ImageData(img));
    const CliResult r = RunCli({"show", file, "--json"});
    ASSERT_EQ(r.code, 0);
    // The hex of the image covers what no row shows, such as slots 3 and 40 and the unknown flag
    // bit.
    EXPECT_TRUE(r.out.contains(QString::fromLatin1(ImageData(img).toHex())));
    EXPECT_TRUE(r.out.contains("\"ibus2cdc\": true"));
    EXPECT_TRUE(r.out.contains("\"text\": \"Invert Caps Lock\""));
}

// "-" reads the image from standard input byte for byte: line ends and the
// old end-of-text byte are data like any other (Windows' text mode is not).
TEST_F(CliFile, StandardInputCarriesTheImageByteForByte) {
    ConfigImage img = Crafted();
    // Slots 3 and 40 have no row, so these bytes can only be checked through the hex in the JSON
    // output.
    img.slots[3] = {0x0A, 0x0D, 0x1A};
    img.slots[40] = {0x0D, 0x0A, 0x0A};
    WriteFile(file, ImageData(img));
    const CliResult r =
        RunCli({"show", "-", "--json"}, [&](QProcess& p) { p.setStandardInputFile(file); });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromLatin1(ImageData(img).toHex())));
}

TEST_F(CliFile, SetChangesOnlyItsBytes) {
    // words follow "set" and the file name on the command line; expect makes the same change by
    // hand on a fresh Crafted() image.
    struct Case {
        QStringList words;
        std::function<void(ConfigImage&)> expect;
    };
    const Case cases[] = {
        {{"B6", "key", "a", "lshift", "ralt"},
         [](ConfigImage& i) {
             // Modifiers given as separate words are combined as bits: left shift 0x02 | right alt
             // 0x40 = 0x42.
             i.slots[14] = {1, 4, 0x42};
         }},
        {{"b6", "key", "Keyboard", "F1"},
         [](ConfigImage& i) {
             // The row name is accepted in lower case, and a key name may span several words.
             i.slots[14] = {1, 0x3A, 0};
         }},
        {{"B6", "key", "0x28", "ctrl+rctrl"},
         [](ConfigImage& i) {
             // Modifiers joined by "+" in one word combine the same way: 0x01 | 0x10 = 0x11.
             i.slots[14] = {1, 0x28, 0x11};
         }},
        {{"B6", "key", "255", "0x80"},
         [](ConfigImage& i) {
             i.slots[14] = {1, 0xFF, 0x80};
         }},
        {{"+", "consumer", "Volume", "Increment"},
         [](ConfigImage& i) {
             i.slots[32] = {2, 0xE9, 0};
         }},
        {{"minus", "consumer", "0x1234"},
         [](ConfigImage& i) {
             // "minus" is another name for the "-" row. 0x1234 is stored low byte first, as 0x34
             // and 0x12.
             i.slots[33] = {2, 0x34, 0x12};
         }},
        {{"B4", "none"},
         [](ConfigImage& i) {
             i.slots[12] = {0, 0, 0};
         }},
        // An action on an output pin makes it an input.
        {{"C2", "key", "b"},
         [](ConfigImage& i) {
             i.slots[18] = {1, 5, 0};
             // Only C2's bit is cleared: the mask goes from 0x34 to 0x30, so C4 and C5 stay
             // outputs.
             i.dirMask[2] &= ~(1 << 2);
         }},
        // An output keeps b0 and writes b1 and b2 whole.
        {{"B4", "out", "capslock", "invert"},
         [](ConfigImage& i) {
             // B4 held {1, 0x04, 0x03}: the leading 1 stays, 3 selects Caps Lock and 0x80 inverts
             // it.
             i.slots[12] = {1, 3, 0x80};
             i.dirMask[1] |= 1 << 4;
         }},
        {{"B4", "out", "Всегда", "1"},
         [](ConfigImage& i) {
             // Without "invert" the last byte becomes 0, which clears the modifiers 0x03 that B4
             // had.
             i.slots[12] = {1, 1, 0};
             i.dirMask[1] |= 1 << 4;
         }},
        {{"D0", "out", "200"},
         [](ConfigImage& i) {
             // A number is accepted as an output function even where it has no name.
             i.slots[24] = {0, 200, 0};
             i.dirMask[3] |= 1;
         }},
        // Direction alone: the slot keeps every byte.
        {{"B7", "out"}, [](ConfigImage& i) { i.dirMask[1] |= 1 << 7; }},
        {{"C4", "in"}, [](ConfigImage& i) { i.dirMask[2] &= ~(1 << 4); }},
        {{"ibus2cdc", "off"}, [](ConfigImage& i) { i.flags = 0x40; }},
        {{"cdc2ibus", "on"}, [](ConfigImage& i) { i.flags = 0x43; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        // Each case starts from a fresh file, so changes do not add up from one case to the next.
        WriteFile(file, ImageData(Crafted()));
        const CliResult r = RunCli(QStringList{"set", file} + c.words);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // The checksum stays 0x77 in the wanted image, as do the unknown flag bit and the slots
        // without a row.
        ConfigImage want = Crafted();
        c.expect(want);
        // Hex with spaces makes the differing byte easy to find when a case fails.
        EXPECT_EQ(ReadFile(file).toHex(' '), ImageData(want).toHex(' '));
    }
}

TEST_F(CliFile, BadInputLosesNothing) {
    const QByteArray original = ImageData(Crafted());
    // Numbers are refused just past their range: 256 does not fit the one byte of a key, nor 65536
    // the two bytes of a consumer usage.
    struct Case {
        QStringList words;
        int code;
    } cases[] = {
        {{"Z9", "none"}, 2},               // unknown row
        {{"B4", "key", "nosuchkey"}, 2},   // unknown name
        {{"B4", "key", "256"}, 2},         // out of range
        {{"B4", "key", "a", "lsuper"}, 2}, // unknown modifier
        {{"+", "consumer", "65536"}, 2},
        {{"+", "out", "1"}, 2},  // a bus button has no output
        {{"D7", "out", "1"}, 2}, // D7's direction is fixed
        {{"B4", "out", "blinky"}, 2},
        {{"B4", "sideways"}, 2},
        {{"ibus2cdc", "maybe"}, 2},
        {{"B4"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        WriteFile(file, original);
        const CliResult r = RunCli(QStringList{"set", file} + c.words);
        EXPECT_EQ(r.code, c.code);
        EXPECT_FALSE(r.err.isEmpty());
        // The refusal must come before anything is written, so the file still equals the original
        // byte for byte.
        EXPECT_EQ(ReadFile(file), original);
    }
}

TEST_F(CliFile, FilesThatAreNotAcceptedAreRefused) {
    QByteArray wrong = ImageData(Crafted());
    wrong[2] = 2;
    // Three refusals: an empty file, one cut to 10 bytes, and one of full length whose byte at
    // offset 2 differs.
    const QByteArray contents[] = {QByteArray(), ImageData(Crafted()).left(10), wrong};
    for (const QByteArray& content : contents) {
        WriteFile(file, content);
        for (const QStringList& args :
             {QStringList{"show", file}, QStringList{"set", file, "B4", "none"}}) {
            const CliResult r = RunCli(args);
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.err.contains(QStringLiteral("Формат файла не соответсвует")))
                << r.err.toStdString();
            EXPECT_EQ(ReadFile(file), content);
        }
    }
    // A file that cannot be opened also ends with 1, but with a different message from one whose
    // content is refused.
    const CliResult missing = RunCli({"show", dir.filePath("missing.tvr")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Ошибка при загрузке конфигурации")));
}

// Wrong usage ends with 2, whether the command is absent, unknown or short of arguments; requested
// help ends with 0 and goes to standard output.
TEST_F(CliFile, UsageErrorsAndHelp) {
    EXPECT_EQ(RunCli({}).code, 2);
    EXPECT_EQ(RunCli({"frobnicate"}).code, 2);
    EXPECT_EQ(RunCli({"show"}).code, 2);
    EXPECT_EQ(RunCli({"read", "x"}).code, 2);
    // The language is set explicitly because the text checked below is English, while the messages
    // expected elsewhere are Russian.
    const CliResult help = RunCli({"--lang", "en", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("Usage: tavrel COMMAND"));
    for (const char* cmd : {"ports", "identify", "read", "write", "show", "set"}) {
        const CliResult r = RunCli({"--lang", "en", cmd, "--help"});
        EXPECT_EQ(r.code, 0) << cmd;
        EXPECT_TRUE(r.out.contains(QStringLiteral("Usage: tavrel ") + cmd)) << cmd;
    }
}
