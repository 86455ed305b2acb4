// The command-line tool met as a hostile user would: files that are no
// regular file, names that are no text, long and foreign files, standard
// streams closed, full or given as "-".
#include "CliRun.h"
#include "DeviceSim.h"
#include "FilePlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

class CliHostile : public ::testing::Test {
  protected:
    DeviceSim sim;
    QTemporaryDir dir;
    QString port;
    QString file = dir.filePath("car.tvr");

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        port = QString::fromStdString(sim.PortPath());
    }

    static ConfigImage Image() {
        ConfigImage img;
        InitImage(img);
        img.slots[12] = {1, 0x04, 0x02}; // B4: a + Left Shift
        img.flags = 0x02;
        return img;
    }

    // Every byte the device received belongs to a request it recognised.
    void ExpectOnlyRequests(size_t count) {
        size_t requested = 0;
        const auto requests = sim.Requests();
        for (const auto& r : requests)
            requested += r.size();
        EXPECT_EQ(requests.size(), count);
        EXPECT_EQ(sim.Received().size(), requested) << "something else reached the device";
    }
};

// The names in a folder, byte for byte (Qt's listing shows them as text).
QList<QByteArray> Entries(const QString& dir) {
    QList<QByteArray> names;
    if (DIR* d = ::opendir(QFile::encodeName(dir).constData())) {
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names << QByteArray(e->d_name);
        ::closedir(d);
    }
    return names;
}

// Waits until path names something, told by the system when a name comes
// into its folder; at most timeoutMs. True when it is there.
bool WaitForName(const QString& path, int timeoutMs) {
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0)
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const bool watched =
        ::inotify_add_watch(watch, folder.constData(), IN_CREATE | IN_MOVED_TO) >= 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool there = QFileInfo::exists(path);
    while (watched && !there) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        struct pollfd pfd = {watch, POLLIN, 0};
        if (left <= 0 || ::poll(&pfd, 1, static_cast<int>(left)) <= 0)
            break;
        char events[4096];
        while (::read(watch, events, sizeof events) > 0) {
        }
        there = QFileInfo::exists(path);
    }
    ::close(watch);
    return there || QFileInfo::exists(path);
}

// Standard input, output and error closed, as `<&- >&- 2>&-` leaves them.
void CloseStandardStreams(QProcess& p) {
    p.setChildProcessModifier([] {
        ::close(0);
        ::close(1);
        ::close(2);
    });
}

} // namespace

TEST_F(CliHostile, WhatIsNoRegularFileIsRefusedAtOnceAndLeftAsItIs) {
    struct Node {
        const char* name;
        const char* kind;
        int (*make)(const char* path);
    };
    const Node nodes[] = {
        {"pipe", "канал", [](const char* p) { return ::mkfifo(p, 0666); }},
        {"device", "символьное устройство",
         [](const char* p) { return ::mknod(p, S_IFCHR | 0666, makedev(1, 3)); }},
        {"folder", "каталог", [](const char* p) { return ::mkdir(p, 0755); }},
    };
    int made = 0;
    for (const Node& node : nodes) {
        const QString path = dir.filePath(node.name);
        if (node.make(QFile::encodeName(path).constData()) != 0) {
            ASSERT_EQ(errno, EPERM) << std::strerror(errno);
            continue; // making device nodes needs root
        }
        ++made;
        struct stat before;
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
        const QString refusal = fileplatform::NotRegularText(QString::fromUtf8(node.kind));
        for (const QStringList& args :
             {QStringList{"show", path}, QStringList{"set", path, "B4", "none"},
              QStringList{"write", port, path}, QStringList{"read", port, path}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            sim.ClearRecords();
            const CliResult r = RunCli(args);
            EXPECT_EQ(r.code, 1) << "ended: " << (r.code != -1);
            EXPECT_TRUE(r.err.contains(refusal)) << r.err.toStdString();
            EXPECT_TRUE(sim.Received().empty()) << "the device was asked regardless";
            struct stat after;
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
    }
    // Nothing was left beside them.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .size(),
              made);
}

TEST_F(CliHostile, NamesThatAreNoTextAreUsedByteForByte) {
    // The shell hands the name's bytes over as they are.
    const auto run = [&](const QString& script) {
        return RunCli({}, [&](QProcess& p) {
            p.setProgram(QStringLiteral("/bin/sh"));
            p.setWorkingDirectory(dir.path());
            p.setArguments({"-c", script, QStringLiteral(TAVREL_EXE), port});
        });
    };
    sim.SetConfig(SimConfig{});
    CliResult r = run(R"sh(exec "$0" read "$1" "$(printf 'out\377.tvr')")sh");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray name = QFile::encodeName(dir.path()) + "/out\xff.tvr";
    EXPECT_EQ(Entries(dir.path()), QList<QByteArray>{"out\xff.tvr"});

    r = run(R"sh(exec "$0" set "$(printf 'out\377.tvr')" B4 key a)sh");
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    r = run(R"sh(exec "$0" show "$(printf 'out\377.tvr')")sh");
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("B4\tin\tKeyboard a and A\n")) << r.out.toStdString();
    EXPECT_EQ(Entries(dir.path()), QList<QByteArray>{"out\xff.tvr"});

    // A name the file system does not hold is not taken for a similar one.
    r = run(R"sh(exec "$0" show "$(printf 'out\357\277\275.tvr')")sh");
    EXPECT_EQ(r.code, 1);
    ::unlink(name.constData()); // Qt could not remove it with the folder
}

