// The simulated device itself: its answers, its stored configuration and
// the program that runs it.
#include "DeviceSim.h"
#include "ConfigImage.h"
#include "LinkTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Talks to the device through the bare terminal, with no unit in between.
class RawLine {
  public:
    // Raw mode is needed because the requests carry bytes such as 0x00, 0x13 and 0xFF: a terminal
    // in its usual mode would act on some of them, echo input and hold it back until a line end.
    // O_NOCTTY keeps the device from becoming the test's controlling terminal. When the open
    // fails, fd_ stays -1 and ok() tells.
    explicit RawLine(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        struct termios tio;
        if (fd_ >= 0 && ::tcgetattr(fd_, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~RawLine() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // The assertion also fails on a partial write. It leaves only this method, so the test itself
    // goes on to its next line.
    void Send(const Bytes& bytes) {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Gathers bytes until `count` are there, the time is up or the terminal reports an end or
    // error, and returns what came by then. Silence therefore shows as an empty or short result,
    // not as a failure. The time counts from the call, so bytes that trickle in do not extend it.
    Bytes Receive(size_t count, int timeoutMs) {
        Bytes bytes;
        Stopwatch watch;
        while (bytes.size() < count && watch.Ms() < timeoutMs) {
            struct pollfd pfd = {fd_, POLLIN, 0};
            if (::poll(&pfd, 1, static_cast<int>(timeoutMs - watch.Ms())) <= 0)
                break;
            uint8_t chunk[256];
            // Never takes more than is still asked for: what lies beyond `count` stays in the
            // terminal for the next Receive. The tests that read a reply first and its extra bytes
            // after it depend on this.
            const ssize_t n = ::read(fd_, chunk, std::min(sizeof chunk, count - bytes.size()));
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

  private:
    int fd_ = -1;
};

// Builds a whole write request of kImageSize bytes: four header bytes, the configuration, and as
// its last byte the checksum over everything before it. For a bad checksum the lowest bit is
// flipped, so the request is wrong in that one byte only.
Bytes WriteRequest(uint8_t fill, bool goodChecksum) {
    Bytes request = {0xFF, 0xFF, 0x01, CMD_WRITE_CONFIG};
    // Only the added bytes get `fill`; the four header bytes stay as they are.
    request.resize(kImageSize - 1, fill);
    request[4] = 0x00; // flags: no bus data
    request.push_back(XorChecksum(request.data(), kImageSize - 1) ^ (goodChecksum ? 0 : 0x01));
    return request;
}

// A read request is as long as a write request; zeros fill the place of the configuration and no
// checksum is worked out.
Bytes ReadRequest() {
    Bytes request = {0xFF, 0xFF, 0x01, CMD_READ_CONFIG};
    request.resize(kImageSize, 0x00);
    return request;
}

TEST(DeviceSim, WriteWithAWrongChecksumIsRefusedAndNotStored) {
    DeviceSim sim;
    ASSERT_TRUE(sim.Start());
    RawLine line(sim.PortPath());
    ASSERT_TRUE(line.ok());
    // Both requests carry the same fill, so the checksum alone decides between the refusal, status
    // 0x01, and the acceptance, status 0x00.
    line.Send(WriteRequest(0x33, false));
    EXPECT_EQ(line.Receive(1, 1000), Bytes{0x01});
    EXPECT_EQ(sim.Config(), SimConfig{});
    line.Send(WriteRequest(0x33, true));
    EXPECT_EQ(line.Receive(1, 1000), Bytes{0x00});
    // Index 1 is looked at because index 0 holds the flags, which WriteRequest sets to zero
    // whatever the fill.
    EXPECT_EQ(sim.Config()[1], 0x33);
}

TEST(DeviceSim, FindsRequestsAfterStrayBytesAndAnswersEach) {
    DeviceSim sim;
    sim.Update([](SimBehaviour& b) { b.version = 9; });
    ASSERT_TRUE(sim.Start());
    RawLine line(sim.PortPath());
    ASSERT_TRUE(line.ok());
    // Four stray bytes come first: 0x13, a false start FF 00, and one FF too many. The request
    // begins at the second of the three FFs in a row, so a search that gives up at the third FF
    // would miss it. The second request follows with no gap.
    line.Send({0x13, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x01, 0x01, 0x00, 0xFF, 0xFF, 0x01, 0x01, 0x00});
    EXPECT_EQ(line.Receive(2, 1000), (Bytes{0x09, 0x09}));
    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], (Bytes{0xFF, 0xFF, 0x01, 0x01, 0x00}));
    // The log of received bytes keeps the strays as well: 4 + 5 + 5 = 14.
    EXPECT_EQ(sim.Received().size(), 14u);
}

// A device that stalls where a read reply's length has been sent, inside a
// longer burst: there a reader finds the line quiet, as after a whole reply.
// The device counts such pauses, so that a test can tell a read around one
// from a read that proves something.
TEST(DeviceSim, CountsAPauseAfterAReadReplysLengthInsideABurst) {
    DeviceSim sim;
    // The two extra bytes make the burst longer than the reply, so the 500 ms pause falls inside
    // it.
    sim.Update([](SimBehaviour& b) {
        b.extra = {0x55, 0xAA};
        b.pauseAtReplysLengthMs = 500;
    });
    ASSERT_TRUE(sim.Start());
    RawLine line(sim.PortPath());
    ASSERT_TRUE(line.ok());
    line.Send(ReadRequest());
    EXPECT_EQ(line.Receive(kSimConfigSize, 1000).size(), size_t(kSimConfigSize));
    // The 100 ms wait lies well within the 500 ms pause; the next read then waits long enough to
    // see the burst's end.
    EXPECT_TRUE(line.Receive(1, 100).empty()) << "the line is quiet after a reply's length";
    EXPECT_EQ(line.Receive(2, 1000), (Bytes{0x55, 0xAA}));
    EXPECT_EQ(sim.PausesAtAReplysLength(), 1);

    // A reply of just that length ends its burst there: the quiet after it
    // is no pause.
    sim.Update([](SimBehaviour& b) {
        b.extra.clear();
        b.pauseAtReplysLengthMs = 500;
    });
    line.Send(ReadRequest());
    // One byte more than the reply is asked for, so that anything sent after it would show up in
    // the size.
    EXPECT_EQ(line.Receive(kSimConfigSize + 1, 300).size(), size_t(kSimConfigSize));
    // The count runs on over the simulator's life, so 1 here means that nothing was added.
    EXPECT_EQ(sim.PausesAtAReplysLength(), 1);
}

// What a device with random bus packets sends for a few read requests.
Bytes RandomBusAnswers(int seed) {
    DeviceSim sim;
    SimConfig config{};
    config[0] = FLAG_IBUS_TO_CDC;
    config[1] = 0x77;
    sim.SetConfig(config);
    sim.Update([&](SimBehaviour& b) {
        b.randomBusSeed = seed;
        b.busInsideReplies = true;
        b.busIntervalMs = 0; // none while idle: only around and inside replies
    });
    // An empty result does not pass unseen: the caller expects more than eight replies' worth of
    // bytes.
    if (!sim.Start())
        return {};
    RawLine line(sim.PortPath());
    Bytes all;
    for (int i = 0; i < 8; ++i) {
        line.Send(ReadRequest());
        // Leaves room for 12 bytes of packets beside the reply. Usually fewer come, and the read
        // then ends after 150 ms; any beyond that are picked up in the next round.
        const Bytes got = line.Receive(kSimConfigSize + 12, 150);
        all.insert(all.end(), got.begin(), got.end());
    }
    return all;
}

TEST(DeviceSim, RandomBusPacketsFollowTheirSeed) {
    const Bytes first = RandomBusAnswers(11);
    const Bytes again = RandomBusAnswers(11);
    const Bytes other = RandomBusAnswers(12);
    EXPECT_EQ(first, again) << "the same seed, the same bytes";
    EXPECT_NE(first, other);
    // Some replies carry packets: more than eight bare replies came.
    EXPECT_GT(first.size(), size_t(8 * kSimConfigSize));
    // Packets are six bytes long, so they leave the remainder alone. With replies of 151 bytes, 8
    // * 151 = 1208 leaves 2, and so must the total; a packet cut short would change it.
    EXPECT_EQ(first.size() % 6, size_t(8 * kSimConfigSize) % 6) << "whole packets only";
}

TEST(DeviceSim, ForgetfulDeviceAcknowledgesWritesItDoesNotKeep) {
    DeviceSim sim;
    sim.Update([](SimBehaviour& b) { b.forgetWrites = true; });
    ASSERT_TRUE(sim.Start());
    RawLine line(sim.PortPath());
    ASSERT_TRUE(line.ok());
    line.Send(WriteRequest(0x33, true));
    // The status is the same as for a write that was kept; only the configuration itself shows the
    // difference.
    EXPECT_EQ(line.Receive(1, 1000), Bytes{0x00});
    EXPECT_EQ(sim.Config(), SimConfig{});
}

TEST(DeviceSim, StartsFromZerosAndKeepsItsConfigurationInTheStateFile) {
    QTemporaryDir dir;
    const std::string state = dir.filePath("state.bin").toStdString();
    {
        DeviceSim sim;
        sim.SetStateFile(state);
        ASSERT_TRUE(sim.Start());
        RawLine line(sim.PortPath());
        line.Send(ReadRequest());
        EXPECT_EQ(line.Receive(151, 1000), Bytes(151, 0x00));
        line.Send(WriteRequest(0x5C, true));
        EXPECT_EQ(line.Receive(1, 1000), Bytes{0x00});
    }
    {
        // The first simulator is gone by now, so the state file is all that this one can know the
        // configuration from.
        DeviceSim sim;
        sim.SetStateFile(state);
        ASSERT_TRUE(sim.Start());
        RawLine line(sim.PortPath());
        line.Send(ReadRequest());
        const Bytes expected = WriteRequest(0x5C, true);
        // The four header bytes are skipped. The checksum is part of what is stored and read back,
        // as its last byte.
        EXPECT_EQ(line.Receive(151, 1000), Bytes(expected.begin() + 4, expected.end()));
    }
}

TEST(DeviceSim, StateFileMayBeAConfigurationFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("start.tvr");
    // The file holds a complete write request, header included; the simulator must drop the first
    // four bytes and keep the rest.
    Bytes file = WriteRequest(0x21, true);
    {
        // The inner block closes the file, which writes out its buffer before the simulator reads
        // it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
    }
    DeviceSim sim;
    sim.SetStateFile(path.toStdString());
    ASSERT_TRUE(sim.Start());
    const SimConfig config = sim.Config();
    EXPECT_EQ(Bytes(config.begin(), config.end()), Bytes(file.begin() + 4, file.end()));
}

TEST(DeviceSim, RefusesAStateFileThatHoldsSomethingElse) {
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a configuration");
    }
    DeviceSim sim;
    sim.SetStateFile(path.toStdString());
    std::string error;
    // Naming the file is not yet a check: it is Start that reads it, refuses and gives the reason.
    EXPECT_FALSE(sim.Start(&error));
    EXPECT_FALSE(error.empty());
}

// --- The program -----------------------------------------------------------------

QString FirstLine(QProcess& process) {
    // Takes the next unread line, so a second call returns the program's second line. Output may
    // arrive in pieces, hence the loop until a whole line is there; after about 5 seconds without
    // one the result is empty or incomplete.
    Stopwatch watch;
    while (!process.canReadLine() && watch.Ms() < 5000)
        process.waitForReadyRead(100);
    return QString::fromUtf8(process.readLine()).trimmed();
}

TEST(DevsimProgram, PrintsItsPathAndAnswersThroughTheLink) {
    QTemporaryDir dir;
    const QString link = dir.filePath("tavrel");
    QProcess sim;
    sim.start(QStringLiteral(DEVSIM_EXE),
              {"--link", link, "--version", "0x2A", "--state", dir.filePath("state")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    const QString path = FirstLine(sim);
    ASSERT_TRUE(path.startsWith("/dev/")) << path.toStdString();
    EXPECT_EQ(QFile::symLinkTarget(link), path);

    // Here the port unit opens the device through the link, so the link, the terminal and the unit
    // are tried together.
    HANDLE port = OpenAt(link);
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
    const uint8_t identify[] = {0xFF, 0xFF, 0x01, 0x01, 0x00};
    WriteBuffer(port, identify, 5);
    uint8_t version = 0;
    EXPECT_EQ(ReadBuffer(port, &version, 1), 1);
    EXPECT_EQ(version, 0x2A);
    ClosePort(port);

    ::kill(static_cast<pid_t>(sim.processId()), SIGTERM);
    ASSERT_TRUE(sim.waitForFinished(5000));
    // A process killed by the signal would count as crashed. A normal exit with code 0 shows that
    // the program caught SIGTERM and ended by itself, which lets it remove the link.
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(link)) << "the link goes with the device";
}

TEST(DevsimProgram, ComesBackOnANewTerminalAfterVanishing) {
    QTemporaryDir dir;
    const QString link = dir.filePath("tavrel");
    QProcess sim;
    sim.start(QStringLiteral(DEVSIM_EXE),
              {"--link", link, "--vanish-after", "0", "--reappear-after", "100"});
    ASSERT_TRUE(sim.waitForStarted(5000));
    // The first path must be taken off the output, or the later call would return it in place of
    // the second.
    const QString first = FirstLine(sim);
    {
        // This line is closed at the end of the block, so the old terminal is not held open while
        // the device comes back.
        RawLine line(link.toStdString());
        line.Send({0xFF, 0xFF, 0x01, 0x01, 0x00});
        EXPECT_TRUE(line.Receive(1, 300).empty());
    }
    const QString second = FirstLine(sim);
    EXPECT_TRUE(second.startsWith("/dev/")) << second.toStdString();
    EXPECT_EQ(QFile::symLinkTarget(link), second);
    // The same link name is opened again and now leads to the new terminal, where the same request
    // is answered.
    RawLine line(link.toStdString());
    ASSERT_TRUE(line.ok());
    line.Send({0xFF, 0xFF, 0x01, 0x01, 0x00});
    EXPECT_EQ(line.Receive(1, 1000), Bytes{0x01});
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(5000));
}

TEST(DevsimProgram, HelpAndBadOptions) {
    QProcess help;
    help.start(QStringLiteral(DEVSIM_EXE), {"--help"});
    ASSERT_TRUE(help.waitForFinished(5000));
    EXPECT_EQ(help.exitCode(), 0);
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    for (const char* option :
         {"--link", "--state", "--version", "--silent", "--short", "--extra", "--delay",
          "--write-status", "--bus-interval", "--random-bus", "--bus-inside-replies",
          "--forget-writes", "--vanish-after", "--reappear-after", "--pace"})
        EXPECT_TRUE(text.contains(QLatin1String(option))) << option;

    QProcess bad;
    // 300 does not fit in the single byte that carries the version, whose largest value is 255.
    bad.start(QStringLiteral(DEVSIM_EXE), {"--version", "300"});
    ASSERT_TRUE(bad.waitForFinished(5000));
    EXPECT_EQ(bad.exitCode(), 2);
}

} // namespace
