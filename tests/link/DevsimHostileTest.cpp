// The simulated device program met as a hostile user would: files given to
// it that are not its own, that are no regular file, or that never end.
// Each is refused at once with exit 2 and a clear reason, and every file is
// left as it was; what lies beside its own files is never touched.
#include "ConfigImage.h"
#include "DeviceSim.h"
#include "FilePlatform.h"
#include "LinkTestSupport.h"
#include "TestFiles.h"
#include "TestProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// What is at a path, to tell that it was left as it was.
struct Seen {
    bool exists = false;
    ino_t inode = 0;
    mode_t mode = 0;
    QByteArray content;
    QString target;
    bool operator==(const Seen& o) const {
        return exists == o.exists && inode == o.inode && mode == o.mode && content == o.content &&
               target == o.target;
    }
};

Seen Look(const QString& path) {
    Seen seen;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return seen;
    seen.exists = true;
    seen.inode = st.st_ino;
    seen.mode = st.st_mode;
    if (S_ISREG(st.st_mode))
        seen.content = ReadFile(path);
    seen.target = QFileInfo(path).symLinkTarget();
    return seen;
}

QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

class DevsimFiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(DevsimFiles, HostileFilesAreRefusedAndLeftAsTheyWere) {
    const QString kept = Path("notes.txt");
    const QString folder = Path("folder");
    const QString fifo = Path("fifo");
    const QString big = Path("big.bin");
    const QString readOnly = Path("ro.bin");
    const QString foreignLink = Path("link-to-notes");
    ASSERT_TRUE(WriteFile(kept, "somebody's notes\n"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    ASSERT_TRUE(WriteFile(big, QByteArray(1 << 20, 0x50)));
    ASSERT_TRUE(WriteFile(readOnly, QByteArray(kSimConfigSize, 0x11)));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    ASSERT_TRUE(QFile::link(kept, foreignLink));

    const QString notRegular = fileplatform::NotRegularText(QString());
    const struct {
        QStringList args;
        QString says;
    } cases[] = {
        // Its link takes no file's place, nor a folder's, nor a link that
        // leads to something else.
        {{"--link", kept}, "--link " + kept + ": already exists and is no link left"},
        {{"--link", folder}, "already exists and is no link left"},
        {{"--link", foreignLink}, "already exists and is no link left"},
        // Its state is a configuration in a regular file it may write.
        {{"--state", "/dev/zero"}, notRegular},
        {{"--state", folder}, notRegular},
        {{"--state", fifo}, notRegular},
        {{"--state", fifo, "--lang", "en"}, "--state " + fifo + ": This is not a regular file"},
        {{"--state", big}, "--state " + big + ": holds more than 155 bytes, not a configuration"},
        {{"--state", kept}, "holds 17 bytes, not a configuration"},
        {{"--state", readOnly}, fileplatform::ReadOnlyText()},
        // A capture to replay is a regular file too.
        {{"--bus-replay", fifo}, notRegular},
        {{"--bus-replay", "/dev/zero"}, notRegular},
        {{"--bus-replay", folder}, notRegular},
    };
    const QStringList paths = {kept, folder, fifo, big, readOnly, foreignLink};
    QList<Seen> before;
    for (const QString& path : paths)
        before << Look(path);
    const QStringList entries = Entries(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess device;
        device.start(QStringLiteral(DEVSIM_EXE), QStringList{"--lang", "ru"} + c.args);
        ASSERT_TRUE(device.waitForStarted(5000));
        if (!device.waitForFinished(5000)) {
            device.kill();
            device.waitForFinished(5000);
            ADD_FAILURE() << "it did not end by itself";
            continue;
        }
        EXPECT_EQ(device.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(device.exitCode(), 2);
        const QString err = QString::fromUtf8(device.readAllStandardError());
        EXPECT_TRUE(err.startsWith("tavrel-devsim: ")) << err.toStdString();
        EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
        EXPECT_TRUE(device.readAllStandardOutput().isEmpty()) << "no terminal was offered";
        for (int i = 0; i < paths.size(); ++i)
            EXPECT_TRUE(Look(paths[i]) == before[i]) << paths[i].toStdString() << " changed";
        EXPECT_EQ(Entries(dir.path()), entries);
    }
}

// The files beside its state and its link are somebody's: its writes go
// through names of their own, and a link it left when killed is taken back.
TEST_F(DevsimFiles, WhatLiesBesideItsFilesIsNeverTouched) {
    const QString state = Path("st.bin");
    const QString link = Path("port");
    for (const char* name : {"st.bin.tmp", "port.new", ".st.bin.tmp", ".port.new"})
        ASSERT_TRUE(WriteFile(Path(name), QByteArray("keep ") + name));
    // Left by a device that was killed: it leads to a terminal that is gone.
    ASSERT_EQ(::symlink("/dev/pts/999999", QFile::encodeName(link).constData()), 0);
    QList<Seen> before;
    const QStringList beside = {Path("st.bin.tmp"), Path("port.new"), Path(".st.bin.tmp"),
                                Path(".port.new")};
    for (const QString& path : beside)
        before << Look(path);

    QProcess device;
    device.start(QStringLiteral(DEVSIM_EXE), {"--state", state, "--link", link});
    ASSERT_TRUE(device.waitForStarted(5000));
    const QString terminal = testsupport::NextLine(device);
    ASSERT_TRUE(terminal.startsWith("/dev/pts/")) << terminal.toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), terminal);

    // A write makes it keep its configuration in the state file.
    std::vector<uint8_t> request = {0xFF, 0xFF, 0x01, CMD_WRITE_CONFIG};
    request.resize(kImageSize - 1, 0x42);
    request[4] = 0x00;
    request.push_back(XorChecksum(request.data(), kImageSize - 1));
    HANDLE port = OpenAt(link);
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
    WriteBuffer(port, request.data(), int(request.size()));
    uint8_t status = 0xEE;
    EXPECT_EQ(ReadBuffer(port, &status, 1), 1);
    EXPECT_EQ(status, 0x00);
    ClosePort(port);
    const QByteArray stored =
        QByteArray(reinterpret_cast<const char*>(request.data()) + 4, kSimConfigSize);
    EXPECT_EQ(ReadFile(state), stored);

    device.terminate();
    ASSERT_TRUE(device.waitForFinished(5000));
    EXPECT_EQ(device.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink()) << "its link goes with it";
    for (int i = 0; i < beside.size(); ++i)
        EXPECT_TRUE(Look(beside[i]) == before[i]) << beside[i].toStdString() << " changed";
    QStringList expected = {".port.new", ".st.bin.tmp", "port.new", "st.bin", "st.bin.tmp"};
    EXPECT_EQ(Entries(dir.path()), expected) << "nothing else was left";
}

} // namespace