TEST_F(CliHostile, SetKeepsWhatFollowsTheImageAndTheFilesOwner) {
    const QByteArray tail("a note kept after the configuration\n");
    WriteFile(file, ImageData(Image()) + tail);
    const QByteArray native = QFile::encodeName(file);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(native.constData(), 4321, 8765), 0);
    }
    ASSERT_EQ(::chmod(native.constData(), 0604), 0);

    const CliResult r = RunCli({"set", file, "B4", "none"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ConfigImage want = Image();
    want.slots[12] = {0, 0, 0};
    EXPECT_EQ(ReadFile(file), ImageData(want) + tail);
    struct stat st;
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 8765u);
    }
}

TEST_F(CliHostile, DashIsStandardInputOrOutput) {
    WriteFile(file, ImageData(Image()));
    const auto fromFile = [&](QProcess& p) { p.setStandardInputFile(file); };
    CliResult r = RunCli({"show", "-"}, fromFile);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("B4\tin\tKeyboard a and A + Left Shift\n")) << r.out.toStdString();

    r = RunCli({"write", port, "-"}, fromFile);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(sim.Config()[6 + 3 * 12 + 1], 0x04);

    QProcess reader;
    reader.start(QStringLiteral(TAVREL_EXE), {"read", port, "-"});
    ASSERT_TRUE(reader.waitForFinished(20000));
    EXPECT_EQ(reader.exitCode(), 0);
    const QByteArray image = reader.readAllStandardOutput();
    ASSERT_EQ(image.size(), kImageSize) << "nothing but the image on standard output";
    EXPECT_EQ(image.mid(4, 151 - 1), ImageData(Image()).mid(4, 151 - 1));

    // set changes a file in place; standard input is no place.
    EXPECT_EQ(RunCli({"set", "-", "B4", "none"}, fromFile).code, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("-")));
}

TEST_F(CliHostile, ClosedStandardStreamsNeverLeadToTheDevice) {
    // The device refuses the write: the message for it must not go to the
    // port that took the number of standard error.
    WriteFile(file, ImageData(Image()));
    sim.Update([](SimBehaviour& b) { b.writeStatus = 1; });
    CliResult r = RunCli({"write", port, file}, CloseStandardStreams);
    EXPECT_EQ(r.code, 1);
    ExpectOnlyRequests(3); // identify, write, and the read-back that settles it

    sim.ClearRecords();
    sim.Update([](SimBehaviour& b) { b.writeStatus = -1; });
    const QString backup = dir.filePath("backup.tvr");
    r = RunCli({"read", port, backup}, CloseStandardStreams);
    EXPECT_EQ(r.code, 0);
    ExpectOnlyRequests(2); // identify, read
    EXPECT_EQ(ReadFile(backup).size(), kImageSize);
}

TEST_F(CliHostile, SimulatedDeviceWithClosedStreamsKeepsItsTalkOffTheLine) {
    // Its log goes to standard error: were that its terminal, the log would
    // reach the port as the device's replies.
    const QString link = dir.filePath("device");
    QProcess device;
    CloseStandardStreams(device);
    device.start(QStringLiteral(DEVSIM_EXE), {"--link", link, "--verbose"});
    ASSERT_TRUE(device.waitForStarted());
    // It can tell nobody its path; the link shows when it is ready.
    ASSERT_TRUE(WaitForName(link, 10000)) << "the simulated device made no link";
    for (int i = 0; i < 3; ++i) {
        const CliResult r = RunCli({"identify", link});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), "version 1\n");
    }
    device.terminate();
    EXPECT_TRUE(device.waitForFinished(10000));
}

TEST_F(CliHostile, OutputThatCannotBeWrittenIsAFailure) {
    WriteFile(file, ImageData(Image()));
    const auto stdoutFull = [](QProcess& p) { p.setStandardOutputFile("/dev/full"); };
    const auto stderrFull = [](QProcess& p) { p.setStandardErrorFile("/dev/full"); };

    CliResult r = RunCli({"show", file}, stdoutFull);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("стандартный вывод"))) << r.err.toStdString();
    EXPECT_EQ(RunCli({"show", file, "--json"}, stdoutFull).code, 1);
    EXPECT_EQ(RunCli({"help"}, stdoutFull).code, 1);
    EXPECT_EQ(RunCli({"read", port, "-"}, stdoutFull).code, 1);
    EXPECT_EQ(RunCli({"set", file, "B4", "none"}, stdoutFull).code, 1);

    // A message that cannot be told makes a usage error a failure too.
    EXPECT_EQ(RunCli({"show"}, stderrFull).code, 1);
    // Nothing to tell on standard error: nothing fails.
    EXPECT_EQ(RunCli({"show", file}, stderrFull).code, 0);
}

