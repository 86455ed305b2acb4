// The serial port unit on real pseudo-terminals.
#include "LinkTestSupport.h"
#include "PortDiscovery.h"
#include "PosixText.h"
#include "SystemText.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "UComPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kNotSerial = QStringLiteral("не является последовательным портом");

TEST(Settings, Defaults) {
    PortSettings = TPortSettings{};
    SetDefaultSettings();
    EXPECT_EQ(PortSettings.PortName, QStringLiteral("COM1"));
    EXPECT_EQ(PortSettings.BaudIndex, 8);
    EXPECT_EQ(BaudRates[PortSettings.BaudIndex], 19200u);
    EXPECT_EQ(PortSettings.DataBitsIndex, 3);
    EXPECT_EQ(PortSettings.StopBits, 0);
    EXPECT_EQ(PortSettings.Parity, 0);
    EXPECT_FALSE(PortSettings.HwHandshake);
    EXPECT_FALSE(PortSettings.SwHandshake);
    EXPECT_EQ(PortSettings.InQueue, 2048);
    EXPECT_EQ(PortSettings.OutQueue, 2048);
    EXPECT_EQ(PortSettings.ReadTimeout, 500u);
    const uint32_t rates[] = {110,   300,   600,   1200,  2400,  4800,  9600,
                              14400, 19200, 38400, 56000, 57600, 115200};
    for (int i = 0; i < kBaudRateCount; ++i)
        EXPECT_EQ(BaudRates[i], rates[i]);
}

// --- Open failures -----------------------------------------------------------

TEST(OpenPort, NoSuchDeviceGivesTheSystemsReason) {
    HANDLE h = OpenAt(QStringLiteral("/dev/tavrel-no-such-port"));
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    // In the program's language, whatever the system's locale.
    EXPECT_EQ(LastPortError, TrimSystemText(ErrnoText(ENOENT)));
    EXPECT_TRUE(TrimmedAtEnd(LastPortError)) << LastPortError.toStdString();
}

