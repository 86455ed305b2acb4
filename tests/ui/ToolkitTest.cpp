// The toolkit layer's own rules: when handlers run, what the modal form does,
// and the message boxes and file dialogs.

#include "Toolkit.h"
#include "AppInit.h"
#include "Dialogs.h"
#include "FormFont.h"
#include "StartSchedule.h"
#include "UiTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace uitest;

namespace {

// A shown window holding the controls of one case.
class Host {
  public:
    // The window is shown and activated before a rule gets it, because Qt gives keyboard focus
    // only to widgets of the active window. Without this the rules that focus a control and type
    // would depend on what else is on the display.
    Host() : window(std::make_unique<QWidget>()) {
        window->resize(400, 300);
        window->show();
        window->activateWindow();
        // A constructor cannot hold a fatal ASSERT, which returns from the function, so a window
        // that stays inactive is recorded as a failure and the rule still runs.
        if (!QTest::qWaitForWindowActive(window.get(), 2000))
            ADD_FAILURE() << "host window not active";
    }
    // The Host keeps ownership, so the pointer is good only until the Host goes out of scope.
    QWidget* get() { return window.get(); }

  private:
    std::unique_ptr<QWidget> window;
};

struct Rule {
    const char* what;
    // Builds its controls on host, counts handler runs into runs, acts.
    std::function<void(QWidget* host, int& runs)> act;
    // An exact count, so a handler that runs twice for one action fails just as one that does not
    // run at all.
    int expectedRuns;
};

TEST(ToolkitRules, HandlersRunOnlyOnWhatTheyAreFor) {
    const Rule rules[] = {
        {"Click on a disabled button runs OnClick",
         [](QWidget* h, int& runs) {
             // Click() from code reaches the handler although the button is disabled. The next
             // rule does the same by mouse and expects 0, so the two together fix where the
             // disabled state counts.
             auto* b = new TButton(h, "b", 0, 0, 75, 25, "b");
             b->OnClick = [&runs](TObject*) { ++runs; };
             b->setEnabled(false);
             b->Click();
         },
         1},
        {"a mouse click on a disabled button runs nothing",
         [](QWidget* h, int& runs) {
             auto* b = new TButton(h, "b", 0, 0, 75, 25, "b");
             b->OnClick = [&runs](TObject*) { ++runs; };
             b->setEnabled(false);
             QTest::mouseClick(b, Qt::LeftButton);
         },
         0},
        {"Enter on a focused button clicks it",
         [](QWidget* h, int& runs) {
             auto* b = new TButton(h, "b", 0, 0, 75, 25, "b");
             b->OnClick = [&runs](TObject*) { ++runs; };
             // The focus has to be on the button before the key is sent. Key_Return is the main
             // Enter key; the keypad's Key_Enter is not tried here.
             FocusOn(b);
             QTest::keyClick(b, Qt::Key_Return);
         },
         1},
        {"check box: setting the state it has runs nothing",
         [](QWidget* h, int& runs) {
             auto* c = new TCheckBox(h, "c", 0, 0, 100, 17, "c");
             c->OnClick = [&runs](TObject*) { ++runs; };
             // A new check box starts unchecked, so this is no change and the count stays 0.
             c->SetChecked(false);
         },
         0},
        {"check box: each change from code runs OnClick",
         [](QWidget* h, int& runs) {
             auto* c = new TCheckBox(h, "c", 0, 0, 100, 17, "c");
             c->OnClick = [&runs](TObject*) { ++runs; };
             // Unchecked to checked counts 1, checked to checked counts nothing, checked to
             // unchecked counts 2.
             c->SetChecked(true);
             c->SetChecked(true);
             c->SetChecked(false);
         },
         2},
        {"check box: a user's click runs OnClick",
         [](QWidget* h, int& runs) {
             auto* c = new TCheckBox(h, "c", 0, 0, 100, 17, "c");
             c->OnClick = [&runs](TObject*) { ++runs; };
             QTest::mouseClick(c, Qt::LeftButton);
             EXPECT_TRUE(c->Checked());
         },
         1},
        {"radio: checking from code runs it once, the sibling nothing",
         [](QWidget* h, int& runs) {
             auto* a = new TRadioButton(h, "a", 0, 0, 100, 17, "a");
             auto* b = new TRadioButton(h, "b", 0, 20, 100, 17, "b");
             // Checked before the handlers are set, so this first change is not part of the count.
             a->SetChecked(true);
             // The sibling adds 100 to tell the two handlers apart: the expected total is 1, and a
             // stray run of this one would make it 101 instead of an ambiguous 2.
             a->OnClick = [&runs](TObject*) { runs += 100; };
             b->OnClick = [&runs](TObject*) { ++runs; };
             b->SetChecked(true);
             EXPECT_FALSE(a->Checked());
         },
         1},
        {"radio: clearing runs nothing and leaves none checked",
         [](QWidget* h, int& runs) {
             auto* a = new TRadioButton(h, "a", 0, 0, 100, 17, "a");
             auto* b = new TRadioButton(h, "b", 0, 20, 100, 17, "b");
             a->SetChecked(true);
             // Both buttons share one counter, so a run on either side shows, also one caused by
             // the group choosing another button.
             a->OnClick = b->OnClick = [&runs](TObject*) { ++runs; };
             // Qt's own exclusive radio buttons refuse to uncheck the one that is checked, so the
             // state is read back below to prove that clearing takes effect here.
             a->SetChecked(false);
             EXPECT_FALSE(a->Checked());
             EXPECT_FALSE(b->Checked());
         },
         0},
        {"radio: checking a checked one, by code or mouse, runs nothing",
         [](QWidget* h, int& runs) {
             auto* a = new TRadioButton(h, "a", 0, 0, 100, 17, "a");
             a->SetChecked(true);
             a->OnClick = [&runs](TObject*) { ++runs; };
             a->SetChecked(true);
             // The mouse click comes on top of the SetChecked above: neither changes the state, so
             // neither may count.
             QTest::mouseClick(a, Qt::LeftButton);
         },
         0},
        {"spin edit: a value set from code is limited and shown",
         [](QWidget* h, int& runs) {
             // The last three arguments are the lower limit, the upper limit and the starting
             // value. 300 becomes 255 and counts 1, then -4 becomes 0 and counts 2.
             auto* s = new TSpinEdit(h, "s", 0, 0, 97, 22, 0, 255, 0);
             s->OnChange = [&runs](TObject*) { ++runs; };
             s->SetValue(300);
             EXPECT_EQ(s->Text(), "255");
             s->SetValue(-4);
             EXPECT_EQ(s->Text(), "0");
         },
         2},
        {"spin edit: no limits when they are equal",
         [](QWidget* h, int& runs) {
             // With 0 and 0 as limits the range is off rather than a range of one value, so -70000
             // is kept as it is.
             auto* s = new TSpinEdit(h, "s", 0, 0, 97, 22, 0, 0, 0);
             s->OnChange = [&runs](TObject*) { ++runs; };
             s->SetValue(-70000);
             EXPECT_EQ(s->Value(), -70000);
         },
         1},
        {"spin edit: the same text raises no change",
         [](QWidget* h, int& runs) {
             auto* s = new TSpinEdit(h, "s", 0, 0, 97, 22, 0, 255, 7);
             s->OnChange = [&runs](TObject*) { ++runs; };
             // The box starts at 7, so setting 7 changes nothing. 255 counts 1, and 256 is limited
             // to 255, the text already shown, so it adds no run.
             s->SetValue(7);
             s->SetValue(255);
             s->SetValue(256);
         },
         1},
        {"spin edit: the window losing the activation does not limit",
         [](QWidget* h, int& runs) {
             auto* s = new TSpinEdit(h, "s", 0, 0, 97, 22, 0, 255, 0);
             FocusOn(s);
             // Selecting all makes the typed digits replace the 0 instead of joining it, so the
             // text is exactly 999, above the limit of 255.
             s->findChild<QLineEdit*>()->selectAll();
             QTest::keyClicks(s, "999");
             // Set only after the typing, so that the three keys do not count and only the loss of
             // focus could.
             s->OnChange = [&runs](TObject*) { ++runs; };
             // The event is sent by hand with the reason Qt gives when the whole window loses the
             // activation. The text must stay 999, so a user who switches to another window in the
             // middle of typing finds the entry untouched.
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(s, &out);
             EXPECT_EQ(s->Text(), "999");
         },
         0},
        {"edit box: a mouse click runs OnClick",
         [](QWidget* h, int& runs) {
             auto* e = new TEdit(h, "e", 0, 0, 209, 21);
             e->OnClick = [&runs](TObject*) { ++runs; };
             QTest::mouseClick(e, Qt::LeftButton);
             // Nothing here made the box read-only, so this is how it comes from its constructor.
             EXPECT_TRUE(e->isReadOnly());
         },
         1},
        {"edit box: keyboard focus and a right click run nothing",
         [](QWidget* h, int& runs) {
             // The button is made first because Qt's tab order follows creation: one Tab from it
             // leads to the edit box. It sits at y 30, clear of the edit box, which is 21 high.
             auto* first = new TButton(h, "first", 0, 30, 75, 25, "first");
             auto* e = new TEdit(h, "e", 0, 0, 209, 21);
             e->OnClick = [&runs](TObject*) { ++runs; };
             FocusOn(first);
             QTest::keyClick(first, Qt::Key_Tab);
             EXPECT_TRUE(e->hasFocus());
             QTest::mouseClick(e, Qt::RightButton);
         },
         0},
        {"list box: selection from code runs nothing",
         [](QWidget* h, int& runs) {
             auto* l = new TListBox(h, "l", 0, 0, 100, 100, 13);
             l->SetItems({"a", "b", "c"});
             l->OnClick = [&runs](TObject*) { ++runs; };
             // Three ways to change the selection from code: by index, by flag on a row, and -1,
             // which leaves no row selected.
             l->SetItemIndex(1);
             l->SetSelected(2, true);
             l->SetItemIndex(-1);
             EXPECT_EQ(l->ItemIndex(), -1);
         },
         0},
        {"list box: each user selection runs OnClick",
         [](QWidget* h, int& runs) {
             auto* l = new TListBox(h, "l", 0, 0, 100, 100, 13);
             l->SetItems({"a", "b", "c"});
             l->OnClick = [&runs](TObject*) { ++runs; };
             // The click on row 0 counts 1, and the Down key moves the selection to row 1 and
             // counts 2, so mouse and keyboard both reach the handler.
             ClickRow(l, 0);
             FocusOn(l);
             QTest::keyClick(l, Qt::Key_Down);
             EXPECT_EQ(l->ItemIndex(), 1);
         },
         2},
        {"list box: a click on the row already chosen runs OnClick once",
         [](QWidget* h, int& runs) {
             auto* l = new TListBox(h, "l", 0, 0, 100, 100, 13);
             l->SetItems({"a", "b", "c"});
             // Row 1 is chosen before the handler is set. The click on it changes no selection yet
             // counts 1, and the click on row 2, which does change it, must add only 1 and not one
             // run for the click and another for the change.
             l->SetItemIndex(1);
             l->OnClick = [&runs](TObject*) { ++runs; };
             ClickRow(l, 1);
             ClickRow(l, 2);
             EXPECT_EQ(l->ItemIndex(), 2);
         },
         2},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.what);
        // A new window for each rule keeps radio buttons, focus and handlers of one rule from
        // reaching the next.
        Host host;
        int runs = 0;
        rule.act(host.get(), runs);
        EXPECT_EQ(runs, rule.expectedRuns);
    }
}

