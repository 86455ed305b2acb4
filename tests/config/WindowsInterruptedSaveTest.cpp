// A save interrupted on Windows by what ends a console program (Ctrl+C,
// Ctrl+Break, a closed console window) leaves nothing behind: neither its
// temporary file nor a changed file. The program is interrupted on purpose
// in the middle of the save, with the temporary file open and written.
#include "FilePlatform.h"
#include "WindowsFolder.h"

#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>

#include <windows.h>

namespace {

const QByteArray kOld = "what the user had";
const QByteArray kNew = "what the save wrote";

// Death tests run the test again in a program of their own: it finds the
// folder of the one that started it here.
constexpr char kFolderVariable[] = "TAVREL_INTERRUPTED_SAVE_FOLDER";

QByteArray Content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool Write(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// What the system's own handler does after every console handler left the
// event to it.
[[noreturn]] void EndAsTheSystemDoes() {
    ExitProcess(DWORD(STATUS_CONTROL_C_EXIT));
}

struct Interrupt {
    const char* what;
    void (*interrupt)();
};

void PrintTo(const Interrupt& c, std::ostream* os) {
    *os << c.what;
}

// A folder of the test's own, that the death tests' programs share.
class WindowsSave : public testsupport::WindowsFolder {
  protected:
    void SetUp() override {
        WindowsFolder::SetUp();
        // In the death test's own program the folder is the starter's.
        folder_ = qEnvironmentVariable(kFolderVariable);
        if (folder_.isEmpty()) {
            folder_ = dir.path();
            qputenv(kFolderVariable, folder_.toUtf8());
            ASSERT_TRUE(Write(File(), kOld));
        }
    }
    void TearDown() override { qunsetenv(kFolderVariable); }

    QString File(const char* name = "car.tvr") const {
        return folder_ + QLatin1Char('/') + QLatin1String(name);
    }
    QStringList FolderEntries() const {
        return QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                       QDir::NoDotAndDotDot);
    }

    QString folder_;
};

class WindowsInterruptedSave : public WindowsSave,
                               public ::testing::WithParamInterface<Interrupt> {};

TEST_P(WindowsInterruptedSave, LeavesNothingBehind) {
    const QStringList before = FolderEntries();
    EXPECT_EXIT(
        {
            fileplatform::RemoveUnfinishedFilesOnInterrupt();
            fileplatform::FileReplacement save;
            QString error;
            if (!save.Begin(File().toUtf8(), error) || !save.Write(kNew, kNew.size(), error)) {
                std::fprintf(stderr, "the save did not begin: %s\n", qPrintable(error));
                std::_Exit(1);
            }
            GetParam().interrupt();
            std::fprintf(stderr, "the save was not interrupted\n");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(int(STATUS_CONTROL_C_EXIT)), "");
    EXPECT_EQ(FolderEntries().join(' ').toStdString(), before.join(' ').toStdString())
        << "no temporary file is left";
    EXPECT_EQ(Content(File()), kOld);
}

INSTANTIATE_TEST_SUITE_P(
    Events, WindowsInterruptedSave,
    ::testing::Values(
        // The C runtime's console handler passes Ctrl+C and Ctrl+Break on as
        // these signals, on the console's thread.
        Interrupt{"CtrlC", [] { std::raise(SIGINT); }},
        Interrupt{"CtrlBreak", [] { std::raise(SIGBREAK); }},
        Interrupt{"ConsoleClosed",
                  [] {
                      if (!fileplatform::EndOnConsoleEvent(CTRL_CLOSE_EVENT))
                          EndAsTheSystemDoes();
                  }},
        Interrupt{"Shutdown",
                  [] {
                      if (!fileplatform::EndOnConsoleEvent(CTRL_SHUTDOWN_EVENT))
                          EndAsTheSystemDoes();
                  }}),
    [](const ::testing::TestParamInfo<Interrupt>& info) { return info.param.what; });

class WindowsSaveNotInterrupted : public WindowsSave {};

volatile std::sig_atomic_t gStopped = 0;

// A program that stops in order on Ctrl+C (the monitor, keeping its
// capture) handles it itself for a while: the save is its own to finish.
TEST_F(WindowsSaveNotInterrupted, ProgramThatHandlesCtrlCKeepsItsSave) {
    const QString file = File("capture.txt");
    EXPECT_EXIT(
        {
            fileplatform::RemoveUnfinishedFilesOnInterrupt();
            const auto found = std::signal(SIGINT, [](int) { gStopped = 1; });
            fileplatform::FileReplacement save;
            QString error;
            bool ok = save.Begin(file.toUtf8(), error) && save.Write(kNew, kNew.size(), error);
            std::raise(SIGINT);
            // Ctrl+C's console event itself is the C runtime's to pass on.
            if (fileplatform::EndOnConsoleEvent(CTRL_C_EVENT))
                std::_Exit(2);
            ok = ok && gStopped && save.Commit(error);
            std::signal(SIGINT, found);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Content(file), kNew);
    EXPECT_EQ(FolderEntries().join(' ').toStdString(), "capture.txt car.tvr");
}

// A save that took its name, or was given up, is no longer noted: a file
// that comes to have the temporary file's name later is not removed.
TEST_F(WindowsSaveNotInterrupted, FinishedSavesAreForgotten) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "abandoned");
        const QString file = File("new.tvr");
        fileplatform::FileReplacement save;
        QString error;
        ASSERT_TRUE(save.Begin(file.toUtf8(), error)) << error.toStdString();
        const QString temporary = QString::fromUtf8(save.TemporaryName());
        ASSERT_TRUE(save.Write(kNew, kNew.size(), error));
        if (commit)
            ASSERT_TRUE(save.Commit(error)) << error.toStdString();
        else
            save.Abandon();
        ASSERT_TRUE(Write(temporary, "another program's"));
        EXPECT_FALSE(fileplatform::EndOnConsoleEvent(CTRL_CLOSE_EVENT));
        EXPECT_EQ(Content(temporary), "another program's");
        EXPECT_EQ(Content(file), commit ? kNew : QByteArray("<missing>"));
        ASSERT_TRUE(QFile::remove(temporary));
        QFile::remove(file);
    }
}

} // namespace