TEST(OpenPort, EmptyNameFails) {
    EXPECT_EQ(OpenAt(QString()), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(TrimmedAtEnd(LastPortError)) << LastPortError.toStdString();
    // The window turns an empty port name into the bare device folder.
    EXPECT_EQ(OpenAt(DevicePath(QString())), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(LastPortError.contains(kNotSerial)) << LastPortError.toStdString();
}

TEST(OpenPort, RegularFileIsRefusedAndLeftUntouched) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("config.tvr");
    const QByteArray content("FF FF 01 not a port\n");
    ASSERT_TRUE(testsupport::WriteFile(path, content));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // Straight and through a symbolic link.
    const QString link = dir.filePath("port-link");
    ASSERT_TRUE(QFile::link(path, link));
    for (const QString& name : {path, link}) {
        EXPECT_EQ(OpenAt(name), INVALID_HANDLE_VALUE) << name.toStdString();
        EXPECT_TRUE(LastPortError.contains(kNotSerial)) << LastPortError.toStdString();
        EXPECT_TRUE(LastPortError.contains(QStringLiteral("обычный файл")));
        EXPECT_TRUE(TrimmedAtEnd(LastPortError));
    }

    EXPECT_EQ(testsupport::ReadFile(path), content);
    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

TEST(OpenPort, DirectoryIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(OpenAt(dir.path()), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(LastPortError.contains(kNotSerial)) << LastPortError.toStdString();
    EXPECT_TRUE(LastPortError.contains(QStringLiteral("каталог")));
}

TEST(OpenPort, DeviceThatIsNotATerminalIsRefused) {
    EXPECT_EQ(OpenAt(QStringLiteral("/dev/null")), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(LastPortError.contains(kNotSerial)) << LastPortError.toStdString();
}

// Merely opening some devices acts (a watchdog arms): a device must be known
// as a terminal before it is opened. The devices get names of their own, so
// that no other program's opens are seen.
TEST(OpenPort, OnlyTerminalsAreOpened) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "making device nodes needs root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray null = QFile::encodeName(dir.filePath("null"));
    ASSERT_EQ(::mknod(null.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, null.constData(), IN_OPEN), 0);
    EXPECT_EQ(OpenAt(QFile::decodeName(null)), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(LastPortError.contains(kNotSerial)) << LastPortError.toStdString();
    alignas(inotify_event) char events[1024];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "the device was opened";
    ::close(watch);
    // Pseudo-terminals, which have no entry among the system's devices, are
    // terminals all the same: every test on a TestPty opens one.
}

TEST(OpenPort, SuccessAfterFailureClearsTheError) {
    TestPty pty;
    ASSERT_TRUE(pty.ok());
    EXPECT_EQ(OpenAt(QStringLiteral("/dev/tavrel-no-such-port")), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(LastPortError.isEmpty());
    HANDLE h = OpenAt(pty.Path());
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
    EXPECT_TRUE(LastPortError.isEmpty());
    ClosePort(h);
}

TEST(OpenPort, AppliesTheLineSettings) {
    TestPty pty;
    ASSERT_TRUE(pty.ok());
    HANDLE h = OpenAt(pty.Path());
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
    struct termios tio;
    ASSERT_EQ(::tcgetattr(pty.TerminalFd(), &tio), 0);
    EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(tio.c_cflag & PARENB);
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF));
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO));
    ClosePort(h);
}

TEST(OpenPort, OpenWaitsBeforeTheFirstRequest) {
    TestPty pty;
    ASSERT_TRUE(pty.ok());
    Stopwatch watch;
    HANDLE h = OpenAt(pty.Path());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_GE(watch.Ms(), 95);
    ClosePort(h);
}

// --- Exclusive use -------------------------------------------------------------

TEST(Exclusive, SecondOpenInThisProgramFailsClearly) {
    TestPty pty;
    ASSERT_TRUE(pty.ok());
    QTemporaryDir dir;
    const QString link = dir.filePath("port");
    ASSERT_TRUE(QFile::link(pty.Path(), link));

    HANDLE first = OpenAt(pty.Path());
    ASSERT_NE(first, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
    for (const QString& name : {pty.Path(), link}) {
        EXPECT_EQ(OpenAt(name), INVALID_HANDLE_VALUE) << name.toStdString();
        EXPECT_EQ(LastPortError, QStringLiteral("Порт уже открыт этой программой"));
    }
    // The first holder is not disturbed.
    WriteByte(first, 0x5A);
    EXPECT_EQ(pty.Receive(1, 1000), std::vector<uint8_t>{0x5A});

    ClosePort(first);
    HANDLE again = OpenAt(link);
    EXPECT_NE(again, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
    ClosePort(again);
}

TEST(Exclusive, AnotherProgramCannotOpenAHeldPort) {
    TestPty pty;
    ASSERT_TRUE(pty.ok());
    HANDLE h = OpenAt(pty.Path());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    std::unique_ptr<QProcess> other(StartHolder({"try", pty.Path()}));
    const QString line = testsupport::NextLine(*other);
    other->waitForFinished(5000);
    EXPECT_TRUE(line.startsWith("FAIL ")) << line.toStdString();
    EXPECT_TRUE(line.contains(QString::number(QCoreApplication::applicationPid())))
        << line.toStdString();

    ClosePort(h);
    // Once closed, the other program gets it.
    std::unique_ptr<QProcess> later(StartHolder({"try", pty.Path()}));
    EXPECT_EQ(testsupport::NextLine(*later), QStringLiteral("OPEN"));
    later->waitForFinished(5000);
}

TEST(Exclusive, PortHeldByAnotherProgramNamesIt) {
    TestPty pty;
    ASSERT_TRUE(pty.ok());
    std::unique_ptr<QProcess> holder(StartHolder({"hold", pty.Path()}));
    ASSERT_EQ(testsupport::NextLine(*holder), QStringLiteral("OPEN"));

    EXPECT_EQ(OpenAt(pty.Path()), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(LastPortError.startsWith(QStringLiteral("Порт занят другой программой")))
        << LastPortError.toStdString();
    EXPECT_TRUE(LastPortError.contains(QString::number(holder->processId())))
        << LastPortError.toStdString();
    EXPECT_TRUE(TrimmedAtEnd(LastPortError));

    holder->closeWriteChannel();
    ASSERT_TRUE(holder->waitForFinished(5000));
    HANDLE h = OpenAt(pty.Path());
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
    ClosePort(h);
}

// The simulated device keeps its terminal open on both sides; a refusal
// names the program that uses the port, not the device behind it, though the
// device came first. (The system keeps the first 15 bytes of a program name.)
TEST(Exclusive, PortOfASimulatedDeviceNamesTheProgramUsingIt) {
    QProcess device;
    device.start(QStringLiteral(DEVSIM_EXE), {"--bus-interval", "0"});
    ASSERT_TRUE(device.waitForStarted(5000));
    const QString path = testsupport::NextLine(device);
    ASSERT_TRUE(path.startsWith("/dev/")) << path.toStdString();
    std::unique_ptr<QProcess> holder(StartHolder({"hold", path}));
    ASSERT_EQ(testsupport::NextLine(*holder), QStringLiteral("OPEN"));

    EXPECT_EQ(OpenAt(path), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(LastPortError.contains(
        QStringLiteral("(link_port_holde, процесс %1)").arg(holder->processId())))
        << LastPortError.toStdString();

    holder->closeWriteChannel();
    ASSERT_TRUE(holder->waitForFinished(5000));
    device.terminate();
    ASSERT_TRUE(device.waitForFinished(5000));
}

TEST(Exclusive, PermissionRefusalNamesTheDevicesGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to try the port as another user";
    TestPty pty;
    ASSERT_TRUE(pty.ok());
    const QByteArray path = QFile::encodeName(pty.Path());
    // Only the owner and the group may use it.
    ASSERT_EQ(::chmod(path.constData(), 0660), 0);
    struct stat st;
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    ASSERT_NE(st.st_gid, 65534u);

    std::unique_ptr<QProcess> other(StartHolder({"try", pty.Path(), "65534"}));
    const QString line = testsupport::NextLine(*other);
    other->waitForFinished(5000);
    if (line == QStringLiteral("NOUSER"))
        GTEST_SKIP() << "cannot switch to another user here";
    const QString systemText = TrimSystemText(ErrnoText(EACCES));
    EXPECT_TRUE(line.startsWith("FAIL " + systemText)) << line.toStdString();
    QString group = QString::number(st.st_gid);
    if (const struct group* g = ::getgrgid(st.st_gid))
        group = QString::fromLocal8Bit(g->gr_name);
    EXPECT_TRUE(line.contains(group)) << line.toStdString();
}

// --- Reading and writing --------------------------------------------------------

class PortIo : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        handle = OpenAt(pty.Path());
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
    }
    void TearDown() override {
        if (handle != INVALID_HANDLE_VALUE)
            ClosePort(handle);
    }
    // The line to a device on the port, begun at its first use.
    DeviceLine& line() {
        if (line_.Port() == INVALID_HANDLE_VALUE)
            line_.Begin(handle);
        return line_;
    }
    TestPty pty;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DeviceLine line_;
};

TEST_F(PortIo, ControlBytesPassUnchangedBothWays) {
    const std::vector<uint8_t> bytes = {0x00, 0x11, 0x13, 0x00, 0x0D, 0x0A, 0x7F, 0xFF, 0x03, 0x04};
    WriteBuffer(handle, bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(pty.Receive(bytes.size(), 1000), bytes);

    for (uint8_t b : {0x00, 0x11, 0x13})
        WriteByte(handle, b);
    EXPECT_EQ(pty.Receive(3, 1000), (std::vector<uint8_t>{0x00, 0x11, 0x13}));

    pty.Send(bytes);
    std::vector<uint8_t> got(bytes.size());
    EXPECT_EQ(ReadBuffer(handle, got.data(), static_cast<int32_t>(got.size())),
              static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(got, bytes);
}

TEST_F(PortIo, WriteOfNothingSendsNothing) {
    const uint8_t byte = 0x42;
    WriteBuffer(handle, &byte, 0);
    WriteBuffer(handle, nullptr, 0);
    EXPECT_TRUE(pty.Receive(1, 100).empty());
}

TEST_F(PortIo, ReadReturnsAsSoonAsTheCountHasArrived) {
    pty.Send({1, 2, 3, 4, 5});
    uint8_t buf[4] = {};
    Stopwatch watch;
    EXPECT_EQ(ReadBuffer(handle, buf, 4), 4);
    EXPECT_LT(watch.Ms(), 400);
    // The fifth byte waits for the next read.
    EXPECT_EQ(ReadBuffer(handle, buf, 1), 1);
    EXPECT_EQ(buf[0], 5);
}

TEST_F(PortIo, ReadOfSilenceEndsAfterTheTimeout) {
    uint8_t buf[1];
    Stopwatch watch;
    EXPECT_EQ(ReadBuffer(handle, buf, 1), 0);
    EXPECT_GE(watch.Ms(), 450);
    EXPECT_LT(watch.Ms(), 1500);
}

TEST_F(PortIo, PartialReplyEndsAfterTheTimeoutWithWhatArrived) {
    pty.Send({0xAA, 0xBB, 0xCC});
    uint8_t buf[10] = {};
    Stopwatch watch;
    EXPECT_EQ(ReadBuffer(handle, buf, 10), 3);
    EXPECT_GE(watch.Ms(), 450);
    EXPECT_LT(watch.Ms(), 1500);
    EXPECT_EQ(buf[0], 0xAA);
    EXPECT_EQ(buf[2], 0xCC);
}

TEST_F(PortIo, TimeoutCountsFromTheCallNotFromTheLastByte) {
    // A byte every 100 ms keeps the pause between bytes short; the read
    // still ends 500 ms after the call.
    std::thread trickle([this] {
        for (int i = 0; i < 12; ++i) {
            pty.Send({static_cast<uint8_t>(i)});
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    uint8_t buf[20] = {};
    Stopwatch watch;
    const int32_t n = ReadBuffer(handle, buf, 20);
    const long long ms = watch.Ms();
    trickle.join();
    EXPECT_GE(n, 2);
    EXPECT_LT(n, 12);
    EXPECT_GE(ms, 450);
    EXPECT_LT(ms, 1000);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(buf[i], i);
}

TEST_F(PortIo, DeviceGoneEndsTheReadAtOnceWithWhatArrived) {
    std::thread unplug([this] {
        pty.Send({0x10, 0x20});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pty.Hangup();
    });
    uint8_t buf[10] = {};
    Stopwatch watch;
    const int32_t n = ReadBuffer(handle, buf, 10);
    const long long ms = watch.Ms();
    unplug.join();
    EXPECT_EQ(n, 2);
    EXPECT_EQ(buf[0], 0x10);
    EXPECT_EQ(buf[1], 0x20);
    EXPECT_LT(ms, 400);
    // Later reads and writes fail at once and quietly.
    watch = Stopwatch();
    EXPECT_FALSE(WriteBuffer(handle, buf, 5));
    EXPECT_EQ(ReadBuffer(handle, buf, 1), 0);
    EXPECT_LT(watch.Ms(), 400);
}

TEST_F(PortIo, WriteThatTheOtherSideNeverTakesIsAbandoned) {
    // Far more than the terminal's queues hold, and nobody reads it.
    const std::vector<uint8_t> flood(1 << 20, 0x55);
    Stopwatch watch;
    EXPECT_FALSE(WriteBuffer(handle, flood.data(), static_cast<int32_t>(flood.size())))
        << "a write whose bytes never left was reported as done";
    EXPECT_GE(watch.Ms(), 2500);
    EXPECT_LT(watch.Ms(), 10000);
    // The port is still usable afterwards.
    while (!pty.Receive(65536, 100).empty()) {
    }
    EXPECT_TRUE(WriteByte(handle, 0x42));
    EXPECT_EQ(pty.Receive(1, 1000), std::vector<uint8_t>{0x42});
}

TEST_F(PortIo, RestDiscardsUnreadInput) {
    pty.Send({1, 2, 3});
    uint8_t buf[1];
    ASSERT_EQ(ReadBuffer(handle, buf, 1), 1); // some bytes taken into the port's buffer
    EXPECT_TRUE(line().BringToRest(4, 500));
    pty.Send({9});
    EXPECT_EQ(ReadBuffer(handle, buf, 1), 1);
    EXPECT_EQ(buf[0], 9);
}

TEST_F(PortIo, RestWaitsForTheEndOfABurst) {
    // Bytes 1 ms apart, as a bus packet passed on byte by byte: the line is
    // at rest only after the last.
    std::atomic<bool> done{false};
    std::thread burst([&] {
        for (uint8_t i = 0; i < 40; ++i) {
            pty.Send({i});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done = true;
    });
    uint8_t buf[1];
    ASSERT_EQ(ReadBuffer(handle, buf, 1), 1); // the burst has begun
    EXPECT_TRUE(line().BringToRest(50, 2000));
    EXPECT_TRUE(done);
    burst.join();
    pty.Send({0x42});
    EXPECT_EQ(ReadBuffer(handle, buf, 1), 1);
    EXPECT_EQ(buf[0], 0x42) << "nothing of the burst is left";
}

TEST_F(PortIo, RestFailsOnALineThatNeverFallsQuiet) {
    std::atomic<bool> stop{false};
    std::thread chatter([&] {
        while (!stop) {
            pty.Send({0x55});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    uint8_t buf[1];
    ASSERT_EQ(ReadBuffer(handle, buf, 1), 1); // the chatter has begun
    // A gap of 100 ms never comes with a byte every millisecond or so.
    Stopwatch watch;
    EXPECT_FALSE(line().BringToRest(100, 400));
    EXPECT_LT(watch.Ms(), 1000);
    stop = true;
    chatter.join();
}

TEST_F(PortIo, RestComesBetweenBusPacketsOnALineThatNeverFallsQuiet) {
    // Whole bus packets back to back, a byte every millisecond or so: the
    // line never falls quiet, and is at rest where a packet ends.
    const std::vector<uint8_t> packet = {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F};
    std::atomic<bool> stop{false};
    std::thread bus([&] {
        while (!stop) {
            for (uint8_t b : packet) {
                pty.Send({b});
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    struct Joiner {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Joiner() {
            stop = true;
            thread.join();
        }
    } joiner{stop, bus};
    uint8_t buf[1];
    ASSERT_EQ(ReadBuffer(handle, buf, 1), 1); // the bus has begun
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(line().BringToRest(100, 400)) << round;
        std::vector<uint8_t> next(packet.size());
        ASSERT_EQ(ReadBuffer(handle, next.data(), static_cast<int32_t>(next.size())),
                  static_cast<int32_t>(next.size()));
        EXPECT_EQ(next, packet) << "what comes after the rest begins a packet, round " << round;
    }
}

TEST_F(PortIo, LineStaysQuietTellsWhetherMoreCameAfterARead) {
    uint8_t buf[2];
    pty.Send({1, 2});
    ASSERT_EQ(ReadBuffer(handle, buf, 2), 2);
    EXPECT_EQ(line().StaysQuiet(4), Quiet::Yes);

    pty.Send({1, 2, 3});
    ASSERT_EQ(ReadBuffer(handle, buf, 2), 2);
    EXPECT_EQ(line().StaysQuiet(4), Quiet::No) << "a byte beyond the read is already there";
    ASSERT_TRUE(line().BringToRest(4, 500));

    pty.Send({1, 2});
    ASSERT_EQ(ReadBuffer(handle, buf, 2), 2);
    std::thread late([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pty.Send({4});
    });
    EXPECT_EQ(line().StaysQuiet(100), Quiet::No) << "a byte came soon after";
    late.join();
}

// True once the thread `tid` of process `pid` waits in poll (for input).
bool ThreadWaitsInPoll(pid_t pid, pid_t tid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/wchan", static_cast<int>(pid),
                  static_cast<int>(tid));
    char text[128] = {};
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return false;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    return n > 0 && std::strstr(text, "poll");
}

// The wait for a quiet line ends late (a coarse system timer, a busy
// machine; here the program is stopped while it waits), and by then a byte
// is there. It may have come after the quiet time, or within it while the
// program could not take it in: the misframed reply of a busy machine.
// Either way the quiet cannot be told.
TEST_F(PortIo, LineStaysQuietCannotTellWhenTheWaitEndsLateWithInput) {
    constexpr int kQuietMs = 200;
    for (const bool withinTheQuietTime : {true, false}) {
        SCOPED_TRACE(withinTheQuietTime ? "the byte came within the quiet time"
                                        : "the byte came after it");
        uint8_t buf[2];
        pty.Send({1, 2});
        ASSERT_EQ(ReadBuffer(handle, buf, 2), 2);
        const pid_t self = ::getpid();
        const pid_t stopper = ::fork();
        ASSERT_GE(stopper, 0);
        if (stopper == 0) {
            // Only system calls here: the program is stopped once it waits,
            // the byte comes, and the program goes on after the quiet time.
            // Where the system does not tell, the program is stopped after
            // the quiet time instead, which proves nothing: the exit status
            // says so.
            bool waits = false;
            for (int i = 0; i < 20000 && !(waits = ThreadWaitsInPoll(self, self)); ++i)
                ::usleep(100);
            ::kill(self, SIGSTOP);
            if (!withinTheQuietTime)
                ::usleep((kQuietMs + 100) * 1000);
            pty.Send({4});
            ::usleep((kQuietMs + 100) * 1000);
            ::kill(self, SIGCONT);
            ::_exit(waits ? 0 : 2);
        }
        EXPECT_EQ(line().StaysQuiet(kQuietMs), Quiet::CannotTell);
        int status = 0;
        ::waitpid(stopper, &status, 0);
        // The byte is still there for whatever reads the line next.
        std::vector<uint8_t> rest;
        EXPECT_TRUE(line().Take(rest, 0));
        EXPECT_EQ(rest, std::vector<uint8_t>{4});
        if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
            GTEST_SKIP()
                << "the system does not tell where a thread waits: the late wait was not made";
    }
}

TEST_F(PortIo, CloseInvalidatesTheHandle) {
    ClosePort(handle);
    EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
    // A closed or unknown handle does nothing.
    uint8_t buf[1];
    EXPECT_EQ(ReadBuffer(handle, buf, 1), 0);
    WriteByte(handle, 1);
    ClosePort(handle);
    EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(pty.Receive(1, 100).empty());
}

} // namespace
