// `tavrel diff` between files and a device, and `tavrel import` of what
// `tavrel show --json` prints.

#include "CliRun.h"
#include "ConfigRows.h"
#include "DeviceSim.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Every kind of row, switches, bytes in places no row shows, and an unknown
// flag bit.
ConfigImage Crafted() {
    // The slot number is eight times the port plus the pin, counting A as 0, so B4 is 8 * 1 + 4 =
    // 12 and D7 is 8 * 3 + 7 = 31. The direction of a pin is the same pin's bit in dirMask[port].
    // Slots 32 to 34 belong to the bus buttons and have no direction bit here.
    ConfigImage img = StartImage();
    img.command = 2;
    img.flags = 0x01 | 0x40;
    img.reserved = 0x5A;
    img.dirMask[0] = 0x81;
    // Bits 2, 4 and 5 give 0x34, which makes C2, C4 and C5 outputs. The slots 18, 20 and 21 below
    // are therefore read as an output function and not as a key.
    // EditedValuesTakeEffectOverTheImage starts from this value.
    img.dirMask[2] = (1 << 2) | (1 << 4) | (1 << 5);
    img.dirMask[3] = 0x80;           // D7 an output
    img.slots[12] = {1, 0x04, 0x03}; // B4 keyboard + modifiers
    img.slots[13] = {2, 0xE9, 0x00}; // B5 consumer
    img.slots[15] = {7, 0x41, 0xC3}; // B7 unknown page
    img.slots[18] = {1, 0x03, 0x80}; // C2 output Caps Lock inverted, b0 kept
    // Only the top bit of b2 inverts an output. 0x7F sets all the others, so the output is not
    // inverted and yet has bits that a rebuild from the visible values alone would lose.
    img.slots[20] = {0, 0x00, 0x7F}; // C4 output, low bits of b2 set
    img.slots[21] = {0, 0x09, 0x00}; // C5 output unknown function
    img.slots[31] = {2, 0x07, 0x80}; // D7 output Мигание inverted
    // A consumer usage is spread over two bytes, b1 low and b2 high: 0x83 + 0x01 * 256 = 0x0183.
    // For a keyboard key b2 holds the modifiers instead, which is why import refuses "modifiers"
    // together with page 2.
    img.slots[32] = {2, 0x83, 0x01}; // + consumer 0x0183
    img.slots[33] = {1, 0xFC, 0x80}; // - nameless key + Right GUI
    img.slots[34] = {0, 0x12, 0x34}; // > no action, stray bytes
    img.slots[3] = {9, 9, 9};        // a slot without a row
    img.slots[40] = {1, 2, 3};
    img.checksum = 0x77;
    return img;
}

// Every byte after the marker from a pattern.
ConfigImage Pattern(uint8_t seed) {
    ConfigImage img = StartImage();
    uint8_t* b = ImageBytes(img);
    // Starts at 3 to leave the marker ff ff 01 in place. Neighbouring bytes differ by 37 or 38, so
    // a byte that moved by one place shows up. The seeds also cover both directions of D7, which
    // is bit 7 of byte 9: seed 1 gives 1 + 333 + 2 = 336, kept as 0x50, an input, while seed 0x9c
    // gives 0xEB, an output.
    for (int i = 3; i < kImageSize; ++i)
        b[i] = uint8_t(seed + i * 37 + (i >> 2));
    return img;
}

ConfigImage AllOnes() {
    ConfigImage img;
    std::memset(&img, 0xFF, sizeof img);
    // The marker is ff ff 01 and the fill has already set its first two bytes, so only the third
    // has to be put back for the image to be accepted as a file.
    img.format = 1;
    return img;
}

// The name goes into the failure trace, and in the round trip also into the name of the output
// file, so it has to be unique and fit for a file name.
struct NamedImage {
    const char* name;
    ConfigImage image;
};

const NamedImage kImages[] = {
    {"start", StartImage()},     {"crafted", Crafted()},      {"pattern1", Pattern(1)},
    {"pattern2", Pattern(0x9c)}, {"pattern3", Pattern(0xf0)}, {"allOnes", AllOnes()},
};