// A file that may not be written is refused by every command that would
// replace it, before the device is asked, and stays as it was.
TEST_F(CliHostile, ReadOnlyFilesAreRefusedByEveryCommand) {
    const QString capture = dir.filePath("bus.bin");
    WriteFile(capture, QByteArray::fromHex("50046832111f"));
    const QString json = dir.filePath("in.json");
    WriteFile(json, R"({"rows": [{"row": "B4", "page": 0}]})");
    const QByteArray content = ImageData(Image()) + "tail";
    const QByteArray native = QFile::encodeName(file);
    const QString refusal = fileplatform::ReadOnlyText();
    for (const QStringList& args :
         {QStringList{"set", file, "B4", "key", "x"}, QStringList{"import", json, file},
          QStringList{"read", port, file},
          QStringList{"monitor", "--from", capture, "--save", file}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ::unlink(native.constData());
        WriteFile(file, content);
        ASSERT_EQ(::chmod(native.constData(), 0444), 0);
        sim.ClearRecords();
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(refusal)) << r.err.toStdString();
        EXPECT_TRUE(sim.Received().empty()) << "the device was asked regardless";
        EXPECT_EQ(ReadFile(file), content);
        struct stat st;
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(Entries(dir.path()).size(), 3) << "nothing left beside it";
    }
}

// The monitor saves as the capture comes: held in the middle of its save by
// a standard input that stays open, it is interrupted on purpose. Ctrl+C,
// SIGTERM and a closed terminal stop it with the capture kept; a signal that
// ends it removes the temporary file instead, leaving nothing behind.
TEST_F(CliHostile, AMonitorInterruptedMidSaveKeepsItsCaptureOrLeavesNothing) {
    const QByteArray packet = QByteArray::fromHex("50046832111f");
    const struct {
        const char* what;
        int signal;
        bool kept;
    } cases[] = {
        {"Ctrl+C", SIGINT, true},
        {"terminated", SIGTERM, true},
        {"its terminal closed", SIGHUP, true},
        {"quit", SIGQUIT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        QProcess monitor;
        monitor.start(QStringLiteral(TAVREL_EXE), {"monitor", "--from", "-", "--save", file});
        ASSERT_TRUE(monitor.waitForStarted());
        monitor.write(packet);
        // Until the packet is in the temporary file.
        const auto saved = [&] {
            const QList<QByteArray> names = Entries(dir.path());
            return names.size() == 1 &&
                   QFileInfo(dir.filePath(QFile::decodeName(names[0]))).size() == packet.size();
        };
        for (int i = 0; i < 1000 && !saved(); ++i)
            monitor.waitForReadyRead(10);
        ASSERT_TRUE(saved()) << "the packet never reached its temporary file";
        ::kill(pid_t(monitor.processId()), c.signal);
        ASSERT_TRUE(monitor.waitForFinished(10000));
        if (c.kept) {
            EXPECT_EQ(monitor.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(ReadFile(file), packet);
            EXPECT_EQ(Entries(dir.path()), QList<QByteArray>{"car.tvr"});
        } else {
            EXPECT_EQ(monitor.exitStatus(), QProcess::CrashExit);
            EXPECT_TRUE(Entries(dir.path()).isEmpty()) << "the temporary file is left";
        }
    }
}

// A capture that cannot take its name at the end (a folder took it
// meanwhile) is kept under the name the error gives, not removed with it.
TEST_F(CliHostile, AMonitorsCaptureThatCannotTakeItsNameIsKeptWhereItSays) {
    const QByteArray packet = QByteArray::fromHex("50046832111f");
    QProcess monitor;
    monitor.start(QStringLiteral(TAVREL_EXE), {"monitor", "--from", "-", "--save", file});
    ASSERT_TRUE(monitor.waitForStarted());
    monitor.write(packet);
    QString temporary;
    for (int i = 0; i < 1000 && temporary.isEmpty(); ++i) {
        monitor.waitForReadyRead(10);
        const QList<QByteArray> names = Entries(dir.path());
        if (names.size() == 1 &&
            QFileInfo(dir.filePath(QFile::decodeName(names[0]))).size() == packet.size())
            temporary = QFile::decodeName(names[0]);
    }
    ASSERT_FALSE(temporary.isEmpty()) << "the packet never reached its temporary file";
    ASSERT_TRUE(QDir(dir.path()).mkdir("car.tvr"));
    monitor.closeWriteChannel();
    ASSERT_TRUE(monitor.waitForFinished(10000));
    EXPECT_EQ(monitor.exitCode(), 1);
    const QString err = QString::fromUtf8(monitor.readAllStandardError());
    EXPECT_TRUE(err.contains(temporary)) << err.toStdString();
    EXPECT_EQ(ReadFile(dir.filePath(temporary)), packet) << "what the error names is there";
}