TEST(ToolkitControls, LabelsGrowOnlyWhenAutoSized) {
    Host host;
    auto* grows = new TLabel(host.get(), "grows", 10, 10, 20, 13, "a rather long caption");
    // The last argument turns the automatic size off, so the same long caption leaves the width at
    // 20.
    auto* fixed = new TLabel(host.get(), "fixed", 10, 30, 20, 13, "a rather long caption", false);
    EXPECT_GT(grows->width(), 20);
    EXPECT_EQ(fixed->width(), 20);
    grows->SetCaption("x");
    EXPECT_EQ(grows->width(), 20) << "never below its size at creation";
    auto* st = new TStaticText(host.get(), "st", 10, 50, 249, 17, QStringLiteral("Не подключено"));
    EXPECT_EQ(st->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(st->geometry(), QRect(10, 50, 249, 17));
}

TEST(ToolkitControls, ComboBoxTakesTypedTextAndKeepsItOverNewItems) {
    Host host;
    auto* cb = new TComboBox(host.get(), "cb", 16, 16, 121, 21);
    EXPECT_TRUE(cb->isEditable());
    FocusOn(cb);
    QTest::keyClicks(cb, "COM7");
    EXPECT_EQ(cb->Text(), "COM7");
    // COM7 is in neither the old nor the new list, so the typed text must live apart from the
    // items.
    cb->SetItems({"COM1", "COM3"});
    EXPECT_EQ(cb->Items(), QStringList({"COM1", "COM3"}));
    EXPECT_EQ(cb->Text(), "COM7");
    // The index counts from 0, so 1 picks COM3, and choosing an item does replace the typed text.
    cb->SetItemIndex(1);
    EXPECT_EQ(cb->Text(), "COM3");
    EXPECT_EQ(cb->ItemIndex(), 1);
}

TEST(ToolkitControls, ComboBoxMakesItsListAtFirstUse) {
    Host host;
    auto* cb = new TComboBox(host.get(), "cb", 16, 16, 121, 21);
    // Nothing of the list is made with the box: the start has no use for it.
    EXPECT_TRUE(cb->findChildren<QAbstractItemView*>().isEmpty());
    cb->SetItems({"COM1", "COM3"});
    cb->showPopup();
    // Qt's combo box makes its list when view() is called, so view() may be used only from here
    // on. The check before the first use looks for existing children instead, as asking view()
    // there would create what it tests for.
    ASSERT_TRUE(cb->view()->isVisible());
    // The items were set before the list existed, so this shows that they reach it when it is
    // made.
    EXPECT_EQ(cb->view()->model()->rowCount(), 2);
    cb->hidePopup();
}

class ToolkitForm : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: the first form made becomes the main form, and the dialog centres
        // itself over it.
        main = std::make_unique<TForm>("Form1", "Main", 300, 200, TBorderStyle::Sizeable,
                                       biSystemMenu | biMinimize | biMaximize,
                                       TPosition::ScreenCenter);
        dialog = std::make_unique<TForm>("Dialog", "Dialog", 100, 80, TBorderStyle::Single,
                                         biSystemMenu, TPosition::MainFormCenter);
    }
    std::unique_ptr<TForm> main;
    // Declared after main so that it is destroyed first, while the main form still exists.
    std::unique_ptr<TForm> dialog;
};

