// Files and folders that refuse, met through the main window's load and save
// buttons: a clear error box, the image unchanged, an existing file untouched.
#include "FaultSupport.h"
#include "FilePlatform.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace fault;
using uitest::SeenBox;

namespace {

const QString kLoadCaption = QStringLiteral("Ошибка при загрузке конфигурации");
const QString kSaveCaption = QStringLiteral("Ошибка при сохранении конфигурации");
// A marker put into a row by hand: a window that is not redrawn keeps it.
const QString kMarker = QStringLiteral("(not redrawn)");

// A clear error text: the system's words, without a trailing full stop or
// blank.
void ExpectClearError(const QString& text) {
    EXPECT_FALSE(text.isEmpty());
    if (!text.isEmpty()) {
        EXPECT_GT(text.back().unicode(), 32) << text.toStdString();
        EXPECT_NE(text.back(), QLatin1Char('.')) << text.toStdString();
    }
}

// Root reads and writes whatever the permission bits say. A test about them
// that finds itself run by root runs again in a copy of this program under an
// unprivileged user and takes that copy's result.
constexpr uid_t kNobody = 65534;

void RerunUnprivileged() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(77);
    });
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    if (child.exitCode() == 77)
        GTEST_SKIP() << "cannot switch to an unprivileged user here";
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

class FileWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureForms();
        ASSERT_TRUE(dir.isValid());
        FillProgramImage(0x55);
        before = ImageVector(ProgramImage());
        Form1->Edit1->SetText(kMarker);
    }
    void TearDown() override {
        // Folders made read-only by a test must be removable again.
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    }

    // Loads path through the open dialog; one box is expected.
    SeenBox Load(const QString& path) {
        SeenBox seen;
        uitest::ModalScript script;
        script.Then(uitest::ChooseFile(path)).Then(uitest::AnswerBox(QMessageBox::Ok, &seen));
        ClickThrough(Form1->btLoad, script);
        EXPECT_TRUE(script.Finished());
        return seen;
    }

    // Saves to path through the save dialog, answering the overwrite
    // question with Yes when one comes; the last box is returned.
    SeenBox Save(const QString& path, bool exists) {
        SeenBox question, seen;
        uitest::ModalScript script;
        script.Then(uitest::ChooseFile(path));
        if (exists)
            script.Then(uitest::AnswerBox(QMessageBox::Yes, &question));
        script.Then(uitest::AnswerBox(QMessageBox::Ok, &seen));
        ClickThrough(Form1->btSave, script);
        EXPECT_TRUE(script.Finished());
        if (exists) {
            EXPECT_EQ(question.caption, QStringLiteral("Файл уже существует"));
        }
        return seen;
    }

    void ExpectUntouched() {
        EXPECT_EQ(ImageVector(ProgramImage()), before);
        EXPECT_EQ(Form1->Edit1->Text(), kMarker) << "the window is not redrawn";
    }

    QTemporaryDir dir;
    Bytes before;
};

TEST_F(FileWindow, LoadOfAFileThatCannotBeOpened) {
    const QString missing = dir.filePath("missing.tvr");
    const SeenBox seen = Load(missing);
    EXPECT_EQ(seen.caption, kLoadCaption);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.owner, Form1);
    ExpectClearError(seen.text);
    ExpectUntouched();

    // The same for a name whose link leads nowhere.
    const QString dangling = dir.filePath("dangling.tvr");
    ASSERT_TRUE(QFile::link(missing, dangling));
    const SeenBox again = Load(dangling);
    EXPECT_EQ(again.caption, kLoadCaption);
    ExpectClearError(again.text);
    ExpectUntouched();
}

TEST_F(FileWindow, DirectoryChosenAsAFileIsNeverTakenForOne) {
    const QString folder = dir.filePath("folder.tvr");
    ASSERT_TRUE(QDir().mkdir(folder));
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(Form1->btLoad),
                                    static_cast<QAbstractButton*>(Form1->btSave)}) {
        SCOPED_TRACE(button->objectName().toStdString());
        bool stillOpen = false;
        QString shownDir;
        uitest::ModalScript script;
        script.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Typed into the name field and accepted, as a user would.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(folder);
            static_cast<QDialog*>(dialog)->accept();
            // The dialog opens the folder instead of handing it back.
            stillOpen = dialog->isVisible();
            shownDir = dialog->directory().absolutePath();
            dialog->reject();
        });
        ClickThrough(button, script);
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(shownDir, QDir(folder).absolutePath());
        ExpectUntouched();
        EXPECT_TRUE(QDir(folder).isEmpty()) << "nothing is written into the folder";
    }
}

TEST_F(FileWindow, LoadOfAFileWithoutReadPermission) {
    if (::geteuid() == 0)
        return RerunUnprivileged();
    const QString path = dir.filePath("locked.tvr");
    QByteArray good(kImageSize, '\x11');
    good[0] = good[1] = '\xFF';
    good[2] = '\x01';
    ASSERT_TRUE(WriteFile(path, good));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    const SeenBox seen = Load(path);
    EXPECT_EQ(seen.caption, kLoadCaption);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    ExpectClearError(seen.text);
    ExpectUntouched();
}