// Runs the tool as a separate process on files in a temporary directory. GoogleTest builds a new
// fixture for each test, so tests can use the same file names without seeing each other's files.
// Within one test the helpers reuse shown.tvr and in.json, and each call overwrites what the last
// one left there.
class CliJson : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    // `show --json` of a file of these bytes, as text.
    QByteArray ShowJson(const QByteArray& content) {
        const QString file = Path("shown.tvr");
        WriteFile(file, content);
        const CliResult r = RunCli({"show", file, "--json"});
        // An EXPECT and not an ASSERT, since an ASSERT can only stand in a function that returns
        // void. After a failure the output is still returned, so the caller goes on with whatever
        // was printed.
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out.toUtf8();
    }
    QByteArray ShowJson(const ConfigImage& img) { return ShowJson(ImageData(img)); }

    // Unscoped, so that a value can be handed to SCOPED_TRACE as it is; the trace then shows its
    // number, 0 for FromFile.
    enum Feed { FromFile, FromStandardInput, Endless };

    // import of json into out, the JSON given as a file or on standard input;
    // Endless gives a standard input that never ends instead.
    // In English, the language of the reasons the cases name.
    CliResult Import(const QByteArray& json, const QString& out, Feed feed = FromFile) {
        const QString in = Path("in.json");
        // Written for every feed, even for Endless, where the JSON is not used.
        // BadJsonIsRefusedAndTheFileStays relies on in.json being there after its last case.
        WriteFile(in, json);
        if (feed == FromFile)
            return RunCli({"--lang", "en", "import", in, out});
        // Reading /dev/zero gives no end of file, so the import can only finish if it stops by
        // itself once its limit is passed. A tool that first read everything would hang here.
        const QString input = feed == Endless ? QStringLiteral("/dev/zero") : in;
        return RunCli({"--lang", "en", "import", "-", out},
                      [&](QProcess& p) { p.setStandardInputFile(input); });
    }
};

QByteArray Edited(const QByteArray& json, const std::function<void(QJsonObject&)>& edit) {
    // Goes through Qt's parser, so the result is always well-formed and holds each member once.
    // Cases that need a repeated member, a raw control character or broken syntax have to be
    // written out as text instead. JSON that does not parse would turn into an empty object before
    // the edit.
    QJsonObject o = QJsonDocument::fromJson(json).object();
    edit(o);
    return QJsonDocument(o).toJson();
}

// Changes field `key` of the row named `row`.
void SetRowField(QJsonObject& o, const QString& row, const QString& key, const QJsonValue& v) {
    // toArray() returns a copy, and so does toObject() below. The changed row has to be put back
    // into the array and the array back into o, or the edit is lost.
    QJsonArray rows = o["rows"].toArray();
    for (int i = 0; i < rows.size(); ++i) {
        QJsonObject r = rows[i].toObject();
        // The name must match exactly as show prints it; if no row matches, nothing changes and
        // nothing is reported. A key that the row lacks is added, which the "modifers" case uses,
        // and the key "row" itself renames the row, as in B4 to B9.
        if (r["row"].toString() == row) {
            r[key] = v;
            rows[i] = r;
        }
    }
    o["rows"] = rows;
}

// Replaces the row named `row` by r.
void SetRow(QJsonObject& o, const QString& row, QJsonObject r) {
    QJsonArray rows = o["rows"].toArray();
    // The caller leaves "row" out of r and it is added here. The old row goes as a whole: changing
    // only the kind of the output C2 would leave its "function" behind, and import refuses that
    // field for an input.
    r["row"] = row;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].toObject()["row"].toString() == row)
            rows[i] = r;
    o["rows"] = rows;
}

// json padded with blanks after its end to exactly size bytes: still the
// same valid JSON.
QByteArray Padded(QByteArray json, qsizetype size) {
    // json must not be longer than size, or there is nothing to pad and the result is not size
    // bytes long. Blanks are allowed after a JSON value, so only the length changes.
    json.append(QByteArray(size - json.size(), ' '));
    return json;
}

// 1048576 bytes, the largest JSON that import takes; one byte more is refused.
constexpr qsizetype kMiB = 1 << 20;

// Bytes after the 155th, as the window's save and `set` keep them.
const QByteArray kTails[] = {
    QByteArray(), QByteArray("\x00\x0a\xff\x1a\x0d", 5), QByteArray(1000, '\x5a'),
    QByteArray(256 * 1024, '\xff'), // the most that the JSON carries
};

} // namespace

// --- import --------------------------------------------------------------------

TEST_F(CliJson, ShowThenImportGivesBackEveryByte) {
    for (const NamedImage& c : kImages) {
        for (const QByteArray& tail : kTails) {
            SCOPED_TRACE(std::string(c.name) + " with a tail of " + std::to_string(tail.size()));
            const QByteArray content = ImageData(c.image) + tail;
            const QByteArray json = ShowJson(content);
            // The member is present exactly when bytes follow the image. This matters because
            // import treats a missing "tail" as "keep the target's" and an empty one as "remove
            // it".
            EXPECT_EQ(json.contains("\"tail\""), !tail.isEmpty());
            // Into a new file, and back onto the file it came from, as in
            // `tavrel show t.tvr --json | tavrel import - t.tvr`.
            const QString out = Path(QStringLiteral("%1.tvr").arg(c.name));
            // The four tails of an image share one output name, so the file of the previous round
            // is still there. Removing it makes the first import create the file; the second
            // import then writes over a file that exists.
            QFile::remove(out);
            const CliResult r = Import(json, out);
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_EQ(ReadFile(out), content);
            const CliResult again = Import(json, out, FromStandardInput);
            ASSERT_EQ(again.code, 0) << again.err.toStdString();
            EXPECT_EQ(ReadFile(out), content);
        }
    }
    // show - --json reads the tail from standard input as well.
    const QByteArray content = ImageData(Crafted()) + kTails[1];
    // This tail is 00 0a ff 1a 0d: a NUL, both line end characters and a byte that is not valid
    // UTF-8. Reading standard input as text would change or cut it.
    WriteFile(Path("piped.tvr"), content);
    const CliResult shown = RunCli({"show", "-", "--json"},
                                   [&](QProcess& p) { p.setStandardInputFile(Path("piped.tvr")); });
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    // The text must equal that for a file with other naming, so the JSON cannot mention where the
    // image was read from.
    EXPECT_EQ(shown.out.toUtf8(), ShowJson(content));
}

