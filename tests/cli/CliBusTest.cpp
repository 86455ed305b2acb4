// `tavrel monitor` and `tavrel send` against the simulated device, over real
// pseudo-terminals: the bus's packets as the device passes them, what is put
// on the bus, the capture kept however the monitor ends, and the refusals.
#include "BusFrame.h"
#include "BusFramer.h"
#include "BusPlayer.h"
#include "BusText.h"
#include "BusTexts.h"
#include "CliRun.h"
#include "DeviceSim.h"
#include "MessageTable.h"
#include "PlayedBus.h"
#include "RunningTool.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

QByteArray Raw(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

Bytes BytesOf(const QByteArray& raw) {
    return Bytes(raw.begin(), raw.end());
}

// The hand-made capture of the steering wheel and its neighbours.
Bytes SteeringWheel() {
    return BytesOf(ReadFile(QStringLiteral(STEERING_CAPTURE)));
}

std::vector<bus::BusItem> Items(const Bytes& bytes) {
    std::vector<bus::BusItem> items;
    bus::BusFramer framer;
    framer.Feed(bytes.data(), bytes.size(), &items);
    framer.Finish(&items);
    return items;
}

// A monitor line without its time: what was seen, not when.
QString Untimed(const QString& line) {
    const qsizetype at = line.indexOf(QLatin1String("  "));
    return at < 0 ? line : line.mid(at + 2);
}

QStringList Untimed(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        out << Untimed(line);
    return out;
}

QString LineOf(const bus::BusItem& item) {
    return Untimed(QString::fromStdString(ItemLineText(0, item)));
}

class CliBus : public ::testing::Test {
  protected:
    DeviceSim sim;
    QTemporaryDir dir;
    QString port;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        port = QString::fromStdString(sim.PortPath());
    }

    void SetFlags(uint8_t flags) {
        SimConfig config{};
        config[0] = flags;
        sim.SetConfig(config);
    }
};

constexpr uint8_t kBothWays = FLAG_IBUS_TO_CDC | FLAG_CDC_TO_IBUS;

// The monitor puts its packet on the bus, sees it come back, then sees the
// replay that starts after it packet for packet, in order; and its capture,
// decoded with --from, gives the same packets again.
TEST_F(CliBus, MonitorSeesItsPacketComeBackAndTheReplayPacketForPacket) {
    const Bytes capture = SteeringWheel();
    const std::vector<bus::BusItem> loop = Items(capture);
    ASSERT_EQ(loop.size(), 16u) << "fifteen packets and a run of noise";
    SetFlags(kBothWays);
    const Bytes mine = bus::MakePacket(0x3B, 0xFF, {0x01});
    const int packets = 1 + 2 * 15;
    const QString save = dir.filePath("bus.cap");
    RunningTool monitor({"monitor", port, "--send", "GT LOC 01", "--save", save, "--count",
                         QString::number(packets)});
    // Nothing but this packet is on the bus until it has come back.
    ASSERT_TRUE(monitor.WaitForLines(1)) << monitor.Err().toStdString();
    EXPECT_EQ(Untimed(monitor.OutLines().at(0)),
              QStringLiteral("GT -> LOC  01  запрос состояния устройства"));
    EXPECT_EQ(sim.BusSent(), std::vector<Bytes>{mine}) << "the device took it for the bus";

    sim.Update([&](SimBehaviour& b) { b.busCapture = capture; });
    ASSERT_EQ(monitor.Finish(), 0) << monitor.Err().toStdString();
    QStringList expected = {LineOf({bus::BusItem::Packet, mine})};
    for (size_t i = 0, seen = 1; seen < size_t(packets); ++i) {
        const bus::BusItem& item = loop[i % loop.size()];
        expected << LineOf(item);
        seen += item.kind == bus::BusItem::Packet;
    }
    const QStringList live = monitor.OutLines();
    EXPECT_EQ(Untimed(live), expected);
    EXPECT_TRUE(monitor.Err().contains(QStringLiteral("tavrel: отправлено: 3B 03 FF 01 C6")))
        << monitor.Err().toStdString();

    const QByteArray saved = ReadFile(save);
    EXPECT_TRUE(saved.startsWith(Raw(mine) + Raw(capture) + Raw(capture)))
        << saved.toHex(' ').toStdString();
    const CliResult from = RunCli({"monitor", "--from", save, "--count", QString::number(packets)});
    EXPECT_EQ(from.code, 0) << from.err.toStdString();
    EXPECT_EQ(Untimed(Lines(from.out)), expected);
}

