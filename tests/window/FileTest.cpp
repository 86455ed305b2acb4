// Loading and saving configuration files through the window's buttons and
// its file dialogs.

#ifdef TAVREL_WITH_DEVICE_SIM
#include "DeviceSim.h"
#endif
#include "WindowFixture.h"

#include <QTest>

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace uitest;
using namespace wintest;

namespace {

// The captions differ between loading and saving, so a test that compares one also proves which of
// the two operations reported the error.
const QString kLoadCaption = QStringLiteral("Ошибка при загрузке конфигурации");
const QString kSaveCaption = QStringLiteral("Ошибка при сохранении конфигурации");
// The filters as the open dialog lists them: a name with its pattern in brackets, and (*) for all
// files. The tests compare whole lists, so the order counts as well.
const QStringList kFilters = {QStringLiteral("Файлы конфигурации (*.tvr)"),
                              QStringLiteral("Все файлы (*)")};

// A system text as the window shows it: something, without a trailing blank,
// line break or full stop.
bool LooksLikeSystemText(const QString& text) {
    // The wording comes from the system and differs between platforms, so only its shape can be
    // checked. The test for an empty text has to come first, because back() needs at least one
    // character.
    return !text.isEmpty() && !text.endsWith(QLatin1Char('.')) && !text.back().isSpace();
}

// Answers a message box with OK after running meanwhile.
Step AnswerOk(SeenBox* seen, std::function<void()> meanwhile = {}) {
    // The step runs long after AnswerOk has returned, so the function is captured by copy. The box
    // record is captured as a bare pointer and must outlive the script. An empty function tests as
    // false; calling it would throw.
    return [seen, meanwhile](QWidget* modal) {
        if (meanwhile)
            meanwhile();
        // The box is answered last, so meanwhile sees the window as it is while the box is still
        // open, before the code that waits for the answer goes on.
        AnswerBox(QMessageBox::Ok, seen)(modal);
    };
}

// Shared ground for the file tests: a window whose image and redraw state are known, and a folder
// of its own for each test. Tests put a script of answers in place, click a button, then compare
// the image, the files and the stale mark with what they were before.
class Files : public MainWindow {
  protected:
    // A failed assertion here makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override {
        MainWindow::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // Only joins the names and creates nothing, so it also serves for files and folders that are
    // meant to be missing.
    QString Path(const QString& name) const { return dir.filePath(name); }

    // The window with an image of its own, drawn and then marked stale.
    void PrepareWindow(const Bytes& image) {
        // The order matters: the rows are drawn from the new image, and only then marked, since a
        // redraw removes the mark. A later RowsStale() that is still true therefore means that
        // nothing has redrawn the rows since.
        SetImage(image);
        Form1->Refresh();
        MarkRowsStale();
    }