// A JSON object without "tail" leaves the bytes after the 155th of an
// existing FILE as they were, as `set` does; a "tail" replaces them.
TEST_F(CliJson, TheTailOfTheTargetStaysUnlessTheJsonGivesOne) {
    // The target holds another image than the JSON. A match with Crafted() afterwards shows that
    // the first 155 bytes were replaced, while the eight bytes "old tail" behind them are judged
    // separately.
    const QByteArray old = ImageData(StartImage()) + "old tail";
    const QByteArray json = ShowJson(Crafted());
    // Crafted() has nothing after the image, so the JSON starts without "tail" and each edit
    // decides whether there is one. 6e 65 77 are the letters of "new".
    struct Case {
        const char* what;
        std::function<void(QJsonObject&)> edit;
        QByteArray tail;
    } cases[] = {
        {"no tail in the JSON", [](QJsonObject&) {}, "old tail"},
        {"a tail", [](QJsonObject& o) { o["tail"] = "6e 65 77"; }, "new"},
        {"an empty tail", [](QJsonObject& o) { o["tail"] = ""; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString out = Path("target.tvr");
        WriteFile(out, old);
        const CliResult r = Import(Edited(json, c.edit), out);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(ReadFile(out), ImageData(Crafted()) + c.tail);
        // A new file has no tail to keep.
        QFile::remove(out);
        ASSERT_EQ(Import(Edited(json, c.edit), out).code, 0);
        // The expected tail "old tail" stands for the case whose JSON gives none. With the target
        // removed there is nothing to keep, so exactly 155 bytes are expected; the other two cases
        // give the same result as before.
        EXPECT_EQ(ReadFile(out), ImageData(Crafted()) + (c.tail == "old tail" ? "" : c.tail));
    }
}

// More after the 155th byte than the JSON may carry is refused, not cut.
TEST_F(CliJson, ShowJsonRefusesATailTooLongToCarry) {
    const QString file = Path("long.tvr");
    // 256 * 1024 + 1 = 262145 bytes, one more than the JSON may carry.
    const QByteArray content = ImageData(Crafted()) + QByteArray(256 * 1024 + 1, 'x');
    WriteFile(file, content);
    const CliResult r = RunCli({"--lang", "en", "show", file, "--json"});
    EXPECT_EQ(r.code, 1);
    // Standard output must stay empty on refusal, so that a pipe into import does not receive JSON
    // with a shortened tail.
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.contains("more than 262144 bytes follow the first 155"))
        << r.err.toStdString();
    EXPECT_EQ(RunCli({"show", file}).code, 0) << "the rows alone are shown";
    EXPECT_EQ(ReadFile(file), content);

    // A tail of the limit goes both ways; one byte more is refused by
    // import as well (the cases of bad JSON).
    const QByteArray longest = ImageData(Crafted()) + QByteArray(256 * 1024, 'y');
    WriteFile(file, longest);
    // The longest tail must also fit under import's own limit of 1048576 bytes. At two digits a
    // byte it takes 524288 characters, and with a blank after each byte 786432, which leaves room
    // for the rows and the image.
    const CliResult shown = RunCli({"show", file, "--json"});
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    const QString copy = Path("copy.tvr");
    ASSERT_EQ(Import(shown.out.toUtf8(), copy, FromFile).code, 0);
    EXPECT_EQ(ReadFile(copy), longest);
}

// The limit on the JSON is the same for a file and for standard input, and
// JSON of exactly that size is read whole.
TEST_F(CliJson, JsonUpToTheLimitIsTaken) {
    const QByteArray json = Padded(ShowJson(Crafted()), kMiB);
    for (Feed feed : {FromFile, FromStandardInput}) {
        SCOPED_TRACE(feed);
        const QString out = Path("limit.tvr");
        // Without this the file from the first feed would satisfy the comparison even if the
        // second import wrote nothing.
        QFile::remove(out);
        const CliResult r = Import(json, out, feed);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(ReadFile(out), ImageData(Crafted()));
    }
}

TEST_F(CliJson, WithoutTheImageTheRowsAndSwitchesComeBack) {
    for (const NamedImage& c : kImages) {
        SCOPED_TRACE(c.name);
        // With "image" gone, the bytes can only come back through what the rows and switches say.
        // Fields that neither of them carries, such as reserved and the slots without a row, are
        // therefore not compared below.
        const QByteArray json =
            Edited(ShowJson(c.image), [](QJsonObject& o) { o.remove("image"); });
        const QString original = Path("original.tvr"), out = Path("rows.tvr");
        WriteFile(original, ImageData(c.image));
        ASSERT_EQ(Import(json, out).code, 0);
        const CliResult diff = RunCli({"diff", original, out});
        EXPECT_EQ(diff.code, 0) << diff.out.toStdString();
        EXPECT_EQ(diff.out, "");
        // Every row's slot bytes, and the direction of every row, come back.
        ConfigImage back;
        // diff judges by what the tool itself considers different, so the file is also read here
        // directly. The size is checked before the copy, since memcpy takes kImageSize bytes
        // whatever the file holds.
        const QByteArray bytes = ReadFile(out);
        ASSERT_EQ(bytes.size(), kImageSize);
        std::memcpy(&back, bytes.constData(), kImageSize);
        for (int r = 0; r < kRowCount; ++r) {
            const int s = kRows[r].slot;
            EXPECT_EQ(std::memcmp(&back.slots[s], &c.image.slots[s], 3), 0) << kRows[r].name;
            // Compares the direction bit through IsActionSlot, because it lies in dirMask and not
            // in the three slot bytes compared above.
            EXPECT_EQ(IsActionSlot(back, s), IsActionSlot(c.image, s)) << kRows[r].name;
        }
    }
}

TEST_F(CliJson, EditedValuesTakeEffectOverTheImage) {
    const QByteArray json = Edited(ShowJson(Crafted()), [](QJsonObject& o) {
        // Only "key" changes, so the modifiers 0x03 stay and the row reads Left Control + Left
        // Shift. The "image" in the JSON still holds the old key 4, and the row has to win over
        // it.
        SetRowField(o, "B4", "key", 5);   // Keyboard b and B
        SetRowField(o, "+", "key", 0xE9); // Volume Increment
        // An output becomes an input, and an input an output.
        SetRow(o, "C2", {{"kind", "in"}, {"page", 1}, {"key", 4}, {"modifiers", 0}});
        // C6 was an input and gets no "invert", which counts as not inverted.
        SetRow(o, "C6", {{"kind", "out"}, {"function", 2}});
        o["cdc2ibus"] = true;
    });
    const QString out = Path("edited.tvr");
    const CliResult r = Import(json, out);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const CliResult shown = RunCli({"show", out});
    const QStringList lines = shown.out.split('\n');
    EXPECT_TRUE(lines.contains("B4\tin\tKeyboard b and B + Left Control + Left Shift"));
    EXPECT_TRUE(lines.contains("+\tbus\tVolume Increment"));
    EXPECT_TRUE(lines.contains("C2\tin\tKeyboard a and A"));
    EXPECT_TRUE(lines.contains("C6\tout\tNum Lock"));
    EXPECT_TRUE(lines.contains("cdc2ibus\ton"));
    // What was not edited stays byte for byte.
    ConfigImage expected = Crafted();
    // Built from Crafted() and not from the output, so the final comparison also demands that
    // reserved 0x5A, the unknown flag 0x40 and the checksum 0x77 are unchanged. Import does not
    // compute a new checksum for the file.
    expected.slots[12].b1 = 5;
    expected.slots[32] = {2, 0xE9, 0x00};
    expected.slots[18] = {1, 0x04, 0x00};
    // dirMask[2] goes from 0x34 to 0x30 as C2 becomes an input, and to 0x70 below as C6 becomes an
    // output.
    expected.dirMask[2] &= uint8_t(~(1 << 2));
    // For an output only b1, the function, and b2, the inversion, are written. b0 is left out of
    // the expectation on purpose: it keeps what the slot had.
    expected.slots[22].b2 = 0x00;
    expected.slots[22].b1 = 2;
    expected.dirMask[2] |= 1 << 6;
    expected.flags |= FLAG_CDC_TO_IBUS;
    EXPECT_EQ(ReadFile(out), ImageData(expected));
}

TEST_F(CliJson, StandardInputAndHandWrittenRows) {
    QProcess p;
    const QString out = Path("typed.tvr");
    // Started directly and not through RunCli, because the JSON is typed into the process through
    // a pipe rather than taken from a file.
    p.start(QStringLiteral(TAVREL_EXE), {"import", "-", out});
    // Checks the forms a person may write: a row name in lower case, "plus" for the + button, and
    // rows without "kind". D0 becomes an output merely because it has a "function".
    p.write(R"({"rows": [{"row": "b4", "page": 1, "key": 4, "modifiers": 2},
                          {"row": "plus", "page": 2, "key": 233},
                          {"row": "D0", "function": 3, "invert": true}],
                "ibus2cdc": true})");
    // Import reads to the end of its input. Without closing the channel it would wait for more and
    // the test would run into the timeout.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    ConfigImage expected = StartImage();
    expected.slots[12] = {1, 4, 2};
    expected.slots[32] = {2, 0xE9, 0};
    // D0 is slot 8 * 3 + 0 = 24. Inverting sets the top bit of b2, and the direction is bit 0 of
    // dirMask[3] below.
    expected.slots[24] = {0, 3, 0x80};
    expected.dirMask[3] = 0x01;
    expected.flags = FLAG_IBUS_TO_CDC;
    EXPECT_EQ(ReadFile(out), ImageData(expected));
}

