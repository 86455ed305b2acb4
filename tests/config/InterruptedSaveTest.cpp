// A save interrupted by a signal that ends the program leaves nothing
// behind: neither its temporary file nor a changed file. The program is
// interrupted on purpose in the middle of the save, once the content is in
// the temporary file and before that takes the file's name.
#include "ConfigFile.h"
#include "FilePlatform.h"
#include "TestFolders.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using testsupport::Entries;

namespace {

// The signal to raise at the next fsync, which a save makes once the whole
// content is in its temporary file; 0 for none.
int gSignalAtSync = 0;

} // namespace

// This program's fsync: the file code calls it where a save is half done.
extern "C" int fsync(int fd) {
    if (const int signal = gSignalAtSync) {
        gSignalAtSync = 0;
        ::raise(signal);
    }
    return int(::syscall(SYS_fsync, fd));
}

namespace {

QByteArray Content(const QByteArray& path) {
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

ConfigImage Image(uint8_t fill) {
    ConfigImage img;
    InitImage(img);
    for (int i = 3; i < kImageSize; ++i)
        ImageBytes(img)[i] = fill;
    return img;
}

struct Interrupted {
    const char* what;
    int signal;
    bool existing; // the file is there before the save
    bool keepTail; // the save changes it in place
};

void PrintTo(const Interrupted& c, std::ostream* os) {
    *os << c.what;
}

class InterruptedSave : public ::testing::TestWithParam<Interrupted> {};

TEST_P(InterruptedSave, LeavesNothingBehind) {
    const Interrupted& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray name = folder + "/car.tvr";
    const QByteArray old =
        QByteArray(reinterpret_cast<const char*>(ImageBytes(Image(1))), kImageSize) + "a tail";
    if (c.existing) {
        QFile f(QFile::decodeName(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    const QList<QByteArray> before = Entries(folder);

    EXPECT_EXIT(
        {
            struct rlimit noCore; // SIGQUIT would leave one
            noCore.rlim_cur = noCore.rlim_max = 0;
            ::setrlimit(RLIMIT_CORE, &noCore);
            fileplatform::RemoveUnfinishedFilesOnInterrupt();
            gSignalAtSync = c.signal;
            QString error;
            if (c.keepTail)
                UpdateConfigFile(name, Image(2), error);
            else
                SaveConfigFile(name, Image(2), error);
            std::fprintf(stderr, "the save was not interrupted\n");
            std::_Exit(0);
        },
        ::testing::KilledBySignal(c.signal), "");

    EXPECT_EQ(Entries(folder), before) << "no temporary file is left";
    if (c.existing) {
        EXPECT_EQ(Content(name), old);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedSave,
                         ::testing::Values(Interrupted{"CtrlCNewFile", SIGINT, false, false},
                                           Interrupted{"CtrlCReplace", SIGINT, true, false},
                                           Interrupted{"TermReplace", SIGTERM, true, false},
                                           Interrupted{"TermInPlace", SIGTERM, true, true},
                                           Interrupted{"HangupNewFile", SIGHUP, false, false},
                                           Interrupted{"QuitInPlace", SIGQUIT, true, true}),
                         [](const ::testing::TestParamInfo<Interrupted>& info) {
                             return info.param.what;
                         });

// A signal that the program ignores stays ignored: the save goes on to its
// end (a program started under nohup keeps working after a hangup).
TEST(InterruptedSaveIgnored, IgnoredSignalsStayIgnored) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray name = QFile::encodeName(dir.path()) + "/car.tvr";
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            fileplatform::RemoveUnfinishedFilesOnInterrupt();
            gSignalAtSync = SIGHUP;
            QString error;
            std::_Exit(SaveConfigFile(name, Image(3), error) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Content(name).size(), kImageSize);
    EXPECT_EQ(Entries(QFile::encodeName(dir.path())), QList<QByteArray>{"car.tvr"});
}

} // namespace