TEST_F(FileWindow, SaveIntoAFolderWithoutWritePermission) {
    if (::geteuid() == 0)
        return RerunUnprivileged();
    const QString existing = dir.filePath("existing.tvr");
    const QByteArray old("an older configuration");
    ASSERT_TRUE(WriteFile(existing, old));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0500), 0);

    for (const auto& [path, exists] :
         {std::pair<QString, bool>{existing, true}, {dir.filePath("new.tvr"), false}}) {
        SCOPED_TRACE(path.toStdString());
        const SeenBox seen = Save(path, exists);
        EXPECT_EQ(seen.caption, kSaveCaption);
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        ExpectClearError(seen.text);
        ExpectUntouched();
    }
    EXPECT_EQ(ReadFile(existing), old);
    EXPECT_FALSE(QFile::exists(dir.filePath("new.tvr")));
}

// Refused before the overwrite question, as the tool refuses it, and kept.
TEST_F(FileWindow, SaveOverAReadOnlyFileIsRefusedAndKeepsIt) {
    const QString path = dir.filePath("ro.tvr");
    const QByteArray native = QFile::encodeName(path);
    const QByteArray old("an older configuration");
    ASSERT_TRUE(WriteFile(path, old));
    ASSERT_EQ(::chmod(native.constData(), 0444), 0);
    const SeenBox seen = Save(path, false);
    EXPECT_EQ(seen.caption, kSaveCaption);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, fileplatform::ReadOnlyText());
    ExpectUntouched();
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"ro.tvr"});
}

TEST_F(FileWindow, PipesAndDevicesAreRefusedAtOnceAndKept) {
    struct Node {
        const char* name;
        const char* kind;
        int (*make)(const char* path);
    };
    const Node nodes[] = {
        // Nobody writes to the pipe: a load that opened it would wait forever.
        {"pipe.tvr", "канал", [](const char* p) { return ::mkfifo(p, 0666); }},
        {"device.tvr", "символьное устройство",
         [](const char* p) { return ::mknod(p, S_IFCHR | 0666, makedev(1, 3)); }},
    };
    for (const Node& node : nodes) {
        SCOPED_TRACE(node.name);
        const QString path = dir.filePath(QString::fromLatin1(node.name));
        const QByteArray native = QFile::encodeName(path);
        if (node.make(native.constData()) != 0) {
            ASSERT_EQ(errno, EPERM);
            continue; // making device nodes needs root
        }
        struct stat before;
        ASSERT_EQ(::lstat(native.constData(), &before), 0);
        const QString refusal = fileplatform::NotRegularText(QString::fromUtf8(node.kind));

        const SeenBox loaded = Load(path);
        EXPECT_EQ(loaded.caption, kLoadCaption);
        EXPECT_EQ(loaded.icon, QMessageBox::Critical);
        EXPECT_EQ(loaded.text, refusal);
        ExpectUntouched();

        // Refused before the overwrite question: the only box is the error.
        const SeenBox saved = Save(path, false);
        EXPECT_EQ(saved.caption, kSaveCaption);
        EXPECT_EQ(saved.icon, QMessageBox::Critical);
        EXPECT_EQ(saved.text, refusal);
        ExpectUntouched();

        struct stat after;
        ASSERT_EQ(::lstat(native.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

TEST_F(FileWindow, SaveUnderANameTheSystemWouldGetDifferentlyIsRefused) {
    // The dialogs show a byte that is no text as U+FFFD; the system would
    // get that character's bytes instead, a different name.
    const QByteArray real = QFile::encodeName(dir.path()) + "/out\xff.tvr";
    const QString shown = QFile::decodeName(real);
    const SeenBox seen = Save(shown, false);
    EXPECT_EQ(seen.caption, kSaveCaption);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, fileplatform::UnrepresentableNameText());
    ExpectUntouched();
    EXPECT_TRUE(
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            .isEmpty());
}

// The save that the system cuts short runs in a second copy of this program
// with a file size limit of 100 bytes (the limit would hamper this one); it
// reports through its exit status and the files it leaves.
constexpr char kCutShortDir[] = "TAVREL_FAULT_CUT_SHORT_DIR";

TEST_F(FileWindow, SaveThatTheSystemCutsShort) {
    const QString existing = dir.filePath("existing.tvr");
    const QByteArray old("an older configuration, kept whatever happens");
    ASSERT_TRUE(WriteFile(existing, old));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kCutShortDir, dir.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=FileWindow.DISABLED_SaveCutShortInThisProcess",
                 "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();

    EXPECT_EQ(ReadFile(existing), old) << "the existing file is untouched";
    EXPECT_FALSE(QFile::exists(dir.filePath("new.tvr")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"existing.tvr"})
        << "no half-written file is left behind";
}

TEST_F(FileWindow, DISABLED_SaveCutShortInThisProcess) {
    const QString where = qEnvironmentVariable(kCutShortDir);
    if (where.isEmpty())
        GTEST_SKIP() << "runs only as the second copy of SaveThatTheSystemCutsShort";
    // Writes past 100 bytes fail with EFBIG instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {100, 100};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);

    const QString existing = QDir(where).filePath("existing.tvr");
    for (const auto& [path, exists] :
         {std::pair<QString, bool>{existing, true}, {QDir(where).filePath("new.tvr"), false}}) {
        SCOPED_TRACE(path.toStdString());
        const SeenBox seen = Save(path, exists);
        EXPECT_EQ(seen.caption, kSaveCaption);
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        ExpectClearError(seen.text);
        ExpectUntouched();
    }
}

} // namespace
