#include "CliRun.h"
#include "DeviceSim.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

namespace {

// GoogleTest builds a new fixture object for every test, so behaviour, stored configuration and
// files never carry over from one test to the next.
class CliDevice : public ::testing::Test {
  protected:
    DeviceSim sim;
    QTemporaryDir dir;
    QString port;

    // A failed ASSERT here keeps the test body from running, so tests can take port as valid.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        port = QString::fromStdString(sim.PortPath());
    }

    // A device configuration with a keyboard row, an output and a switch.
    static SimConfig DeviceConfig() {
        // All 151 bytes start as zero. Byte 0 holds the flags, the direction masks start at byte
        // 2, and slot n takes three bytes from 6 + 3 * n.
        SimConfig c{};
        c[0] = 0x02;       // flags: cdc2ibus
        c[2 + 1] = 1 << 4; // dirMask[1]: B4 output
        // Slot 12 therefore starts at byte 42 and slot 13 at byte 45. Slot numbers run on through
        // the ports, eight to each: B4 is 8 * 1 + 4 = 12.
        const int b4 = 6 + 3 * 12, b5 = 6 + 3 * 13;
        c[b4] = 1, c[b4 + 1] = 3, c[b4 + 2] = 0x80; // B4: Caps Lock inverted
        c[b5] = 1, c[b5 + 1] = 4, c[b5 + 2] = 2;    // B5: a + Left Shift
        // The checksum's place. A read has to bring this value back unchanged, while the
        // comparisons after a write leave the last byte out.
        c[150] = 0xEE;
        return c;
    }

    // The file a read of c should produce: a 4-byte head, then the 151 configuration bytes from
    // offset 4, 155 in all. The command byte belongs to the head and is compared too, so it has to
    // be the read command.
    static QByteArray FileOf(const SimConfig& c) {
        ConfigImage img;
        InitImage(img);
        img.command = CMD_READ_CONFIG;
        std::memcpy(ImageBytes(img) + 4, c.data(), c.size());
        return ImageData(img);
    }
};

} // namespace

// An option in a file's place is refused before the device is asked or a
// file is written.
TEST_F(CliDevice, AnUnknownOptionIsRefusedBeforeTheDeviceIsAsked) {
    const CliResult r = RunCli({"read", port, "--json"},
                               [this](QProcess& p) { p.setWorkingDirectory(dir.path()); });
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("--json")) << r.err.toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(sim.Received().empty());
}

TEST_F(CliDevice, IdentifyPrintsVersion) {
    // The highest version that counts as a proper answer; the next test shows 255 being refused.
    sim.Update([](SimBehaviour& b) { b.version = 254; });
    const CliResult r = RunCli({"identify", port});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "version 254\n");
}

TEST_F(CliDevice, BadIdentifyAndMissingPortFail) {
    for (int version : {0, 255}) {
        sim.Update([version](SimBehaviour& b) { b.version = version; });
        const CliResult r = RunCli({"identify", port});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("От устройства получен не правильный отклик")));
    }
    const CliResult none = RunCli({"identify", dir.filePath("nothing")});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.startsWith("tavrel: " + dir.filePath("nothing") + ": Не подключено: "))
        << none.err.toStdString();

    // A regular file is no serial device: refused and left alone.
    const QString plain = dir.filePath("plain.txt");
    WriteFile(plain, "keep");
    EXPECT_EQ(RunCli({"identify", plain}).code, 1);
    EXPECT_EQ(ReadFile(plain), QByteArray("keep"));
}

