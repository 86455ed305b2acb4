// The monitor a message at a time: `--summary` over a capture made for it,
// from a file and from a pipe, exact in the bus's own time; `--by-message`
// refreshed on a pipe and redrawn on a terminal, the changed bytes in bold;
// the table as JSON; the deltas of the packet lines; and the table at the
// end of a port monitor ended by --count or Ctrl+C. In English, as a user
// who chose it reads it.
#include "BusFrame.h"
#include "CliRun.h"
#include "DeviceSim.h"
#include "PlayedBus.h"
#include "RunningTool.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

QByteArray Raw(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// A capture made for the view: the ignition status 1,000 times, its second
// byte changed in the last; the volume button 1,000 times; the telephone's
// question once, halfway; a run of noise now and then. Where each packet of a
// message ends, in bytes, is noted.
struct Made {
    Bytes bytes;
    std::map<std::string, std::vector<long long>> ends;
    long long noiseRuns = 0;

    void Add(const std::string& name, const Bytes& packet) {
        bytes.insert(bytes.end(), packet.begin(), packet.end());
        ends[name].push_back(static_cast<long long>(bytes.size()));
    }
    // The mean interval of a message in milliseconds, from where its
    // packets end.
    double MeanMs(const std::string& name) const {
        const std::vector<long long>& e = ends.at(name);
        return bus::BusSeconds(e.back() - e.front()) * 1000 / double(e.size() - 1);
    }
};

Made MakeCapture() {
    Made made;
    for (int k = 0; k < 1000; ++k) {
        made.Add("ignition", bus::MakePacket(0x80, 0xBF, {0x11, uint8_t(k == 999 ? 0x05 : 0x03)}));
        made.Add("volume", bus::MakePacket(0x50, 0x68, {0x32, 0x11}));
        if (k == 500)
            made.Add("phone", bus::MakePacket(0x50, 0xC8, {0x01}));
        if (k % 100 == 7) {
            made.bytes.insert(made.bytes.end(), {0x00, 0x00});
            ++made.noiseRuns;
        }
    }
    return made;
}

QString Fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// The row of a table that starts with a message's sender, receiver and type.
QString RowOf(const QString& table, const QString& start) {
    for (const QString& line : Lines(table))
        if (line.startsWith(start))
            return line;
    return {};
}

class CliMessages : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    Made made = MakeCapture();
    QString file;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("made.cap");
        WriteFile(file, Raw(made.bytes));
    }
    CliResult FromPipe(const QStringList& options) {
        return RunCli(QStringList{"--lang", "en", "monitor", "--from", "-"} + options,
                      [&](QProcess& p) { p.setStandardInputFile(file); });
    }
};