// Ctrl+C ends the monitor with status 0, a device that vanishes with 1; either
// way the capture holds every byte read, which decodes to every line shown.
TEST(CliBusEnd, CtrlCAndAVanishedDeviceLeaveACompleteCapture) {
    const Bytes capture = SteeringWheel();
    for (const bool vanish : {false, true}) {
        SCOPED_TRACE(vanish ? "vanished" : "Ctrl+C");
        QTemporaryDir dir;
        DeviceSim sim;
        ASSERT_TRUE(StartPlayingBus(sim, capture));
        const QString save = dir.filePath("bus.cap");
        RunningTool monitor({"monitor", QString::fromStdString(sim.PortPath()), "--save", save});
        ASSERT_TRUE(monitor.WaitForLines(40)) << monitor.Err().toStdString();
        if (vanish)
            sim.VanishNow();
        else
            monitor.Interrupt();
        const int code = monitor.Finish();
        EXPECT_EQ(code, vanish ? 1 : 0) << monitor.Err().toStdString();
        EXPECT_EQ(monitor.Err().contains(QStringLiteral("устройство пропало")), vanish)
            << monitor.Err().toStdString();
        const QByteArray saved = ReadFile(save);
        EXPECT_TRUE(monitor.Err().contains(QStringLiteral("сохранено: ") + save + " (" +
                                           QString::number(saved.size()) +
                                           QStringLiteral(" байт)")))
            << monitor.Err().toStdString();
        EXPECT_TRUE(BusPlayer::PieceOfTheLoop(BytesOf(saved), capture))
            << "nothing lost or changed";
        const CliResult from = RunCli({"monitor", "--from", save});
        ASSERT_EQ(from.code, 0) << from.err.toStdString();
        EXPECT_GE(monitor.OutLines().size(), 40);
        EXPECT_EQ(Untimed(Lines(from.out)), Untimed(monitor.OutLines()));
    }
}

// A reader that goes away (`| head`) ends the monitor quietly, status 0 and
// the capture kept, rather than a signal killing it.
TEST_F(CliBus, AReaderThatGoesAwayEndsTheMonitorWithItsCaptureKept) {
    SetFlags(FLAG_IBUS_TO_CDC);
    sim.Update([](SimBehaviour& b) { b.busCapture = SteeringWheel(); });
    const QString save = dir.filePath("bus.cap");
    const QString script = QStringLiteral("\"$0\" monitor \"$1\" --save \"$2\" | head -n 3; "
                                          "echo \"status ${PIPESTATUS[0]}\" >&2");
    const CliResult r = RunCli({}, [&](QProcess& p) {
        p.setProgram(QStringLiteral("bash"));
        p.setArguments({"-c", script, QStringLiteral(TAVREL_EXE), port, save});
    });
    EXPECT_EQ(Lines(r.out).size(), 3);
    EXPECT_EQ(r.err, QStringLiteral("tavrel: сохранено: ") + save + " (" +
                         QString::number(ReadFile(save).size()) +
                         QStringLiteral(" байт)\nstatus 0\n"));
    EXPECT_TRUE(BusPlayer::PieceOfTheLoop(BytesOf(ReadFile(save)), SteeringWheel()));
}