TEST_F(ToolkitForm, FirstFormIsTheMainForm) {
    EXPECT_EQ(TForm::MainForm(), main.get());
    EXPECT_EQ(main->windowType(), Qt::Window);
    EXPECT_EQ(dialog->windowType(), Qt::Dialog);
    EXPECT_EQ(dialog->font().pixelSize(), 11);
    if (FormFontIsTahoma()) {
        // QFontInfo tells the font really used, where QFont would only repeat the family asked
        // for. It is checked only where Tahoma is available.
        EXPECT_EQ(QFontInfo(dialog->font()).family(), "Tahoma");
    }
}

#ifndef Q_OS_WIN
// Sets an environment variable for the life of the object.
class ScopedVariable {
  public:
    // The members take the old state before the body overwrites it. The flag is needed beside the
    // value because qgetenv returns an empty array both for a variable that is unset and for one
    // set to nothing.
    ScopedVariable(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedVariable() {
        // A variable that did not exist is removed again rather than left empty, since programs
        // may treat the two differently.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(ToolkitFont, TahomaIsLookedForInTheSystemsSharedDataFolders) {
    // Where the platform keeps shared data (on Linux XDG_DATA_HOME and
    // XDG_DATA_DIRS), not at one machine's path.
    QTemporaryDir home, first, second;
    ASSERT_TRUE(home.isValid() && first.isValid() && second.isValid());
    // Made after the temporary folders, so the variables are restored before the folders they
    // point to are deleted.
    const ScopedVariable dataHome("XDG_DATA_HOME", home.path());
    // The font is later put only in the second folder, so finding it shows that the search goes on
    // past a first folder without one.
    const ScopedVariable dataDirs("XDG_DATA_DIRS", first.path() + ':' + second.path());
    // With no font in the three folders the answer is an empty string, not a guessed path.
    EXPECT_EQ(TahomaInDataFolders(), QString());
    ASSERT_TRUE(QDir(second.path()).mkpath(QStringLiteral("wine/fonts")));
    const QString file = second.filePath(QStringLiteral("wine/fonts/tahoma.ttf"));
    QFile font(file);
    // Opening for writing creates an empty file. That is enough, because the search goes by the
    // file's name and does not read it as a font.
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    font.close();
    EXPECT_EQ(TahomaInDataFolders(), file);
}
#endif

TEST_F(ToolkitForm, ShowModalRunsUntilClosedAndOnlyHides) {
    main->show();
    int closes = 0;
    // The handler decides through the action it gets by reference. Setting caNone refuses the
    // close, and leaving it alone, as on the second call, lets the form hide.
    dialog->OnClose = [&](TObject*, TCloseAction& action) {
        ++closes;
        if (closes == 1)
            action = TCloseAction::caNone; // the first close is refused
    };
    // A QPointer turns null when its object is deleted, so it shows after the loop whether closing
    // destroyed the form.
    QPointer<TForm> alive(dialog.get());
    ModalScript script;
    // The script is set up before ShowModal because that call does not return until the form is
    // closed, so the steps have to run from inside its loop.
    script.Then([&](QWidget* modal) {
        EXPECT_EQ(modal, dialog.get());
        EXPECT_TRUE(dialog->IsModalShowing());
        // Qt keeps input from a window behind a modal one without disabling it, so either is
        // accepted: the main form disabled, or the dialog as the active modal widget.
        EXPECT_FALSE(main->isEnabled() && QApplication::activeModalWidget() != dialog.get());
        dialog->Close();
        EXPECT_TRUE(dialog->isVisible());
        dialog->Close();
    });
    dialog->ShowModal();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(alive);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->IsModalShowing());
}

TEST_F(ToolkitForm, ModalFormIsCentredOverTheMainForm) {
    main->move(40, 30);
    main->show();
    ModalScript script;
    QPoint centre;
    script.Then([&](QWidget*) {
        // Taken while the dialog is up, as the place is decided for showing it and Close hides it
        // again.
        centre = dialog->frameGeometry().center();
        dialog->Close();
    });
    dialog->ShowModal();
    // The length is the horizontal plus the vertical distance, so being off by 2 and 2 passes and
    // by 3 and 2 fails. The slack leaves room for rounding and window frames.
    EXPECT_LE((centre - main->frameGeometry().center()).manhattanLength(), 4);
}

TEST_F(ToolkitForm, ActivationRunsWhenFirstActiveAndNotAfterAModalDialog) {
    int activations = 0;
    main->OnActivate = [&](TObject*) { ++activations; };
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), 2000));
    EXPECT_EQ(activations, 1);

    ModalScript script;
    // Two steps for two loops: the first closes the dialog, the second answers the message box
    // that opens after it.
    script.Then(CloseWindow()).Then(AnswerBox(QMessageBox::Ok));
    dialog->ShowModal();
    MessageBoxW(main.get(), "text", "caption", MB_OK);
    EXPECT_TRUE(script.Finished());
    // The main form is made active again, which must not count as a new activation: the count
    // stays at 1 from its first showing.
    main->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.get(), 2000));
    EXPECT_EQ(activations, 1);
}