TEST_F(CliJson, BadJsonIsRefusedAndTheFileStays) {
    const QByteArray good = ShowJson(Crafted());
    // Needed beside good because D7 is an output in Crafted() and an input in StartImage(); a
    // change of direction has to be refused from either side.
    const QByteArray start = ShowJson(StartImage());
    // says is a part of the expected message and not the whole, so a case can name only the words
    // that tell its reason from the others.
    struct Bad {
        const char* what;
        QByteArray json;
        const char* says;
        Feed feed = FromFile;
    };
    const Bad cases[] = {
        {"not JSON", "{\"rows\": [", "not valid JSON"},
        {"an array", "[1, 2]", "one object"},
        {"empty object", "{}", "neither"},
        {"unknown top-level field", Edited(good, [](QJsonObject& o) { o["colour"] = 1; }),
         "unknown field \"colour\""},
        {"unknown row", Edited(good, [](QJsonObject& o) { SetRowField(o, "B4", "row", "B9"); }),
         "unknown row \"B9\""},
        {"misspelt field",
         Edited(good, [](QJsonObject& o) { SetRowField(o, "B5", "modifers", 1); }),
         "unknown field \"modifers\""},
        {"unknown kind",
         Edited(good, [](QJsonObject& o) { SetRowField(o, "B6", "kind", "sideways"); }),
         "unknown kind \"sideways\""},
        {"a bus button as output",
         Edited(good, [](QJsonObject& o) { SetRowField(o, "-", "kind", "out"); }),
         "unknown kind \"out\""},
        {"key out of range", Edited(good, [](QJsonObject& o) { SetRowField(o, "B4", "key", 300); }),
         "\"key\" must be a whole number from 0 to 255"},
        {"key not a number",
         Edited(good, [](QJsonObject& o) { SetRowField(o, "B4", "key", "F1"); }),
         "\"key\" must be a whole number"},
        {"a value of the other kind",
         Edited(good, [](QJsonObject& o) { SetRowField(o, "C6", "function", 2); }),
         "\"function\" does not go with kind \"in\""},
        {"invert not a flag",
         Edited(good, [](QJsonObject& o) { SetRowField(o, "C2", "invert", 1); }),
         "\"invert\" must be true or false"},
        {"bad image", Edited(good, [](QJsonObject& o) { o["image"] = "ffff01zz"; }),
         "\"image\" must be 155 bytes"},
        {"image without marker",
         Edited(good, [](QJsonObject& o) { o["image"] = QString(310, QLatin1Char('0')); }),
         "ff ff 01"},
        {"row twice", R"({"rows": [{"row": "B4", "page": 0}, {"row": "b4", "page": 0}]})",
         "given twice"},
        {"switch not a flag", R"({"rows": [], "ibus2cdc": "on"})", "must be true or false"},
        // A field given with the wrong type is no missing field.
        {"kind a number", Edited(good, [](QJsonObject& o) { SetRowField(o, "B4", "kind", 5); }),
         "row B4: unknown kind 5 (in or out)"},
        {"kind null",
         Edited(good, [](QJsonObject& o) { SetRowField(o, "B4", "kind", QJsonValue()); }),
         "row B4: unknown kind null"},
        {"kind an array",
         Edited(good, [](QJsonObject& o) { SetRowField(o, "B4", "kind", QJsonArray()); }),
         "row B4: unknown kind []"},
        {"kind empty", Edited(good, [](QJsonObject& o) { SetRowField(o, "B4", "kind", ""); }),
         "row B4: unknown kind \"\""},
        {"a bus button's kind a number",
         Edited(good, [](QJsonObject& o) { SetRowField(o, "<", "kind", 0); }),
         "row <: unknown kind 0 (bus)"},
        {"tail not hexadecimal", Edited(good, [](QJsonObject& o) { o["tail"] = "0g"; }),
         "\"tail\" must be bytes in hexadecimal"},
        {"tail half a byte", Edited(good, [](QJsonObject& o) { o["tail"] = "abc"; }),
         "\"tail\" must be bytes in hexadecimal"},
        {"tail a number", Edited(good, [](QJsonObject& o) { o["tail"] = 5; }),
         "\"tail\" must be bytes in hexadecimal"},
        // A consumer usage has no room for modifiers.
        {"modifiers on a consumer usage",
         Edited(good, [](QJsonObject& o) { SetRowField(o, "B5", "modifiers", 5); }),
         "row B5: \"modifiers\" does not go with page 2"},
        {"modifiers left on a key made a consumer usage",
         Edited(good,
                [](QJsonObject& o) {
                    // B4 carries modifiers 0x03 from Crafted(). Changing page and key alone leaves
                    // them in the row, and on page 2 the byte that would hold them is the high
                    // byte of the usage.
                    SetRowField(o, "B4", "page", 2);
                    SetRowField(o, "B4", "key", 0xE9);
                }),
         "row B4: \"modifiers\" does not go with page 2"},
        {"modifiers with a hand-written consumer usage",
         R"({"rows": [{"row": "+", "page": 2, "key": 233, "modifiers": 1}]})",
         "row +: \"modifiers\" does not go with page 2"},
        // D7's direction is the one its bytes give.
        {"D7 an output made an input",
         Edited(good,
                [](QJsonObject& o) {
                    // Even a bare kind is refused, so the check cannot depend on a value being
                    // given with it.
                    SetRow(o, "D7", {{"kind", "in"}});
                }),
         "row D7 is an output and its direction cannot be changed"},
        {"D7 an output given a key",
         Edited(good,
                [](QJsonObject& o) {
                    SetRow(o, "D7", {{"kind", "in"}, {"page", 1}, {"key", 4}, {"modifiers", 0}});
                }),
         "row D7 is an output and its direction cannot be changed"},
        {"D7 an input made an output",
         Edited(start,
                [](QJsonObject& o) {
                    SetRow(o, "D7", {{"kind", "out"}, {"function", 1}, {"invert", false}});
                }),
         "row D7 is an input and its direction cannot be changed"},
        {"D7 an output by its function alone", R"({"rows": [{"row": "D7", "function": 1}]})",
         "row D7 is an input and its direction cannot be changed"},
        // What Qt's parser would take without a word.
        {"a member given twice", R"({"rows": [], "ibus2cdc": true, "ibus2cdc": false})",
         "the object: \"ibus2cdc\" is given twice"},
        {"a row's member given twice",
         R"({"rows": [{"row": "B4", "page": 1, "key": 4, "k\u0065y": 5}]})",
         "\"rows\" element 1: \"key\" is given twice"},
        {"a raw NUL in a string",
         QByteArray(R"({"rows": [{"row": "B4", "text": "a)") + '\0' + R"(b", "page": 0}]})",
         "\"rows\" element 1 \"text\": a raw control character (0x00)"},
        {"a raw control character in a name",
         QByteArray(R"({"rows": [{"row": "B4", "te)") + '\x1b' + R"(xt": "", "page": 0}]})",
         "\"rows\" element 1: a raw control character (0x1b) in a member's name"},
        {"a key beyond every whole type", R"({"rows": [{"row": "B4", "page": 1, "key": 1e300}]})",
         "row B4: \"key\" must be a whole number from 0 to 255"},
        {"a key just beyond 64 bits",
         R"({"rows": [{"row": "B4", "page": 1, "key": 9223372036854775808}]})",
         "row B4: \"key\" must be a whole number from 0 to 255"},
        {"a function below every whole type", R"({"rows": [{"row": "C2", "function": -1e300}]})",
         "row C2: \"function\" must be a whole number from 0 to 255"},
        {"a slot beyond every whole type", R"({"rows": [{"row": "B4", "slot": 1e300, "page": 0}]})",
         "row B4: \"slot\" is 12"},
        // The tail that show --json would refuse to give.
        {"a tail longer than show --json carries",
         Edited(
             good,
             [](QJsonObject& o) { o["tail"] = QString(QByteArray(256 * 1024 + 1, 'x').toHex()); }),
         "\"tail\": more than 262144 bytes follow the first 155"},
        // More than 1 MiB is refused whole, never read in part.
        {"trailing garbage after 1 MiB", Padded(good, kMiB) + "garbage", "larger than 1 MiB"},
        {"valid JSON over 1 MiB", Padded(good, kMiB + 1), "larger than 1 MiB"},
        {"a long text",
         Edited(good, [](QJsonObject& o) { SetRowField(o, "B4", "text", QString(kMiB, 'a')); }),
         "larger than 1 MiB"},
        {"valid JSON over 1 MiB on standard input", Padded(good, kMiB + 1), "larger than 1 MiB",
         FromStandardInput},
        {"standard input without end", "", "standard input: larger than 1 MiB", Endless},
    };
    const QString out = Path("kept.tvr");
    // Not a configuration at all, so that any write to the target shows. The message expected is
    // still the one about the JSON.
    const QByteArray before("an older file");
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, so a case that damages the file does not make the following
        // ones fail as well.
        WriteFile(out, before);
        const CliResult r = Import(c.json, out, c.feed);
        // Code 2 is for input that is refused, like a wrong command line; a JSON file that cannot
        // be opened gives 1, as checked after the loop.
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_EQ(ReadFile(out), before);
    }
    EXPECT_EQ(RunCli({"import", Path("in.json")}).code, 2) << "FILE is missing";
    const CliResult missing = RunCli({"import", Path("none.json"), out});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(ReadFile(out), before);
}

// D7's direction box is shown but disabled in the window; the image may
// hold either direction. `set` and `import` both keep the direction that
// D7 has and change its value within that direction.
TEST_F(CliJson, SetAndImportKeepD7sDirectionAlike) {
    ConfigImage output = StartImage();
    output.dirMask[3] = 0x80;
    output.slots[31] = {2, 0x07, 0x80}; // Мигание inverted
    const ConfigImage input = StartImage();
    // Each case says the same change twice, as arguments for set and as a row for import. For
    // example "key a" matches page 1, key 4, modifiers 0, and "out always1" matches function 1
    // without inversion.
    struct Case {
        const char* what;
        const ConfigImage* image;
        QStringList set;
        QJsonObject row;
        const char* refusal; // nullptr: both change D7 alike
    } cases[] = {
        {"output to input", &output, {"in"}, {{"kind", "in"}}, "is an output"},
        {"output given a key",
         &output,
         {"key", "a"},
         {{"kind", "in"}, {"page", 1}, {"key", 4}, {"modifiers", 0}},
         "is an output"},
        {"output given no action",
         &output,
         {"none"},
         {{"kind", "in"}, {"page", 0}, {"key", 0}, {"modifiers", 0}},
         "is an output"},
        {"output given another function",
         &output,
         {"out", "always1"},
         {{"kind", "out"}, {"function", 1}, {"invert", false}},
         nullptr},
        {"input to output", &input, {"out"}, {{"kind", "out"}}, "is an input"},
        {"input given a function",
         &input,
         {"out", "always1"},
         {{"kind", "out"}, {"function", 1}, {"invert", false}},
         "is an input"},
        {"input given a key",
         &input,
         {"key", "a"},
         {{"kind", "in"}, {"page", 1}, {"key", 4}, {"modifiers", 0}},
         nullptr},
    };
    const QString bySet = Path("set.tvr"), byImport = Path("import.tvr");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = ImageData(*c.image);
        // Both files start from the same bytes, so they can be compared with each other afterwards
        // and each with before.
        WriteFile(bySet, before);
        WriteFile(byImport, before);
        const CliResult set = RunCli(QStringList{"--lang", "en", "set", bySet, "D7"} + c.set);
        const CliResult imported = Import(
            Edited(ShowJson(*c.image), [&](QJsonObject& o) { SetRow(o, "D7", c.row); }), byImport);
        if (c.refusal) {
            EXPECT_EQ(set.code, 2);
            EXPECT_EQ(imported.code, 2);
            const QString says = QStringLiteral("D7 %1 and its direction cannot be changed")
                                     .arg(QLatin1String(c.refusal));
            EXPECT_TRUE(set.err.contains(says)) << set.err.toStdString();
            EXPECT_TRUE(imported.err.contains(says)) << imported.err.toStdString();
            EXPECT_EQ(ReadFile(bySet), before);
            EXPECT_EQ(ReadFile(byImport), before);
        } else {
            EXPECT_EQ(set.code, 0) << set.err.toStdString();
            EXPECT_EQ(imported.code, 0) << imported.err.toStdString();
            EXPECT_EQ(ReadFile(byImport), ReadFile(bySet));
            // Two commands that did nothing would leave equal files too, so the result must also
            // differ from the start.
            EXPECT_NE(ReadFile(bySet), before);
        }
    }
}