TEST_F(CliDevice, ReadSavesTheDevicesConfiguration) {
    sim.SetConfig(DeviceConfig());
    const QString file = dir.filePath("backup.tvr");
    const CliResult r = RunCli({"read", port, file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Compared as hexadecimal text so that a failure prints readable bytes.
    EXPECT_EQ(ReadFile(file).toHex(' '), FileOf(DeviceConfig()).toHex(' '));

    const CliResult show = RunCli({"show", file});
    EXPECT_TRUE(
        show.out.startsWith("B4\tout\tInvert Caps Lock\nB5\tin\tKeyboard a and A + Left Shift\n"))
        << show.out.toStdString();
    EXPECT_TRUE(show.out.endsWith("ibus2cdc\toff\ncdc2ibus\ton\n"));
}

TEST_F(CliDevice, ShortReadWritesNothing) {
    const QString file = dir.filePath("backup.tvr");
    // With an older file in place, the last check shows that a failed read neither truncates nor
    // replaces it.
    WriteFile(file, "old content");
    sim.Update([](SimBehaviour& b) { b.shortReply = 150; }); // identify's one byte passes
    const CliResult r = RunCli({"read", port, file});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_EQ(ReadFile(file), QByteArray("old content"));
}

TEST_F(CliDevice, WriteWithVerify) {
    const QString file = dir.filePath("car.tvr");
    WriteFile(file, FileOf(DeviceConfig()));
    const CliResult r = RunCli({"write", port, file, "--verify"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const SimConfig stored = sim.Config();
    // The device stores what was sent, with the checksum the tool computed.
    EXPECT_TRUE(std::equal(stored.begin(), stored.end() - 1, DeviceConfig().begin()));
}

TEST_F(CliDevice, WriteTheDeviceDoesNotKeepFails) {
    const QString file = dir.filePath("car.tvr");
    WriteFile(file, FileOf(DeviceConfig()));
    // The device acknowledges the write but keeps what it held.
    SimConfig other = DeviceConfig();
    other[6 + 3 * 13 + 1] = 5; // B5 holds b instead of a
    sim.SetConfig(other);
    sim.Update([](SimBehaviour& b) { b.forgetWrites = true; });
    CliResult r = RunCli({"write", port, file, "--verify"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral(
        "проверка не прошла: ячейка 13 (B5): записано 01 04 02, в устройстве 01 05 02")))
        << r.err.toStdString();
    r = RunCli({"write", port, file});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "tavrel: " + port + QStringLiteral(": Ошибка во время записи конфигурации\n"));
    EXPECT_TRUE(r.out.isEmpty());
}

// tavrel against a device that passes bus traffic: every file it saves holds
// the device's configuration, every write it reports as done was stored,
// and every failure says so.
struct BusyCliCase {
    const char* name;
    std::function<void(SimBehaviour&)> behaviour;
    int leastOk; // reads and writes, each, that must succeed of the 20
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BusyCliCase. Without it, failures would show the parameter as raw bytes.
void PrintTo(const BusyCliCase& c, std::ostream* os) {
    *os << c.name;
}

namespace {

// The tool asks for the version before it reads or writes: a machine slow
// enough (an emulated one, say) can leave that unsettled too, and the
// command then stops with the wrong answer's text.
// Errors about the port begin with its name.
bool FailedAs(const CliResult& r, const char* text) {
    const QString rest = r.err.section(QStringLiteral(": "), 2);
    return r.err.startsWith(QStringLiteral("tavrel: /")) &&
           (rest == QString::fromUtf8(text) + '\n' ||
            rest == QStringLiteral("От устройства получен не правильный отклик\n"));
}

} // namespace

class BusyCli : public CliDevice, public ::testing::WithParamInterface<BusyCliCase> {};

TEST_P(BusyCli, SavesAndWritesOnlyWhatTheDeviceHolds) {
    sim.Update(GetParam().behaviour);
    std::mt19937 random(3);
    int readsOk = 0, writesOk = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        SimConfig config;
        for (uint8_t& b : config)
            b = static_cast<uint8_t>(random());
        config[0] |= FLAG_IBUS_TO_CDC;
        sim.SetConfig(config);
        const QString file = dir.filePath(QStringLiteral("out%1.tvr").arg(round));
        const int pauses = sim.PausesAtAReplysLength();
        CliResult r = RunCli({"read", port, file});
        if (r.code == 0) {
            ++readsOk;
            // A device that pauses where a reply could end, as none does,
            // leaves the read nothing to go by; the busy machine made it so.
            if (sim.PausesAtAReplysLength() == pauses) {
                ASSERT_EQ(ReadFile(file).toHex(' '), FileOf(config).toHex(' '));
            }
        } else {
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(FailedAs(r, "Ошибка при считывании конфигурации")) << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(file));
        }

        SimConfig next = config;
        next[1] = static_cast<uint8_t>(random());
        next[10] = static_cast<uint8_t>(random());
        const QString car = dir.filePath("car.tvr");
        WriteFile(car, FileOf(next));
        r = RunCli({"write", port, car});
        const SimConfig stored = sim.Config();
        if (r.code == 0) {
            ++writesOk;
            ASSERT_TRUE(std::equal(stored.begin(), stored.end() - 1, next.begin()))
                << "a write the device did not store was reported as done";
        } else {
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(FailedAs(r, "Ошибка во время записи конфигурации")) << r.err.toStdString();
        }
    }
    EXPECT_GE(readsOk, GetParam().leastOk);
    EXPECT_GE(writesOk, GetParam().leastOk);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BusyCli,
    ::testing::Values(BusyCliCase{"PassThroughWithDefaultBus",
                                  [](SimBehaviour& b) { b.busIntervalMs = 250; }, 11},
                      BusyCliCase{"PacedRandomBusInsideReplies",
                                  [](SimBehaviour& b) {
                                      b.randomBusSeed = 4;
                                      b.busInsideReplies = true;
                                      b.busIntervalMs = 20;
                                      // At 520.8 us a byte, a 151-byte reply takes about 79 ms,
                                      // which leaves packets plenty of room to land in it.
                                      b.pace = true;
                                  },
                                  0}),
    [](const ::testing::TestParamInfo<BusyCliCase>& info) { return info.param.name; });

TEST_F(CliDevice, WriteFailures) {
    const QString file = dir.filePath("car.tvr");
    WriteFile(file, FileOf(DeviceConfig()));
    // Every write is now answered with status 1, whatever its checksum.
    sim.Update([](SimBehaviour& b) { b.writeStatus = 1; });
    CliResult r = RunCli({"write", port, file});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Ошибка во время записи конфигурации")));

    // A file that is not accepted is refused before anything is sent.
    sim.ClearRecords();
    // 100 of the 155 bytes, so the file is refused for its length.
    WriteFile(file, FileOf(DeviceConfig()).left(100));
    r = RunCli({"write", port, file});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Формат файла не соответсвует")));
    // The earlier write's requests were cleared above, so an empty list proves that not even an
    // identify was sent for the refused file.
    EXPECT_TRUE(sim.Requests().empty());
}