TEST_F(ToolkitForm, AfterStartWaitsForTheMainFormPaintedAndActiveThenForIdle) {
    std::vector<QString> ran;
    AfterStart(main.get(), [&] { ran.push_back("main"); });
    // Queued like the other work, but its context is destroyed before the start, so it must be
    // dropped without running.
    auto gone = std::make_unique<QObject>();
    AfterStart(gone.get(), [&] { ran.push_back("gone"); });
    // The condition is never met, so this simply turns the event loop for its whole time and gives
    // work that comes too early the chance to show itself.
    RunLoopUntil([] { return false; }, 50);
    EXPECT_TRUE(ran.empty()) << "ran before the main form was up";

    // A dialog painted and active is not the start.
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get(), 2000));
    RunLoopUntil([] { return false; }, 50);
    EXPECT_TRUE(ran.empty()) << "ran for another form's paint";
    dialog->hide();

    gone.reset();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), 2000));
    ASSERT_TRUE(RunLoopUntil([&] { return !ran.empty(); }));
    // Some more turns of the loop after the first work ran, as the dropped work could otherwise
    // still arrive after the check.
    RunLoopUntil([] { return false; }, 50);
    EXPECT_EQ(ran, std::vector<QString>{"main"}) << "work of a destroyed context ran";

    // Once started, later work runs as soon as the loop is free.
    AfterStart(main.get(), [&] { ran.push_back("later"); });
    // Even after the start the work does not run inside the AfterStart call but only once the loop
    // turns, so callers may finish their own set-up first.
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_TRUE(RunLoopUntil([&] { return ran.size() == 2; }));
}