// --- diff ----------------------------------------------------------------------

TEST_F(CliJson, DiffPrintsTheRowsAndSwitchesThatDiffer) {
    // Both sides begin equal, so each line of the output goes back to one assignment below. The
    // fields a changes last, reserved, command and checksum, must add no line.
    ConfigImage a = StartImage(), b = StartImage();
    a.slots[12] = {1, 0x04, 0x00}; // B4 Keyboard a and A in A only
    b.flags = FLAG_CDC_TO_IBUS;
    b.dirMask[2] = 1 << 2;         // C2 an output in B
    a.slots[34] = {0, 0x12, 0x00}; // > no action in both, other bytes
    a.slots[3] = {1, 1, 1};        // no row: not compared
    a.reserved = 9;
    a.command = 3;
    a.checksum = 0x55;
    WriteFile(Path("a.tvr"), ImageData(a));
    WriteFile(Path("b.tvr"), ImageData(b));

    const CliResult r = RunCli({"diff", Path("a.tvr"), Path("b.tvr")});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    // The rows come first in their order, then the switches. C2 differs by its direction alone:
    // its slot is the same on both sides and reads as function 0 once it is an output. Both sides
    // of > read "none", so the kind and the three bytes are added to tell them apart.
    EXPECT_EQ(r.out, QStringLiteral("B4\tKeyboard a and A\tnone\n"
                                    "C2\tnone\tВсегда 0\n"
                                    ">\tnone [bus 00 12 00]\tnone [bus 00 00 00]\n"
                                    "cdc2ibus\toff\ton\n"));

    const CliResult same = RunCli({"diff", Path("a.tvr"), Path("a.tvr")});
    EXPECT_EQ(same.code, 0);
    EXPECT_EQ(same.out, "");
}