TEST_F(CliBus, SendPutsThePacketOnTheBus) {
    SetFlags(FLAG_CDC_TO_IBUS);
    const Bytes volumeUp = {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F};
    const CliResult r =
        RunCli({"send", port, "MFL", "RAD", "32", "11", "--repeat", "3", "--interval", "0"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString("sent 50 04 68 32 11 1F\n").repeated(3));
    const CliResult raw = RunCli({"send", port, "--raw", "50", "03", "C8", "01", "9A"});
    ASSERT_EQ(raw.code, 0) << raw.err.toStdString();
    EXPECT_EQ(raw.out, "sent 50 03 C8 01 9A\n");
    ASSERT_TRUE(sim.WaitForBusSent(4, 5000));
    EXPECT_EQ(sim.BusSent(),
              (std::vector<Bytes>{volumeUp, volumeUp, volumeUp, {0x50, 0x03, 0xC8, 0x01, 0x9A}}));
}

// A wrong command line is refused with its reason on one line and where to
// read more on another, status 2, and nothing reaches the device.
TEST_F(CliBus, BadInputIsRefusedAndNothingIsSent) {
    SetFlags(kBothWays);
    const QString folder = dir.path();
    const QString sixtyThree = QString("AA").repeated(63);
    struct Case {
        QStringList args;
        const char* reason;
    } const cases[] = {
        {{"send", port, "MFL", "RAD", "321"}, "\"321\" has an odd number of hex digits"},
        {{"send", port, "MFL", "RAD", "3G"}, "\"3G\" is not hex bytes"},
        {{"send", port, "--raw", "50", "04", "68", "32", "11", "1E"}, "Wrong checksum 1E"},
        {{"send", port, "--raw", "50", "FF", "68", "32", "11", "1F"}, "The length byte FF"},
        {{"send", port, "MFL", "RAD", sixtyThree}, "at most 62 data bytes"},
        {{"send", port, "MFX", "RAD", "32"}, "No module \"MFX\""},
        {{"send", port, "MFL", "RAD"}, "at least one data byte"},
        {{"send", "MFL", "RAD", "32", "11"}, "send needs PORT first"},
        {{"send"}, "missing PORT PACKET...\n"},
        {{"send", port, "MFL", "RAD", "32", "--repeat", "0"}, "--repeat needs a count"},
        {{"monitor", port, "--count", "0"}, "--count needs a number of packets, 1 or more"},
        {{"monitor", port, "--seconds", "-1"}, "--seconds needs"},
        {{"monitor", port, "--only", "RADIO"}, "no such module \"RADIO\""},
        {{"monitor", port, "--send", "MFL RAD 321"}, "an odd number of hex digits"},
        {{"monitor", port, "--send"}, " --send "},
        {{"monitor", "--from", "x.cap", "--send", "MFL RAD 32"}, "--send needs PORT"},
        {{"monitor"}, "missing PORT or --from CAPTURE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The reasons in English, the window's monitor's wording of them.
        const CliResult r = RunCli(QStringList{"--lang", "en"} + c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.reason))) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith("Try 'tavrel help " + c.args[0] + "'.\n"))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // A packet sent now is the first thing the device receives: bytes sent
    // before it would have come first.
    ASSERT_EQ(RunCli({"send", port, "GT", "LOC", "01"}).code, 0);
    ASSERT_TRUE(sim.WaitForBusSent(1, 5000));
    EXPECT_EQ(sim.Received(), bus::MakePacket(0x3B, 0xFF, {0x01}));
}

// Nothing arrives while the device passes no bus data: after 3 seconds the
// monitor says which switch does it; Ctrl+C then ends it with status 0.
TEST_F(CliBus, SaysWhyWhenNothingArrives) {
    SetFlags(0);
    RunningTool monitor({"monitor", port});
    EXPECT_TRUE(monitor.WaitForError(QStringLiteral("за 3 секунды ничего не пришло")))
        << monitor.Err().toStdString();
    EXPECT_TRUE(monitor.Err().contains("tavrel set FILE ibus2cdc on"));
    monitor.Interrupt();
    EXPECT_EQ(monitor.Finish(), 0) << monitor.Err().toStdString();
    EXPECT_TRUE(monitor.Out().isEmpty());
}