TEST_F(ToolkitForm, WorkFirstQueuedAfterTheStartRunsAtOnce) {
    // A dialog made at its first use queues its own work, long after the
    // main form came up with nothing queued.
    EXPECT_TRUE(StartWorkPending()) << "before the start";
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), 2000));
    // Nothing is queued here, yet the start still counts as pending until the main form is up, so
    // the test has to wait for it before it queues anything.
    ASSERT_TRUE(RunLoopUntil([] { return !StartWorkPending(); }));
    bool ran = false;
    // The context is the dialog, which is not shown here: only the main form's start counts, not
    // whether the context is visible.
    AfterStart(dialog.get(), [&] { ran = true; });
    EXPECT_TRUE(RunLoopUntil([&] { return ran; }));
}

TEST_F(ToolkitForm, StartWorkIsPendingUntilItHasRunOrItsContextIsGone) {
    // The start-up measurement waits for this: work put off until after the
    // start is part of the start.
    bool ran = false;
    AfterStart(main.get(), [&] { ran = true; });
    EXPECT_TRUE(StartWorkPending()) << "before the start";
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), 2000));
    ASSERT_TRUE(RunLoopUntil([&] { return ran; }));
    EXPECT_FALSE(StartWorkPending());

    // Posted, then dropped unrun with its context.
    auto context = std::make_unique<QObject>();
    AfterStart(context.get(), [] { FAIL() << "ran for a destroyed context"; });
    // The loop has not turned since the call, so the work is still waiting and counts as pending.
    EXPECT_TRUE(StartWorkPending());
    // Destroying the context must also take its work off the count, or whoever waits for the
    // pending work to end would wait for something that can no longer run.
    context.reset();
    EXPECT_FALSE(StartWorkPending());
}

