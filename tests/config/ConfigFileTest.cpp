/*
 * Checks loading and saving of configuration files against real files in a temporary folder.
 * Loading has three results: an accepted file replaces the image, while a file of the wrong form
 * and one that cannot be read both leave it as it was. Saving must write exactly the 155 bytes of
 * the image, and a failed save must keep the old file. The tests start from two byte patterns that
 * differ everywhere after the marker, so a partial copy shows.
 */
#include "ConfigFile.h"
#include "TestFiles.h"
#include "TestImages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using testsupport::ImageData;
using testsupport::ReadFile;
using testsupport::WriteFile;

class ConfigFileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // An image with something in every region, so changes show.
    static ConfigImage Busy() {
        ConfigImage img;
        InitImage(img);
        // The byte is 7i + 1 where GoodFile has i, both modulo 256. They would be equal only if 6i
        // + 1 were a multiple of 256, which an odd number never is, so from byte 3 on no byte
        // matches by chance.
        for (int i = 3; i < kImageSize; ++i)
            ImageBytes(img)[i] = uint8_t(i * 7 + 1);
        return img;
    }

    static QByteArray GoodFile(int size = kImageSize) {
        QByteArray b(size, '\0');
        b[0] = char(0xFF);
        b[1] = char(0xFF);
        b[2] = 0x01;
        for (int i = 3; i < size; ++i)
            b[i] = char(i);
        return b;
    }
};

} // namespace

TEST_F(ConfigFileTest, AcceptedFilesAreCopiedIn) {
    // 155 is the exact size; longer files are accepted too, and what follows the first 155 bytes
    // is ignored.
    for (int size : {155, 156, 4096}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(WriteFile(Path("a.tvr"), GoodFile(size)));
        ConfigImage img = Busy();
        QString error;
        ASSERT_EQ(LoadConfigFile(Path("a.tvr"), img, error), LoadStatus::Loaded);
        EXPECT_EQ(ImageData(img), GoodFile(size).left(155));
    }
}

TEST_F(ConfigFileTest, ChecksumIsNotTested) {
    QByteArray b = GoodFile();
    // The XOR of the 154 bytes before it is 0x03, so 0x5A is a wrong checksum, and it must arrive
    // in the image unchanged.
    b[154] = char(0x5A);
    ASSERT_TRUE(WriteFile(Path("c.tvr"), b));
    ConfigImage img = Busy();
    QString error;
    EXPECT_EQ(LoadConfigFile(Path("c.tvr"), img, error), LoadStatus::Loaded);
    EXPECT_EQ(img.checksum, 0x5A);
}

TEST_F(ConfigFileTest, RejectedFilesLeaveImageAlone) {
    QByteArray wrongFormat = GoodFile();
    wrongFormat[2] = 0x02;
    QByteArray wrongMarker = GoodFile();
    wrongMarker[1] = 0x7F;
    // The sizes are empty, far too short and one byte short. The last two have the full size and
    // one wrong byte each, in the third and second place.
    const QByteArray cases[] = {QByteArray(), GoodFile(10), GoodFile(154), wrongFormat,
                                wrongMarker};
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(content.size());
        ASSERT_TRUE(WriteFile(Path("bad.tvr"), content));
        ConfigImage img = Busy();
        QString error;
        EXPECT_EQ(LoadConfigFile(Path("bad.tvr"), img, error), LoadStatus::NotAccepted);
        EXPECT_EQ(ImageData(img), ImageData(Busy()));
        EXPECT_FALSE(IsAcceptedFile(content));
    }
}

TEST_F(ConfigFileTest, UnreadableFilesFailWithTrimmedReason) {
    const QString missing = Path("missing.tvr");
    const QString folder = Path("folder.tvr");
    ASSERT_TRUE(QDir().mkdir(folder));
    // A path that cannot be read gives Failed, as distinct from NotAccepted for a file whose
    // content was read and refused.
    for (const QString& path : {missing, folder}) {
        SCOPED_TRACE(path.toStdString());
        ConfigImage img = Busy();
        QString error;
        EXPECT_EQ(LoadConfigFile(path, img, error), LoadStatus::Failed);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.endsWith(QLatin1Char('.')) || error.endsWith(QLatin1Char(' ')) ||
                     error.endsWith(QLatin1Char('\n')));
        EXPECT_EQ(ImageData(img), ImageData(Busy()));
    }
}

TEST_F(ConfigFileTest, SaveWritesExactlyTheImage) {
    ConfigImage fresh;
    InitImage(fresh);
    QString error;
    ASSERT_TRUE(SaveConfigFile(Path("new.tvr"), fresh, error)) << error.toStdString();
    // The checksum byte is expected as 0 although the XOR of the bytes before it is 1: saving does
    // not compute it.
    QByteArray expected(155, '\0');
    expected[0] = expected[1] = char(0xFF);
    expected[2] = 1;
    EXPECT_EQ(ReadFile(Path("new.tvr")), expected);

    // The old file is longer than an image, so any of its bytes left after the first 155 would
    // show.
    ASSERT_TRUE(WriteFile(Path("old.tvr"), QByteArray(1000, 'x')));
    ASSERT_TRUE(SaveConfigFile(Path("old.tvr"), Busy(), error));
    EXPECT_EQ(ReadFile(Path("old.tvr")), ImageData(Busy()));

    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(ConfigFileTest, FailedSaveKeepsExistingFile) {
    QString error;
    EXPECT_FALSE(SaveConfigFile(Path("no/such/folder/x.tvr"), Busy(), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(SaveConfigFile(dir.path(), Busy(), error)); // a folder
    EXPECT_FALSE(error.isEmpty());

#ifndef _WIN32
    // A write that fails part-way: the file size limit of a child process
    // stops the write after 100 bytes.
    const QByteArray old(300, 'o');
    ASSERT_TRUE(WriteFile(Path("keep.tvr"), old));
    // The size limit holds for a whole process, so it is set in a child and the test's own process
    // can go on writing.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that
        // SaveConfigFile can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{100, 100};
        setrlimit(RLIMIT_FSIZE, &lim);
        QString childError;
        const bool ok = SaveConfigFile(Path("keep.tvr"), Busy(), childError);
        // Status 0 means saved, 2 failed without a reason, 1 failed with one. _exit skips the exit
        // handlers and buffers copied from the parent.
        _exit(ok ? 0 : (childError.isEmpty() ? 2 : 1));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1); // failed, with a reason
    EXPECT_EQ(ReadFile(Path("keep.tvr")), old);
#endif
}