// --save takes a regular file (or a link to one) only: a folder or a device
// is refused before the port is opened or the capture read.
TEST_F(CliBus, SaveRefusesWhatIsNoRegularFile) {
    SetFlags(FLAG_IBUS_TO_CDC);
    sim.Update([](SimBehaviour& b) { b.busCapture = SteeringWheel(); });
    const QString capture = QStringLiteral(STEERING_CAPTURE);
    for (const QString& target : {dir.path(), QStringLiteral("/dev/null")}) {
        const QStringList sources[] = {{port}, {dir.filePath("no-such-port")}, {"--from", capture}};
        for (const QStringList& source : sources) {
            SCOPED_TRACE((target + " " + source.join(' ')).toStdString());
            const CliResult r =
                RunCli(QStringList{"monitor"} + source + QStringList{"--save", target});
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.err.startsWith("tavrel: " + target + ": Это не обычный файл"))
                << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << "nothing decoded";
        }
    }
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

// A capture decoded with --from: in pieces or whole, from a file or from
// standard input, the lines are the same; each item has the bus time of its
// last byte; --count and --seconds end it where they say.
TEST(CliBusFrom, DecodesACaptureWithTheBussTimes) {
    QTemporaryDir dir;
    std::mt19937 random(7);
    Bytes capture;
    // About 200 kB: several of the pieces the tool reads at a time.
    while (capture.size() < 200000) {
        const Bytes packet = bus::MakePacket(uint8_t(random()), uint8_t(random()),
                                             Bytes(1 + random() % 20, uint8_t(random())));
        capture.insert(capture.end(), packet.begin(), packet.end());
        if (random() % 10 == 0)
            capture.push_back(0x00); // a stray byte
    }
    const QString file = dir.filePath("big.cap");
    WriteFile(file, Raw(capture));
    const CliResult whole = RunCli({"monitor", "--from", file});
    ASSERT_EQ(whole.code, 0) << whole.err.toStdString();
    const CliResult piped =
        RunCli({"monitor", "--from", "-"}, [&](QProcess& p) { p.setStandardInputFile(file); });
    ASSERT_EQ(piped.code, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.out, whole.out);

    const std::vector<bus::BusItem> items = Items(capture);
    const QStringList lines = Lines(whole.out);
    ASSERT_EQ(lines.size(), qsizetype(items.size()));
    size_t end = 0;
    int withinOneSecond = 0;
    bus::MessageTable messages;
    for (size_t i = 0; i < items.size(); ++i) {
        end += items[i].bytes.size();
        const double seconds = bus::BusSeconds(static_cast<long long>(end));
        withinOneSecond += seconds <= 1.0;
        ASSERT_EQ(lines[qsizetype(i)].toStdString(),
                  ItemLineText(seconds, items[i], messages.Add(seconds, items[i])))
            << i;
    }

    const CliResult second = RunCli({"monitor", "--from", file, "--seconds", "1"});
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(Lines(second.out), lines.mid(0, withinOneSecond));
    const CliResult five = RunCli({"monitor", "--from", "-", "--count", "5", "--json"},
                                  [&](QProcess& p) { p.setStandardInputFile(file); });
    EXPECT_EQ(five.code, 0);
    EXPECT_EQ(Lines(five.out).size() - Lines(five.out).filter("\"noise\"").size(), 5);
}

// The times are the bus's own: 9,600 bytes take exactly 11 seconds, however
// long the capture.
TEST(CliBusFrom, TimesDoNotDriftOverALongCapture) {
    QTemporaryDir dir;
    Bytes capture;
    for (int i = 0; i < 9600 / 5; ++i) {
        const Bytes packet = bus::MakePacket(0x80, 0xBF, {uint8_t(i)});
        capture.insert(capture.end(), packet.begin(), packet.end());
    }
    ASSERT_EQ(capture.size(), 9600u);
    const QString file = dir.filePath("exact.cap");
    WriteFile(file, Raw(capture));
    const CliResult r = RunCli({"monitor", "--from", file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out).last().startsWith("11.000 ")) << Lines(r.out).last().toStdString();
}