TEST(ToolkitDialogs, MessageBoxesByFlags) {
    // Made before the boxes because they are opened with no owner and then take the main form,
    // which the owner check below relies on.
    TForm main("Form1", "Main", 300, 200, TBorderStyle::Sizeable, biSystemMenu,
               TPosition::ScreenCenter);
    main.show();
    struct Case {
        unsigned flags;
        QMessageBox::StandardButton press;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        int answer;
    };
    const Case cases[] = {
        {MB_ICONERROR, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, IDOK},
        {MB_ICONINFORMATION, QMessageBox::Ok, QMessageBox::Information, QMessageBox::Ok, IDOK},
        {MB_ICONQUESTION | MB_YESNO, QMessageBox::Yes, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, IDYES},
        {MB_ICONQUESTION | MB_YESNO, QMessageBox::No, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, IDNO},
        {MB_OK, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok, IDOK},
    };
    for (const Case& c : cases) {
        SeenBox seen;
        ModalScript script;
        // The step fills seen while the box is up, so it can be read once MessageBoxW has
        // returned.
        script.Then(AnswerBox(c.press, &seen));
        const int answer = MessageBoxW(nullptr, QStringLiteral("Формат файла не соответсвует"),
                                       QStringLiteral("Ошибка при загрузке конфигурации"), c.flags);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.text, QStringLiteral("Формат файла не соответсвует"));
        EXPECT_EQ(seen.caption, QStringLiteral("Ошибка при загрузке конфигурации"));
        EXPECT_EQ(seen.owner, &main) << "owned by the main window";
    }
}