// Every message with its exact count, mean interval and latest data, from a
// file and from a pipe alike; the mean counts the bus's own time (11/9600 s a
// byte), which a rounded byte time would miss by 0.07 %.
TEST_F(CliMessages, SummaryGivesEveryMessageExactly) {
    const CliResult r = RunCli({"--lang", "en", "monitor", "--from", file, "--summary"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(FromPipe({"--summary"}).out, r.out);
    const QStringList lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5) << r.out.toStdString() << "a heading, three messages, the noise";
    EXPECT_TRUE(lines[0].startsWith("FROM  TO    TYPE    COUNT   MEAN ms"));

    const QString ignition = RowOf(r.out, "IKE   GLO   11 ");
    EXPECT_TRUE(ignition.contains(" 1000  " + Fixed(made.MeanMs("ignition"), 1).rightJustified(8)))
        << ignition.toStdString();
    EXPECT_TRUE(ignition.contains("  11 05  ignition status")) << ignition.toStdString();
    const QString volume = RowOf(r.out, "MFL   RAD   32 ");
    EXPECT_TRUE(volume.contains(" 1000  ")) << volume.toStdString();
    EXPECT_TRUE(volume.contains("  32 11  volume +")) << volume.toStdString();
    const QString phone = RowOf(r.out, "MFL   TEL   01 ");
    EXPECT_TRUE(phone.contains("      1         -         -  "))
        << "seen once: " << phone.toStdString();
    const QString noise = RowOf(r.out, "noise ");
    EXPECT_TRUE(noise.contains(QString(" %1 ").arg(made.noiseRuns))) << noise.toStdString();
    EXPECT_TRUE(
        noise.endsWith(QString("%1 bytes, runs: %2").arg(2 * made.noiseRuns).arg(made.noiseRuns)))
        << noise.toStdString();

    // JSON: a row an object, with the mean to the microsecond.
    const CliResult json = FromPipe({"--summary", "--json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    std::map<int, QJsonObject> rows;
    for (const QString& line : Lines(json.out)) {
        const QJsonObject row = QJsonDocument::fromJson(line.toUtf8()).object();
        ASSERT_FALSE(row.isEmpty()) << line.toStdString();
        rows[row.value("noise").toBool() ? -1 : row.value("type").toInt()] = row;
    }
    ASSERT_EQ(rows.size(), 4u);
    const QJsonObject& i = rows[0x11];
    EXPECT_EQ(i.value("count").toInt(), 1000);
    EXPECT_EQ(Fixed(i.value("mean_ms").toDouble(), 3), Fixed(made.MeanMs("ignition"), 3));
    EXPECT_EQ(Fixed(i.value("last_seen").toDouble(), 3),
              Fixed(bus::BusSeconds(made.ends["ignition"].back()), 3));
    EXPECT_EQ(i.value("data").toString(), "1105");
    EXPECT_EQ(i.value("previous").toString(), "1103");
    EXPECT_EQ(i.value("changed").toVariant().toList(), QVariantList{1});
    EXPECT_EQ(i.value("src_name").toString(), "IKE");
    EXPECT_EQ(Fixed(rows[0x32].value("mean_ms").toDouble(), 3), Fixed(made.MeanMs("volume"), 3));
    EXPECT_TRUE(rows[0x01].value("mean_ms").isNull()) << "seen once";
    EXPECT_EQ(rows[-1].value("count").toInt(), made.noiseRuns);
    EXPECT_EQ(rows[-1].value("bytes").toInt(), 2 * made.noiseRuns);

    // --only keeps the rows of a module; --count ends the table where it says.
    const CliResult only =
        RunCli({"--lang", "en", "monitor", "--from", file, "--summary", "--only", "IKE"});
    EXPECT_EQ(Lines(only.out).size(), 2) << only.out.toStdString();
    const CliResult counted =
        RunCli({"--lang", "en", "monitor", "--from", file, "--summary", "--count", "3"});
    EXPECT_TRUE(RowOf(counted.out, "IKE   GLO   11 ").contains("      2  "))
        << counted.out.toStdString();
    EXPECT_TRUE(RowOf(counted.out, "MFL   RAD   32 ").contains("      1  "))
        << counted.out.toStdString();
}

// The packet lines give the time since the item before and since the one
// before of the same message, in the bus's time; JSON adds them as fields.
TEST_F(CliMessages, PacketLinesGiveTheirDeltas) {
    const CliResult r = RunCli({"--lang", "en", "monitor", "--from", file, "--count", "3"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "0.007 - new  IKE -> GLO  11 03  ignition status");
    EXPECT_EQ(lines[1], "0.014 +0.007 new  MFL -> RAD  32 11  volume +");
    EXPECT_EQ(lines[2], "0.021 +0.007 +0.014  IKE -> GLO  11 03  ignition status");
    const CliResult json = FromPipe({"--count", "3", "--json"});
    const QStringList objects = Lines(json.out);
    ASSERT_EQ(objects.size(), 3);
    const QJsonObject third = QJsonDocument::fromJson(objects[2].toUtf8()).object();
    EXPECT_EQ(third.value("src_name").toString(), "IKE") << "the fields there were stay";
    EXPECT_EQ(Fixed(third.value("since_previous").toDouble(), 3), "0.007");
    EXPECT_EQ(Fixed(third.value("since_same").toDouble(), 3), "0.014");
    EXPECT_TRUE(QJsonDocument::fromJson(objects[0].toUtf8()).object().value("since_same").isNull());
}

// --by-message on a pipe: plain tables, one a second while the input stays
// open and the last at its end, a blank line between them; no control
// sequences.
TEST_F(CliMessages, ByMessageOnAPipeGivesPlainTables) {
    RunningTool monitor({"--lang", "en", "monitor", "--from", "-", "--by-message"});
    monitor.Process().write(Raw(made.bytes));
    ASSERT_TRUE(monitor.Process().waitForBytesWritten(5000));
    // The first table comes while the input is still open.
    ASSERT_TRUE(monitor.WaitForLines(5)) << monitor.Err().toStdString();
    monitor.Process().closeWriteChannel();
    ASSERT_EQ(monitor.Finish(), 0) << monitor.Err().toStdString();
    EXPECT_FALSE(monitor.Out().contains('\x1b'));
    const QStringList tables = monitor.Out().split("\n\n");
    ASSERT_GE(tables.size(), 1);
    const CliResult summary = RunCli({"--lang", "en", "monitor", "--from", file, "--summary"});
    EXPECT_EQ(tables.last(), summary.out) << "the last table is the whole capture's";
}

// On a terminal the table is drawn in place, as `top` draws, the changed
// bytes in bold, with a status line.
TEST_F(CliMessages, ByMessageOnATerminalRedrawsWithTheChangedBytesInBold) {
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0) << std::strerror(errno);
    RunningTool monitor(
        {"--lang", "en", "monitor", "--from", file, "--by-message"},
        [&](QProcess& p) { p.setStandardOutputFile(QString::fromLocal8Bit(name)); });
    const int code = monitor.Finish();
    ::close(slave);
    QByteArray screen;
    char buffer[4096];
    for (;;) {
        pollfd in{master, POLLIN, 0};
        if (::poll(&in, 1, 200) <= 0)
            break;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        screen.append(buffer, n);
    }
    ::close(master);
    ASSERT_EQ(code, 0) << monitor.Err().toStdString();
    EXPECT_TRUE(screen.startsWith("\x1b[H\x1b[J")) << screen.left(40).toStdString();
    EXPECT_TRUE(screen.contains("11 \x1b[1m05\x1b[0m")) << "the changed byte in bold";
    EXPECT_TRUE(screen.contains("32 11")) << "the same byte plain";
    EXPECT_TRUE(screen.contains(" packets  4 messages")) << screen.toStdString();
}

// On a port: the table at the end, after --count and after Ctrl+C, counts
// what came; the saved capture gives the same counts and data.
TEST(CliMessagesPort, TheTableAtTheEndOfAPortMonitor) {
    const Bytes capture = [] {
        Bytes b;
        for (int k = 0; k < 4; ++k)
            for (const Bytes& p : {bus::MakePacket(0x80, 0xBF, {0x11, uint8_t(k)}),
                                   bus::MakePacket(0x50, 0x68, {0x32, 0x11})})
                b.insert(b.end(), p.begin(), p.end());
        return b;
    }();
    for (const bool interrupt : {false, true}) {
        SCOPED_TRACE(interrupt ? "Ctrl+C" : "--count");
        QTemporaryDir dir;
        DeviceSim sim;
        ASSERT_TRUE(StartPlayingBus(sim, capture));
        const QString save = dir.filePath("bus.cap");
        const QString port = QString::fromStdString(sim.PortPath());
        RunningTool monitor(
            interrupt ? QStringList{"--lang", "en", "monitor", port, "--by-message", "--save", save}
                      : QStringList{"--lang", "en", "monitor", port, "--summary", "--count", "10",
                                    "--save", save});
        if (interrupt) {
            // A table a second: the first says the monitor is well under way.
            ASSERT_TRUE(monitor.WaitForLines(3)) << monitor.Err().toStdString();
            monitor.Interrupt();
        }
        ASSERT_EQ(monitor.Finish(), 0) << monitor.Err().toStdString();
        const QString last = monitor.Out().split("\n\n").last();
        // A count ends the table where the capture goes on to the end of its
        // last batch.
        const CliResult from =
            RunCli(QStringList{"--lang", "en", "monitor", "--from", save, "--summary"} +
                   (interrupt ? QStringList{} : QStringList{"--count", "10"}));
        ASSERT_EQ(from.code, 0) << from.err.toStdString();
        // The same rows, counts and data; only the times are the port's.
        auto untimed = [](const QString& table) {
            QStringList rows;
            for (const QString& line : Lines(table))
                rows << line.left(25) + line.mid(58);
            return rows;
        };
        EXPECT_EQ(untimed(last), untimed(from.out)) << last.toStdString();
        if (!interrupt) {
            long long packets = 0;
            for (const QString& line : Lines(last).mid(1))
                packets += line.mid(18, 7).trimmed().toLongLong();
            EXPECT_EQ(packets, 10) << last.toStdString();
        }
    }
}

} // namespace