// Ctrl+C and a polite termination end every monitor alike: on a port or on a
// capture from standard input, the lines of what came are shown, the capture
// holds every byte that came, and the status is 0.
TEST(CliBusEnd, CtrlCAndTerminationKeepTheCaptureOfEveryMonitor) {
    const Bytes capture = SteeringWheel();
    for (const int signal : {SIGINT, SIGTERM}) {
        for (const bool fromInput : {true, false}) {
            SCOPED_TRACE(std::string(signal == SIGINT ? "Ctrl+C" : "SIGTERM") +
                         (fromInput ? ", --from -" : ", a port"));
            QTemporaryDir dir;
            DeviceSim sim;
            const QString save = dir.filePath("bus.cap");
            QStringList args = {"monitor", "--from", "-", "--save", save};
            if (!fromInput) {
                ASSERT_TRUE(StartPlayingBus(sim, capture));
                args = {"monitor", QString::fromStdString(sim.PortPath()), "--save", save};
            }
            RunningTool monitor(args);
            if (fromInput) {
                // The input stays open: the monitor waits for more.
                monitor.Process().write(Raw(capture));
                ASSERT_TRUE(monitor.Process().waitForBytesWritten(5000));
            }
            ASSERT_TRUE(monitor.WaitForLines(15)) << monitor.Err().toStdString();
            ::kill(pid_t(monitor.Process().processId()), signal);
            ASSERT_EQ(monitor.Finish(), 0) << monitor.Err().toStdString();
            const QByteArray saved = ReadFile(save);
            EXPECT_TRUE(monitor.Err().contains(QStringLiteral("сохранено: ") + save + " (" +
                                               QString::number(saved.size()) +
                                               QStringLiteral(" байт)")))
                << monitor.Err().toStdString();
            if (fromInput)
                EXPECT_EQ(saved, Raw(capture));
            else
                EXPECT_TRUE(BusPlayer::PieceOfTheLoop(BytesOf(saved), capture));
            const CliResult from = RunCli({"monitor", "--from", save});
            EXPECT_EQ(Untimed(Lines(from.out)), Untimed(monitor.OutLines()));
            EXPECT_EQ(
                QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList{"bus.cap"})
                << "no temporary file left";
        }
    }
}

// A disk that takes no more (here: the size limit of the process's files)
// ends the monitor as soon as a write fails, with status 1, the reason, and
// what was written before kept under the capture's name.
TEST(CliBusEnd, AFullDiskStopsTheMonitorAtOnceAndKeepsWhatWasWritten) {
    const Bytes capture = SteeringWheel();
    for (const bool fromInput : {true, false}) {
        SCOPED_TRACE(fromInput ? "--from -" : "a port");
        QTemporaryDir dir;
        DeviceSim sim;
        const QString save = dir.filePath("bus.cap");
        // 1 MB through a pipe: far more than the 1 KiB the files may have.
        Bytes big;
        while (big.size() < 1000000)
            big.insert(big.end(), capture.begin(), capture.end());
        const QString input = dir.filePath("big.cap");
        WriteFile(input, Raw(big));
        QString source = "--from - < \"$2\"";
        if (!fromInput) {
            ASSERT_TRUE(StartPlayingBus(sim, capture));
            source = "\"$3\"";
        }
        const QString script = "ulimit -f 1; exec \"$0\" monitor " + source + " --save \"$1\"";
        const CliResult r = RunCli({}, [&](QProcess& p) {
            p.setProgram(QStringLiteral("bash"));
            p.setArguments({"-c", script, QStringLiteral(TAVREL_EXE), save, input,
                            QString::fromStdString(sim.PortPath())});
        });
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("tavrel: " + save +
                                   QStringLiteral(": Файл слишком велик; монитор останавливается")))
            << r.err.toStdString();
        EXPECT_TRUE(
            r.err.contains(QStringLiteral("сохранено: ") + save + QStringLiteral(" (1024 байт)")))
            << r.err.toStdString();
        const QByteArray saved = ReadFile(save);
        ASSERT_EQ(saved.size(), 1024);
        if (fromInput) {
            EXPECT_EQ(saved, Raw(big).left(1024));
            // It stopped at the piece the disk refused, not at the end.
            EXPECT_LT(Lines(r.out).size(), 1000000 / 109 * 16 / 4);
        } else {
            EXPECT_TRUE(BusPlayer::PieceOfTheLoop(BytesOf(saved), capture));
        }
    }
}

} // namespace