    // GoogleTest makes a new fixture for each test, so the folder starts empty and goes with its
    // content at the end. The tests that list the folder rely on this.
    QTemporaryDir dir;
};

// --- Load ----------------------------------------------------------------------

struct LoadCase {
    // Becomes part of the GoogleTest name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    QByteArray content;
    bool accepted;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// LoadCase. A failing case is then shown by its name rather than by its raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class Load : public Files, public ::testing::WithParamInterface<LoadCase> {};

// One body serves both outcomes. The branch on accepted checks the message and the image; the
// checks after it hold either way, because a file that could be read leads to a redraw even when
// its content is refused.
TEST_P(Load, AcceptedFileReplacesTheImageOthersLeaveIt) {
    const LoadCase& c = GetParam();
    const QString file = Path("in.tvr");
    ASSERT_TRUE(WriteFile(file, c.content));
    // Another seed than the 0x40 of kGood, so an image left as it was cannot be taken for one that
    // was loaded.
    const Bytes before = PatternImage(7);
    PrepareWindow(before);
    // Counted after the window is prepared, so only calls made during the load can change the
    // number.
    const int calls = SourceCalls();

    SeenBox seen;
    QStringList filters;
    bool staleMeanwhile = false;
    ModalScript script;
    // The steps answer the dialogs in the order they open: the file dialog first, then the message
    // box. The second one notes the stale mark while the box is still open.
    script.Then(TypeFileName(file, nullptr, &filters)).Then(AnswerOk(&seen, [&] {
        staleMeanwhile = RowsStale();
    }));
    // The dialogs open inside this click, so the script must be complete before it, and the
    // results can be read as soon as it returns.
    Click(Form1->btLoad);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(filters, kFilters);

    if (c.accepted) {
        EXPECT_EQ(seen.text, QStringLiteral("Конфигурация загружена успешно"));
        EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
        EXPECT_EQ(seen.caption, QGuiApplication::applicationDisplayName());
        // Only the first 155 bytes count. LongerThan155 has 155 + 45 = 200 bytes, and the last 45
        // must leave no trace in the image.
        EXPECT_EQ(AsBytes(ImageVector()), c.content.left(kImageSize));
    } else {
        EXPECT_EQ(seen.text, QStringLiteral("Формат файла не соответсвует"));
        EXPECT_EQ(seen.caption, kLoadCaption);
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_EQ(ImageVector(), before) << "a file that is not accepted changes nothing";
    }
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.owner, Form1);
    EXPECT_TRUE(staleMeanwhile) << "the window is redrawn once the box is closed";
    EXPECT_EQ(RowTexts(), ExpectedRowTexts());
    // The mask drops direction bits that belong to no row, as no check box could show them.
    EXPECT_EQ(CheckedDirections(), DirectionWord(ProgramImage()) & RowDirectionBits());
    EXPECT_EQ(Form1->cbIbus2cdc->isChecked(), bool(ProgramImage().flags & FLAG_IBUS_TO_CDC));
    EXPECT_EQ(Form1->cbCdc2ibus->isChecked(), bool(ProgramImage().flags & FLAG_CDC_TO_IBUS));
    EXPECT_EQ(SourceCalls(), calls) << "closing the boxes does not search the ports again";
}

// Takes its array by value, so the write goes to a copy and the shared kGood stays intact for the
// other cases.
QByteArray Changed(QByteArray b, int at, char value) {
    b[at] = value;
    return b;
}

// The source of the test contents: used whole, lengthened, cut short or with a single byte
// changed.
const QByteArray kGood = AsBytes(PatternImage(0x40));

// The lengths sit on both sides of the limit: 155 bytes pass, 154 do not. FormatByte2 and
// WrongMarker keep the length at 155 and change one byte, at index 2 and index 1, so only the
// content can be the reason for refusing them.
INSTANTIATE_TEST_SUITE_P(
    Files, Load,
    ::testing::Values(
        // The pattern's checksum byte is not the XOR of the others: not tested.
        LoadCase{"Exact155", kGood, true},
        LoadCase{"LongerThan155", kGood + QByteArray(45, '\x5a'), true},
        LoadCase{"Empty", QByteArray(), false}, LoadCase{"TenBytes", kGood.left(10), false},
        LoadCase{"OneByteShort", kGood.left(154), false},
        LoadCase{"FormatByte2", Changed(kGood, 2, '\x02'), false},
        LoadCase{"WrongMarker", Changed(kGood, 1, '\xfe'), false}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// Unlike a file with the wrong content, one that cannot be opened leaves the rows undrawn: the
// stale mark survives the whole load.
TEST_F(Files, LoadThatCannotOpenTheFileShowsTheSystemTextAndChangesNothing) {
    QStringList files = {Path("missing.tvr")};
#ifndef _WIN32
    // A link to itself: no one can open it. (Windows makes shortcut files.)
    const QString loop = Path("loop.tvr");
    // A file without read permission would still open for root, while a link that leads back to
    // itself fails for every user.
    ASSERT_TRUE(QFile::link(loop, loop));
    files << loop;
#endif
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const Bytes before = PatternImage(8);
        // Prepared again for each file, so neither the image nor the stale mark can be left over
        // from the previous pass.
        PrepareWindow(before);

        SeenBox seen;
        ModalScript script;
        script.Then(TypeFileName(file)).Then(AnswerOk(&seen));
        Click(Form1->btLoad);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(seen.caption, kLoadCaption);
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_TRUE(LooksLikeSystemText(seen.text)) << seen.text.toStdString();
        EXPECT_EQ(seen.owner, Form1);
        EXPECT_EQ(ImageVector(), before);
        EXPECT_TRUE(RowsStale()) << "the window is not redrawn";
    }
}

TEST_F(Files, CancelledDialogsChangeNothing) {
    const Bytes before = PatternImage(9);
    PrepareWindow(before);
    ModalScript script;
    // One step for each click below. The script only finishes if both buttons really open a
    // dialog.
    script.Then(CancelFileDialog()).Then(CancelFileDialog());
    Click(Form1->btLoad);
    Click(Form1->btSave);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(ImageVector(), before);
    EXPECT_TRUE(RowsStale());
    // A cancelled save must not leave even an empty file behind.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Ctrl+O and Ctrl+S do what the file buttons do, from wherever the focus is
// in the window, and the buttons' tool tips name them.
TEST_F(Files, CtrlOAndCtrlSOpenTheFileButtonsDialogs) {
    EXPECT_EQ(Form1->btLoad->toolTip(), QStringLiteral("Загрузить из файла (Ctrl+O)"));
    EXPECT_EQ(Form1->btSave->toolTip(), QStringLiteral("Сохранить в файл (Ctrl+S)"));
    const Bytes before = PatternImage(9);
    PrepareWindow(before);
    const QString saved = dir.filePath(QStringLiteral("keys.tvr"));
    QString loadTitle;
    QString saveTitle;
    ModalScript script;
    script
        .Then([&](QWidget* modal) {
            // The title has to be read before the cancel closes the dialog. Cancelling also keeps
            // the image as it was, so the file saved afterwards can be compared with it.
            loadTitle = modal->windowTitle();
            CancelFileDialog()(modal);
        })
        .Then(ChooseFile(saved, &saveTitle))
        .Then(AnswerBox(QMessageBox::Ok));
    FocusOn(RowEdit(10));
    // The key goes to the widget that has the focus, not to the window, so the test fails if an
    // edit field keeps the shortcut to itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    ShowMainWindow();
    FocusOn(Form1->cbComPorts);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(script.Finished()) << "steps run: " << script.StepsRun();
    // Differing titles show that the two keys open two different dialogs.
    EXPECT_NE(loadTitle, saveTitle);
    EXPECT_EQ(saveTitle, Form1->SaveDialog1->Title);
    EXPECT_EQ(ReadFile(saved), AsBytes(before)) << "Ctrl+S saved the configuration";
}

// --- Save ----------------------------------------------------------------------

TEST_F(Files, SaveWritesTheImageToANewFile) {
    // The list copies both images before the first pass, so the start image is kept although
    // PrepareWindow then replaces it in the window.
    for (const Bytes& image : {ImageVector(), PatternImage(12)}) {
        PrepareWindow(image);
        // Byte 3 gives each file its own name: it is 0 in the start image, hence saved0. With
        // equal names the second save would bring up the overwrite question, for which the script
        // has no step.
        const QString name = QStringLiteral("saved%1").arg(image[3]);
        SeenBox seen;
        QString title;
        QStringList filters;
        ModalScript script;
        script.Then(TypeFileName(Path(name), &title, &filters)).Then(AnswerOk(&seen));
        Click(Form1->btSave);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(title, QStringLiteral("Сохранить конфигурацию клавиш"));
        EXPECT_EQ(filters, kFilters);
        EXPECT_EQ(seen.text, QStringLiteral("Конфигурация успешно сохранена"));
        EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
        // The default extension is added to a name typed without one.
        EXPECT_EQ(ReadFile(Path(name + ".tvr")), AsBytes(image));
        EXPECT_EQ(ImageVector(), image) << "a save never changes the image";
        EXPECT_TRUE(RowsStale()) << "and never redraws the window";
    }
    // Right after the start the image is FF FF 01 and 152 zero bytes.
    QByteArray start(kImageSize, '\0');
    start[0] = start[1] = '\xff';
    start[2] = '\x01';
    // Compared with bytes written out by hand, so the check does not depend on the helpers that
    // read the image.
    EXPECT_EQ(ReadFile(Path("saved0.tvr")), start);
}

TEST_F(Files, SaveOverAnExistingFileAsksFirst) {
    const QString file = Path("old.tvr");
    const QByteArray old("an older file");
    ASSERT_TRUE(WriteFile(file, old));
    const Bytes image = PatternImage(13);
    PrepareWindow(image);

    SeenBox question;
    ModalScript no;
    // The script ends with the question: after No, neither a success message nor an error is
    // expected.
    no.Then(TypeFileName(file)).Then(AnswerBox(QMessageBox::No, &question));
    Click(Form1->btSave);
    EXPECT_TRUE(no.Finished());
    EXPECT_EQ(question.text, QStringLiteral("Перезаписать имеющийся файл ") + file + "?");
    EXPECT_EQ(question.caption, QStringLiteral("Файл уже существует"));
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.owner, Form1);
    EXPECT_EQ(ReadFile(file), old) << "No leaves the file untouched";

    SeenBox done;
    ModalScript yes;
    // The same name again, now with Yes. This adds a third box, the success message, so the script
    // needs three steps.
    yes.Then(TypeFileName(file)).Then(AnswerBox(QMessageBox::Yes)).Then(AnswerOk(&done));
    Click(Form1->btSave);
    EXPECT_TRUE(yes.Finished());
    EXPECT_EQ(done.text, QStringLiteral("Конфигурация успешно сохранена"));
    EXPECT_EQ(ReadFile(file), AsBytes(image)) << "Yes replaces the whole content";
    EXPECT_TRUE(RowsStale());
}

TEST_F(Files, FailedSaveShowsTheErrorBox) {
    const Bytes image = PatternImage(14);
    PrepareWindow(image);

    // Into a folder that does not exist: nothing to ask, the save fails.
    SeenBox seen;
    ModalScript script;
    // The folder is never created here, and the check below makes sure that the save does not
    // create it either.
    script.Then(TypeFileName(Path("missing/x.tvr"))).Then(AnswerOk(&seen));
    Click(Form1->btSave);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(seen.caption, kSaveCaption);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(LooksLikeSystemText(seen.text)) << seen.text.toStdString();
    EXPECT_EQ(seen.owner, Form1);
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "nothing saved elsewhere";

#ifndef _WIN32
    // Over a file that is no regular file: refused before the overwrite
    // question, and the pipe stays a pipe.
    const QString pipe = Path("pipe.tvr");
    // A plain open for writing would wait on a pipe until someone reads from it, so a save that
    // tried it would hang. The name is converted to the bytes the file system uses.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    SeenBox refused;
    ModalScript over;
    over.Then(TypeFileName(pipe)).Then(AnswerOk(&refused));
    Click(Form1->btSave);
    EXPECT_TRUE(over.Finished());
    EXPECT_EQ(refused.caption, kSaveCaption);
    EXPECT_EQ(refused.icon, QMessageBox::Critical);
    EXPECT_TRUE(LooksLikeSystemText(refused.text)) << refused.text.toStdString();
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    // On Unix a pipe counts as a system entry, which these filters leave out, so the list is empty
    // although the pipe is still there. Hidden is added to catch leftovers whose name starts with
    // a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "no file is left behind";
    EXPECT_EQ(ImageVector(), image);
    EXPECT_TRUE(RowsStale());
#endif
}

TEST_F(Files, SaveOverAFileWithTheLongestNameKeepsItsName) {
    // The file written first is named after the saved one and must fit too.
    const QString longName = Path(QString(251, QLatin1Char('n')) + ".tvr");
    // 251 + 4 = 255 characters, the longest name many file systems take. Should this one not take
    // it, the test stops here and does not blame the save.
    ASSERT_TRUE(WriteFile(longName, "an older configuration"));
    const Bytes image = PatternImage(15);
    PrepareWindow(image);
    SeenBox done;
    ModalScript over;
    over.Then(TypeFileName(longName)).Then(AnswerBox(QMessageBox::Yes)).Then(AnswerOk(&done));
    Click(Form1->btSave);
    EXPECT_TRUE(over.Finished());
    EXPECT_EQ(done.text, QStringLiteral("Конфигурация успешно сохранена"));
    EXPECT_EQ(ReadFile(longName), AsBytes(image));
    // The one entry is the saved file itself; a second would be a leftover of the save, counted
    // even when hidden.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no file is left behind";
}

#ifdef _WIN32
// Names that Windows takes for a device in every folder: the save made a file
// that the window's own load could not open again.
TEST_F(Files, DeviceNamesAreRefusedBySaveAndLoadAlike) {
    const QString device = QStringLiteral("Это не обычный файл, а устройство");
    // One name in capitals and one in small letters, both with an extension, as none of this stops
    // Windows from seeing a device.
    for (const QString& name : {QStringLiteral("NUL.tvr"), QStringLiteral("com7.tvr")}) {
        SCOPED_TRACE(name.toStdString());
        const Bytes image = PatternImage(16);
        PrepareWindow(image);
        SeenBox saved;
        ModalScript save;
        save.Then(TypeFileName(Path(name))).Then(AnswerOk(&saved));
        Click(Form1->btSave);
        EXPECT_TRUE(save.Finished());
        EXPECT_EQ(saved.caption, kSaveCaption);
        EXPECT_EQ(saved.text.toStdString(), device.toStdString());
        EXPECT_EQ(saved.icon, QMessageBox::Critical);
        // Without NoDotAndDotDot the list would hold the folder's own two entries and could never
        // be empty.
        EXPECT_EQ(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList())
            << "nothing is saved";

        SeenBox loaded;
        ModalScript load;
        load.Then(TypeFileName(Path(name))).Then(AnswerOk(&loaded));
        Click(Form1->btLoad);
        EXPECT_TRUE(load.Finished());
        EXPECT_EQ(loaded.caption, kLoadCaption);
        EXPECT_EQ(loaded.text.toStdString(), device.toStdString());
        EXPECT_EQ(ImageVector(), image);
        EXPECT_TRUE(RowsStale());
    }
}
#endif

// --- With a device connected ---------------------------------------------------

#ifdef TAVREL_WITH_DEVICE_SIM

TEST_F(Files, LoadAndSaveWorkWhileConnected) {
    DeviceSim sim;
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    Form1->cbComPorts->setEditText(QString::fromStdString(sim.PortPath()));
    Click(Form1->btConnect);
    ASSERT_EQ(Form1->stState->text(), QStringLiteral("Подключено, версия: 1"));
    // Forgets whatever connecting recorded, so the check for an empty record further down covers
    // the load and the save alone.
    sim.ClearRecords();
    EXPECT_TRUE(Form1->btLoad->isEnabled());
    EXPECT_TRUE(Form1->btSave->isEnabled());

    const QString file = Path("connected.tvr");
    ASSERT_TRUE(WriteFile(file, kGood));
    ModalScript load;
    load.Then(TypeFileName(file)).Then(AnswerBox(QMessageBox::Ok));
    Click(Form1->btLoad);
    EXPECT_TRUE(load.Finished());
    EXPECT_EQ(AsBytes(ImageVector()), kGood);
    EXPECT_EQ(RowTexts(), ExpectedRowTexts());

    ModalScript save;
    save.Then(TypeFileName(Path("copy.tvr"))).Then(AnswerBox(QMessageBox::Ok));
    Click(Form1->btSave);
    EXPECT_TRUE(save.Finished());
    // The full way round: file to image by the load, image to file by the save, with the same
    // bytes at both ends.
    EXPECT_EQ(ReadFile(Path("copy.tvr")), kGood);

    EXPECT_TRUE(sim.Received().empty()) << "files never talk to the device";
    EXPECT_EQ(ConnectionEnables(), ConnectedEnables());
    // Disconnects while the simulated device still runs, so the window does not lose its port in
    // the middle of a connection.
    Click(Form1->btDisconnect);
    sim.Stop();
}
#endif

} // namespace