TEST_F(CliJson, DiffCommandLineAndFileFailures) {
    // The file exists, so the cases below can only fail for their arguments: too few, too many, or
    // "port:" with no name after it.
    WriteFile(Path("a.tvr"), ImageData(StartImage()));
    for (const QStringList& args : {QStringList{"diff"}, QStringList{"diff", Path("a.tvr")},
                                    QStringList{"diff", Path("a.tvr"), Path("a.tvr"), "x"},
                                    QStringList{"diff", Path("a.tvr"), "port:"}}) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.endsWith(QStringLiteral("Подробнее: tavrel help diff\n")))
            << r.err.toStdString();
    }
    // Trouble is 2, as diff(1) has it: 1 is kept for a difference.
    const CliResult missing = RunCli({"diff", Path("a.tvr"), Path("missing.tvr")});
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Ошибка при загрузке конфигурации")));
    // The marker is correct but the other 152 bytes are missing, so the length alone has to cause
    // the refusal.
    WriteFile(Path("short.tvr"), "\xff\xff\x01");
    const CliResult refused = RunCli({"diff", Path("short.tvr"), Path("a.tvr")});
    EXPECT_EQ(refused.code, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Формат файла не соответсвует")));
}

TEST_F(CliJson, DiffAgainstTheDevice) {
    DeviceSim sim;
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    const QString port = QStringLiteral("port:") + QString::fromStdString(sim.PortPath());
    SimConfig config{};
    config[2 + 1] = 1 << 5; // B5 an output
    const int b4 = 6 + 3 * 12, b5 = 6 + 3 * 13;
    config[b4] = 2, config[b4 + 1] = 0xE9; // B4 Volume Increment
    config[b5] = 0, config[b5 + 1] = 3;    // B5 Caps Lock
    sim.SetConfig(config);

    ConfigImage file = StartImage();
    // The device's configuration lacks the marker and the command, so its byte n is byte n + 4 of
    // the file. B4 starts at 6 + 3 * 12 = 42 in config and at 46 in the image.
    std::memcpy(ImageBytes(file) + 4, config.data(), config.size());
    WriteFile(Path("same.tvr"), ImageData(file));
    const CliResult same = RunCli({"diff", Path("same.tvr"), port});
    EXPECT_EQ(same.code, 0) << same.err.toStdString();
    EXPECT_EQ(same.out, "");

    // Only B4 is cleared. B5 still agrees with the device, so a single line is expected, with the
    // device's value first because the port is the first argument.
    file.slots[12] = {0, 0, 0};
    WriteFile(Path("other.tvr"), ImageData(file));
    const CliResult other = RunCli({"diff", port, Path("other.tvr")});
    EXPECT_EQ(other.code, 1) << other.err.toStdString();
    EXPECT_EQ(other.out, "B4\tVolume Increment\tnone\n");

    // The same device stands on both sides, so one command has to get its configuration for each
    // of them without the first use of the port blocking the second.
    const CliResult both = RunCli({"diff", port, port});
    EXPECT_EQ(both.code, 0) << both.err.toStdString();

    sim.Update([](SimBehaviour& b) { b.silent = true; });
    const CliResult silent = RunCli({"diff", port, Path("same.tvr")});
    // A device that does not answer is trouble and not a difference, hence 2 and no rows on
    // standard output.
    EXPECT_EQ(silent.code, 2);
    EXPECT_EQ(silent.out, "");
    // mid(5) drops the five characters of "port:", since the message names the device by its path
    // alone.
    EXPECT_TRUE(silent.err.startsWith("tavrel: " + port.mid(5) + ": ")) << silent.err.toStdString();
    sim.Stop();
}
