// Edits that are not lost: the question before loading, reading and closing
// while the image holds unsaved edits, and undo and redo of every change of
// the image by the keyboard.

#ifdef TAVREL_WITH_DEVICE_SIM
#include "DeviceSim.h"
#endif
#include "Unit2.h"
#include "Unit3.h"
#include "UsageLists.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace uitest;
using namespace wintest;

namespace {

// Drives the main window as a user would, with clicks, typed keys and scripted answers, and
// compares the image, the widgets and the undo history afterwards. Each ModalScript is filled
// before the click or close that opens the modal windows, because the call returns after they have
// been answered. Guard runs the question over combinations of action and answer; the other tests
// take ImageVector snapshots around edits and walk between them with undo and redo. The window,
// its image and its history are shared state, so steps within a test build on one another.
const QString kQuestion =
    QStringLiteral("Конфигурация изменена и не сохранена. Сохранить её в файл?");

// A step that expects a file dialog and cancels it.
Step ExpectFileDialogAndCancel() {
    // A wrong modal is reported but still handed to CancelFileDialog. The class name in the
    // message tells what came instead, for instance the question about unsaved edits.
    return [](QWidget* modal) {
        EXPECT_NE(qobject_cast<QFileDialog*>(modal), nullptr)
            << "expected the file dialog, found " << modal->metaObject()->className();
        CancelFileDialog()(modal);
    };
}

// A key with modifiers, typed where the focus is in the main window. The
// window is made active first, as the desktop does when a picker closes.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    ShowMainWindow();
    // No widget may have the focus, in which case focusWidget returns null and the key goes to the
    // window itself.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : Form1, key, modifiers);
}
void Undo() {
    Key(Qt::Key_Z, Qt::ControlModifier);
}
void Redo() {
    Key(Qt::Key_Y, Qt::ControlModifier);
}
// The second redo shortcut. EveryKindOfEditIsOneStep alternates it with Ctrl+Y, so both are tried
// on each platform.
void RedoShift() {
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

// Finds the list row by its text, not by position. The key must be formatted with the width the
// list uses, or the text would not match.
int KeyboardRow(int key) {
    return RowOfKey(KeyboardList(), KeyText(key, kKeyboardKeyWidth));
}

// Clicks a row and chooses a keyboard key in the action picker (which may
// still show that key from an earlier use).
void ChooseKey(int row, int key) {
    // The picker opens inside the click on the row's button, so the script has to exist before
    // that click.
    ModalScript script;
    script.Then(OnForm<TForm2>([key](TForm2* f) {
        Click(f->rbKeyboard);
        ClickRow(f->lbKeyboard, KeyboardRow(key));
        Click(f->Button1);
    }));
    Click(RowEdit(row));
    EXPECT_TRUE(script.Finished());
}

// What the window shows agrees with the image.
void ExpectShown() {
    // The expected texts are worked out from the image, so this catches a change of the image that
    // was not drawn.
    EXPECT_EQ(RowTexts(), ExpectedRowTexts());
    // The direction word can hold bits that no row box shows; the mask drops them before the
    // comparison.
    EXPECT_EQ(CheckedDirections(), DirectionWord(ProgramImage()) & RowDirectionBits());
    EXPECT_EQ(Form1->cbIbus2cdc->isChecked(), bool(ProgramImage().flags & FLAG_IBUS_TO_CDC));
    EXPECT_EQ(Form1->cbCdc2ibus->isChecked(), bool(ProgramImage().flags & FLAG_CDC_TO_IBUS));
}

// Fixture for tests that edit: an empty history, an active window that can take keys, and a
// temporary folder that is deleted with the fixture.
class Edits : public MainWindow {
  protected:
    void SetUp() override {
        MainWindow::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Steps of earlier tests are of no concern here.
        Form1->History->Stack()->clear();
        ShowMainWindow();
    }
    // The Read cases of Guard leave the window connected, and a failed assertion can end a test
    // before its own disconnect. A DeviceSim local to the test is already destroyed when this
    // runs. The port is closed before the base fixture cleans up.
    void TearDown() override {
        if (Form1->btDisconnect->isEnabled())
            Form1->btDisconnect->Click();
        MainWindow::TearDown();
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// What the load tests put in their file. It must be accepted by the loader and differ from the
// image before the load, or the comparison would prove nothing.
const Bytes kFile = PatternImage(0x40);

// --- The question ----------------------------------------------------------------

enum class Act { Close, Load, Read };
// Joins the button pressed with the outcome of the save that a Yes starts. The values index the
// tables in PrintTo and in the test, so their order must match there.
enum class Answer { Yes, YesSaveCancelled, YesSaveFailed, No, Cancel };

struct GuardCase {
    Act act;
    Answer answer;
};

// Also supplies the test name suffix, so the words must stay free of blanks and punctuation.
// {Act::Load, Answer::No} gives LoadNo.
void PrintTo(const GuardCase& c, std::ostream* os) {
    const char* acts[] = {"Close", "Load", "Read"};
    const char* answers[] = {"Yes", "YesSaveCancelled", "YesSaveFailed", "No", "Cancel"};
    *os << acts[int(c.act)] << answers[int(c.answer)];
}

class Guard : public Edits, public ::testing::WithParamInterface<GuardCase> {};

// Makes one edit, starts the action, and checks that it goes on after No or a completed save,
// while Cancel, a cancelled save or a failed save leaves everything in place.
TEST_P(Guard, QuestionBeforeEditsAreLost) {
    const GuardCase c = GetParam();
#ifdef TAVREL_WITH_DEVICE_SIM
    DeviceSim sim;
    // The device's bytes are the image from byte 4 on, so config[0] is the flags byte that the
    // image has at index 4.
    SimConfig config{};
    config[0] = FLAG_CDC_TO_IBUS;
    // Entries of 12 bytes start at offset 6, so entry 3 begins at 6 + 36 = 42. These are
    // config[42] and config[43], bytes 46 and 47 of the image.
    config[6 + 3 * 12] = 1, config[6 + 3 * 12 + 1] = 5; // B4 Keyboard b and B
    if (c.act == Act::Read) {
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        sim.SetConfig(config);
        Form1->cbComPorts->setEditText(QString::fromStdString(sim.PortPath()));
        Click(Form1->btConnect);
        ASSERT_EQ(ConnectionEnables(), ConnectedEnables());
    }
#else
    // Close and Load need no device and still run in a build without the simulator.
    if (c.act == Act::Read)
        GTEST_SKIP() << "needs the simulated device";
#endif
    const QString load = Path("load.tvr"), saved = Path("saved.tvr");
    ASSERT_TRUE(WriteFile(load, AsBytes(kFile)));

    // An edit through the window: the first pass-through switch.
    ClickCheckBox(Form1->cbIbus2cdc);
    const Bytes edited = ImageVector();
    // Without a real change there would be no question, and the script below would fail for a
    // misleading reason.
    ASSERT_TRUE(edited[4] & FLAG_IBUS_TO_CDC);

    // Indexed by Answer: the first three values all press Yes and differ in what happens to the
    // save afterwards.
    const QMessageBox::StandardButton buttons[] = {
        QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    SeenBox question, saveBox;
    ModalScript script;
    // Steps are used in the order in which they are added, so this follows the order on screen:
    // the question, then the save, then the action itself.
    script.Then(AnswerBox(buttons[int(c.answer)], &question));
    if (c.answer == Answer::Yes)
        script.Then(TypeFileName(saved)).Then(AnswerBox(QMessageBox::Ok, &saveBox));
    if (c.answer == Answer::YesSaveCancelled)
        script.Then(CancelFileDialog());
    // The folder does not exist, so the save fails after a name has been given and an error box
    // follows.
    if (c.answer == Answer::YesSaveFailed)
        script.Then(TypeFileName(Path("missing/x.tvr"))).Then(AnswerBox(QMessageBox::Ok, &saveBox));
    // A Yes whose save did not complete counts like Cancel: going on would lose the edits.
    const bool goesOn = c.answer == Answer::Yes || c.answer == Answer::No;
    if (goesOn && c.act == Act::Load)
        script.Then(TypeFileName(load)).Then(AnswerBox(QMessageBox::Ok));
    if (goesOn && c.act == Act::Read)
        script.Then(AnswerBox(QMessageBox::Ok));

    // Whatever opens is answered inside these calls, so the results can be checked right after the
    // switch.
    switch (c.act) {
    case Act::Close:
        Form1->close();
        break;
    case Act::Load:
        Click(Form1->btLoad);
        break;
    case Act::Read:
        Click(Form1->btReadConf);
        break;
    }
    EXPECT_TRUE(script.Finished()) << "steps run: " << script.StepsRun();

    EXPECT_EQ(question.text, kQuestion);
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(question.owner, Form1);
    if (c.answer == Answer::Yes) {
        EXPECT_EQ(saveBox.text, QStringLiteral("Конфигурация успешно сохранена"));
        // The file must hold the edited image, not the loaded or read one, which shows that the
        // save came before the replacement.
        EXPECT_EQ(ReadFile(saved), AsBytes(edited));
    } else {
        EXPECT_FALSE(QFileInfo::exists(saved));
    }
    if (c.answer == Answer::YesSaveFailed) {
        EXPECT_EQ(saveBox.caption, QStringLiteral("Ошибка при сохранении конфигурации"));
    }

    // The edits must still count as unsaved, so that the next attempt asks again.
    if (!goesOn) {
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_EQ(ImageVector(), edited) << "everything stays as it was";
        ExpectShown();
        EXPECT_TRUE(Form1->History->Modified());
    } else if (c.act == Act::Close) {
        EXPECT_FALSE(Form1->isVisible());
    } else if (c.act == Act::Load) {
        EXPECT_EQ(ImageVector(), kFile);
        ExpectShown();
    } else {
        const Bytes now = ImageVector();
#ifdef TAVREL_WITH_DEVICE_SIM
        // The first four bytes of the image are not part of what the device sends, so they are
        // left out of the comparison.
        EXPECT_EQ(Bytes(now.begin() + 4, now.end()), Bytes(config.begin(), config.end()));
#endif
        ExpectShown();
    }
    if (goesOn && c.act != Act::Close) {
        EXPECT_FALSE(Form1->History->Modified()) << "what was loaded or read is kept";
    }
}

// Three actions times five answers give 15 cases, each with a name of its own as googletest
// requires.
std::vector<GuardCase> AllGuardCases() {
    std::vector<GuardCase> cases;
    for (Act act : {Act::Close, Act::Load, Act::Read})
        for (Answer answer : {Answer::Yes, Answer::YesSaveCancelled, Answer::YesSaveFailed,
                              Answer::No, Answer::Cancel})
            cases.push_back({act, answer});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Edits, Guard, ::testing::ValuesIn(AllGuardCases()),
                         [](const ::testing::TestParamInfo<GuardCase>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// The states run one after another on the same window. The last one needs the save made by the one
// before it, so their order matters.
TEST_F(Edits, NoQuestionWithoutEdits) {
    const QString saved = Path("saved.tvr");
    // Each state leaves the image as it was last kept.
    const std::pair<const char*, std::function<void()>> states[] = {
        {"nothing done", [] {}},
        {"a switch on and off again",
         [] {
             // Two clicks bring the bytes back, so nothing is unsaved although two edits were
             // made.
             ClickCheckBox(Form1->cbCdc2ibus);
             ClickCheckBox(Form1->cbCdc2ibus);
         }},
        {"an edit undone",
         [] {
             ChooseKey(0, 0x04);
             Undo();
         }},
        {"an edit saved",
         [&] {
             ChooseKey(1, 0x05);
             ModalScript save;
             save.Then(TypeFileName(saved)).Then(AnswerBox(QMessageBox::Ok));
             Click(Form1->btSave);
             EXPECT_TRUE(save.Finished());
         }},
        {"a saved edit undone and redone",
         [] {
             // Undo moves away from the saved state and Redo returns to it, which must clear the
             // modified mark again.
             Undo();
             Redo();
         }},
    };
    for (const auto& [what, state] : states) {
        SCOPED_TRACE(what);
        state();
        EXPECT_FALSE(Form1->History->Modified());
        ModalScript load;
        // If the question came first, this step would meet a message box in place of the file
        // dialog and report it.
        load.Then(ExpectFileDialogAndCancel());
        Click(Form1->btLoad);
        EXPECT_TRUE(load.Finished());
    }
    // And the window closes at once.
    Form1->close();
    EXPECT_FALSE(Form1->isVisible());
}

// The file holds the image with the edit, so undoing that edit makes the window differ from the
// file, and closing has to ask.
TEST_F(Edits, AnEditUndoneAfterASaveIsAnEditAgain) {
    ChooseKey(0, 0x04);
    ModalScript save;
    save.Then(TypeFileName(Path("a.tvr"))).Then(AnswerBox(QMessageBox::Ok));
    Click(Form1->btSave);
    ASSERT_TRUE(save.Finished());
    Undo();
    SeenBox question;
    ModalScript cancel;
    cancel.Then(AnswerBox(QMessageBox::Cancel, &question));
    Form1->close();
    EXPECT_TRUE(cancel.Finished());
    EXPECT_EQ(question.text, kQuestion);
    EXPECT_TRUE(Form1->isVisible());
}

// --- Undo and redo ---------------------------------------------------------------

TEST_F(Edits, EveryKindOfEditIsOneStep) {
    // states[i] is the image after step i and states[0] the one before any edit. Five edits give
    // six entries.
    std::vector<Bytes> states{ImageVector()};
    // A row's action through the picker.
    ChooseKey(0, 0x04);
    states.push_back(ImageVector());
    // A direction box, with the output picker that it opens.
    ModalScript output;
    // The box and the output chosen in the picker change the image together, yet a single Undo
    // must take back both.
    output.Then(OnForm<TForm3>([](TForm3* f) {
        ClickRow(f->lbOutputs, 3);
        Click(f->btApply);
    }));
    ClickCheckBox(RowCheck(4));
    EXPECT_TRUE(output.Finished());
    states.push_back(ImageVector());
    // Both pass-through switches.
    ClickCheckBox(Form1->cbIbus2cdc);
    states.push_back(ImageVector());
    ClickCheckBox(Form1->cbCdc2ibus);
    states.push_back(ImageVector());
    // A bus row.
    ChooseKey(kPinRowCount, 0x29);
    states.push_back(ImageVector());
    // Equal neighbours would hide an undo or redo that did nothing.
    for (size_t i = 1; i < states.size(); ++i)
        ASSERT_NE(states[i], states[i - 1]) << "step " << i;

    // Back step by step; the window shows each state and opens nothing (a
    // picker or box would fail the test).
    for (size_t i = states.size() - 1; i > 0; --i) {
        Undo();
        EXPECT_EQ(ImageVector(), states[i - 1]) << "undo to " << i - 1;
        ExpectShown();
    }
    Undo(); // nothing left to undo
    EXPECT_EQ(ImageVector(), states[0]);
    for (size_t i = 1; i < states.size(); ++i) {
        // Steps 1, 3 and 5 use Ctrl+Y, steps 2 and 4 Ctrl+Shift+Z.
        if (i % 2)
            Redo();
        else
            RedoShift();
        EXPECT_EQ(ImageVector(), states[i]) << "redo to " << i;
        ExpectShown();
    }
    Redo(); // nothing left to redo
    EXPECT_EQ(ImageVector(), states.back());
    // A picker closed without a choice changes nothing and is no step.
    ModalScript closed;
    closed.Then(OnForm<TForm2>([](TForm2* f) { f->close(); }));
    Click(RowEdit(2));
    EXPECT_TRUE(closed.Finished());
    // Had the closed picker added a step, this Undo would take back that one and the image would
    // stay at states[5] instead of going to states[4].
    Undo();
    EXPECT_EQ(ImageVector(), states[states.size() - 2]);
}

#ifdef TAVREL_WITH_DEVICE_SIM

TEST_F(Edits, UndoAndRedoAcrossALoadAndARead) {
    DeviceSim sim;
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    SimConfig config{};
    for (int i = 0; i < kSimConfigSize; ++i)
        config[size_t(i)] = uint8_t(i * 13 + 5);
    config[0] = FLAG_CDC_TO_IBUS;
    sim.SetConfig(config);
    Form1->cbComPorts->setEditText(QString::fromStdString(sim.PortPath()));
    Click(Form1->btConnect);
    ASSERT_EQ(ConnectionEnables(), ConnectedEnables());
    const QString file = Path("load.tvr");
    ASSERT_TRUE(WriteFile(file, AsBytes(kFile)));

    std::vector<Bytes> states{ImageVector()};
    ChooseKey(3, 0x04);
    states.push_back(ImageVector());
    ModalScript load; // unsaved edit: let it go
    load.Then(AnswerBox(QMessageBox::No)).Then(TypeFileName(file)).Then(AnswerBox(QMessageBox::Ok));
    Click(Form1->btLoad);
    ASSERT_TRUE(load.Finished());
    states.push_back(ImageVector());
    ASSERT_EQ(states.back(), kFile);
    ClickCheckBox(Form1->cbIbus2cdc);
    states.push_back(ImageVector());
    ModalScript read;
    read.Then(AnswerBox(QMessageBox::No)).Then(AnswerBox(QMessageBox::Ok));
    Click(Form1->btReadConf);
    ASSERT_TRUE(read.Finished());
    states.push_back(ImageVector());
    ASSERT_EQ(Bytes(states.back().begin() + 4, states.back().end()),
              Bytes(config.begin(), config.end()));
    EXPECT_FALSE(Form1->History->Modified());

    sim.ClearRecords();
    for (size_t i = states.size() - 1; i > 0; --i) {
        Undo();
        EXPECT_EQ(ImageVector(), states[i - 1]) << "undo to " << i - 1;
        ExpectShown();
    }
    // Undoing the load and the read took the window back before them: the
    // image now differs from what was last read.
    EXPECT_TRUE(Form1->History->Modified());
    for (size_t i = 1; i < states.size(); ++i) {
        Redo();
        EXPECT_EQ(ImageVector(), states[i]) << "redo to " << i;
        ExpectShown();
    }
    EXPECT_FALSE(Form1->History->Modified()) << "redone up to the read: as read";
    EXPECT_TRUE(sim.Received().empty()) << "undo and redo never talk to the device";
    EXPECT_EQ(ConnectionEnables(), ConnectedEnables());
    Click(Form1->btDisconnect);
    sim.Stop();
}

// What the rows and switches stand for: the image less its sync, format and
// command bytes and its checksum, which every exchange rewrites.
Bytes ConfigPart(const Bytes& image) {
    return Bytes(image.begin() + 4, image.end() - 1);
}

// A write and then a read of what was written leave the configuration as it
// was: neither is a step, so the first undo takes back the edit before them.
TEST_F(Edits, AnExchangeThatChangesNothingShownIsNoStep) {
    DeviceSim sim;
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    Form1->cbComPorts->setEditText(QString::fromStdString(sim.PortPath()));
    Click(Form1->btConnect);
    ASSERT_EQ(ConnectionEnables(), ConnectedEnables());

    const Bytes start = ImageVector();
    ChooseKey(2, 0x05);
    const Bytes edited = ImageVector();
    ASSERT_NE(ConfigPart(edited), ConfigPart(start));
    ModalScript write;
    write.Then(AnswerBox(QMessageBox::Ok));
    Click(Form1->btWriteConf);
    ASSERT_TRUE(write.Finished());
    for (int i = 0; i < 2; ++i) {
        ModalScript read; // nothing unsaved: no question, only the success box
        read.Then(AnswerBox(QMessageBox::Ok));
        Click(Form1->btReadConf);
        ASSERT_TRUE(read.Finished());
        ASSERT_EQ(ConfigPart(ImageVector()), ConfigPart(edited)) << "read " << i;
    }
    EXPECT_FALSE(Form1->History->Modified());

    Undo();
    EXPECT_EQ(ConfigPart(ImageVector()), ConfigPart(start)) << "the edit is the last step";
    ExpectShown();
    EXPECT_TRUE(Form1->History->Modified());
    EXPECT_FALSE(Form1->History->Stack()->canUndo());
    Redo();
    EXPECT_EQ(ConfigPart(ImageVector()), ConfigPart(edited));
    EXPECT_FALSE(Form1->History->Modified()) << "redone to what the device holds";
    Click(Form1->btDisconnect);
    sim.Stop();
}

#endif

} // namespace