TEST(ToolkitDialogs, YesNoBoxLeftWithoutAnAnswerSaysNo) {
    // Both ways out without a button are tried: closing the window and Escape. Each must give
    // IDNO, so code that goes ahead only on IDYES takes it as a refusal.
    for (const bool escape : {false, true}) {
        ModalScript script;
        script.Then([escape](QWidget* box) {
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        EXPECT_EQ(MessageBoxW(nullptr, "q", "c", MB_ICONQUESTION | MB_YESNO), IDNO);
        EXPECT_TRUE(script.Finished());
    }
}

TEST(ToolkitDialogs, ShowMessageIsAPlainBoxWithOk) {
    SeenBox seen;
    ModalScript script;
    script.Then(AnswerBox(QMessageBox::Ok, &seen));
    ShowMessage(QStringLiteral("Конфигурация загружена успешно"));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(seen.text, QStringLiteral("Конфигурация загружена успешно"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
}

TEST(ToolkitDialogs, FilterTextBecomesNameFilters) {
    // The text is a row of pairs split by bars, a label and then its pattern. *.* turns into *
    // because Qt matches the pattern literally and would leave out names without a dot.
    EXPECT_EQ(NameFiltersOf(QStringLiteral("Файлы конфигурации|*.tvr|Все файлы|*.*")),
              QStringList(
                  {QStringLiteral("Файлы конфигурации (*.tvr)"), QStringLiteral("Все файлы (*)")}));
    // Several patterns for one label are split by semicolons in the text and by spaces in Qt's
    // form.
    EXPECT_EQ(NameFiltersOf("Pictures|*.png;*.bmp"), QStringList({"Pictures (*.png *.bmp)"}));
    // An empty text gives an empty list, not a list with one empty filter.
    EXPECT_TRUE(NameFiltersOf("").isEmpty());
}

class ToolkitFileDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A file that already exists, for the case where a save dialog could ask about
        // overwriting.
        QFile existing(dir.filePath("old.tvr"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("x");
    }
    // A template, so the open and the save dialog get the same extension and filter; an empty
    // title leaves the dialog its own.
    template <class Dialog> void Setup(Dialog& d, const QString& title) {
        d.DefaultExt = "tvr";
        d.Filter = QStringLiteral("Файлы конфигурации|*.tvr|Все файлы|*.*");
        d.Title = title;
    }
    QTemporaryDir dir;
};

TEST_F(ToolkitFileDialogs, SaveDialogAddsTheExtensionAndAsksNothing) {
    struct Case {
        const char* typed;
        const char* chosen;
    };
    const Case cases[] = {
        {"new", "new.tvr"},        // the default extension is added
        {"old.tvr", "old.tvr"},    // an existing file: no question of its own
        {"notes.txt", "notes.txt"} // a name with an extension keeps it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TSaveDialog save(nullptr);
        Setup(save, QStringLiteral("Сохранить конфигурацию клавиш"));
        QString title;
        QStringList filters;
        ModalScript script;
        script.Then(ChooseFile(dir.filePath(c.typed), &title, &filters));
        ASSERT_TRUE(save.Execute());
        EXPECT_TRUE(script.Finished()) << "one dialog, no overwrite question";
        // Both paths are cleaned first, so a difference in how the separators are written does not
        // fail the comparison.
        EXPECT_EQ(QDir::cleanPath(save.FileName), QDir::cleanPath(dir.filePath(c.chosen)));
        EXPECT_EQ(title, QStringLiteral("Сохранить конфигурацию клавиш"));
        EXPECT_EQ(filters, NameFiltersOf(save.Filter));
    }
}

TEST_F(ToolkitFileDialogs, OpenDialogTakesAnyNameAndCanBeCancelled) {
    TOpenDialog open(nullptr);
    Setup(open, QString());
    QString title;
    {
        ModalScript script;
        script.Then(ChooseFile(dir.filePath("missing.tvr"), &title));
        // The file does not exist, yet Execute accepts the name, so the caller has to deal with a
        // file that cannot be opened.
        ASSERT_TRUE(open.Execute());
        EXPECT_EQ(QDir::cleanPath(open.FileName), QDir::cleanPath(dir.filePath("missing.tvr")));
        EXPECT_FALSE(title.isEmpty()) << "the dialog's own title";
    }
    {
        // The same dialog object is run again with a new script, and cancelling makes Execute
        // return false even though the earlier run succeeded.
        ModalScript script;
        script.Then(CancelFileDialog());
        EXPECT_FALSE(open.Execute());
        EXPECT_TRUE(script.Finished());
    }
}

TEST(ToolkitStart, QtTranslationsGiveRussianStandardTexts) {
    QTranslator* translator = InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_NE(translator, nullptr);
    SeenBox seen;
    QString yes;
    ModalScript script;
    script.Then([&](QWidget* box) {
        // The text is read while the box is open, as its buttons exist only with it; the click
        // then ends its loop.
        yes = static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->text();
        static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
    });
    MessageBoxW(nullptr, "q", "c", MB_ICONQUESTION | MB_YESNO);
    // Taken out and deleted here so that it does not stay behind for other tests in the same
    // process.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    // Button texts can carry an & that marks the shortcut letter, so it is removed before
    // comparing.
    EXPECT_EQ(yes.remove(QLatin1Char('&')), QStringLiteral("Да"));
}

// The start installs Qt's Russian texts for the program's language, also when
// the system's is another (these tests run under C.UTF-8 or whatever the
// machine has): no box shows "Yes" and "Cancel" beside Russian texts.
TEST(ToolkitStart, StandardTextsFollowTheProgramNotTheSystem) {
    SeenBox seen;
    QStringList texts;
    ModalScript script;
    script.Then([&](QWidget* widget) {
        auto* box = static_cast<QMessageBox*>(widget);
        // The texts are gathered in this fixed order, which the expected list below follows, and
        // not in the order the buttons have on screen.
        for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            texts << box->button(button)->text().remove(QLatin1Char('&'));
        // Any button would do to end the box, since only the texts are checked and not the answer.
        box->button(QMessageBox::Cancel)->click();
    });
    MessageBoxW(nullptr, "q", "c", MB_ICONQUESTION | MB_YESNOCANCEL);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(texts,
              QStringList({QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}));
}

} // namespace
