// The window, its pickers and the bus monitor on the screen that the test
// program runs on: the offscreen platform's screen as the test's
// registration sets it (a car's 800 by 480 screen, the same less a panel, a
// tablet at 150 %, twice the scale, or a screen that holds everything). Each
// window lies within the screen; where the screen holds its design it is
// exactly as designed, where not its content scrolls; every control of the
// usual flow is reached by the mouse wheel and answers a real click, the
// keyboard alone edits a row, and a finger's drag scrolls a picker's list.

#include "BusMonitorForm.h"
#include "ButtonTestForm.h"
#include "DeviceSim.h"
#include "ScreenFit.h"
#include "Unit2.h"
#include "Unit3.h"
#include "UsageLists.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

using namespace uitest;
using namespace wintest;

namespace {

QRect Available() {
    return Form1->screen()->availableGeometry();
}

// The scroll area a window scrolls its content in; none where it shows its
// design whole.
QScrollArea* FitArea(QWidget* window) {
    return window->findChild<QScrollArea*>(QStringLiteral("ScreenFitArea"),
                                           Qt::FindDirectChildrenOnly);
}

// The part of control that its parents leave in view, in its window's
// coordinates.
QRect ShownPart(const QWidget* control) {
    QRect part = control->rect();
    const QWidget* w = control;
    while (!w->isWindow()) {
        part.translate(w->pos());
        w = w->parentWidget();
        part &= w->rect();
    }
    return part;
}

bool WhollyShown(const QWidget* control) {
    const QRect part = ShownPart(control);
    const QRect onScreen(control->window()->mapToGlobal(part.topLeft()), part.size());
    return part.size() == control->size() && Available().contains(onScreen);
}

// Expects window, frame and all, within the screen's available area, and,
// where the area holds its design, no scroll area.
void ExpectFitted(QWidget* window, QSize design) {
    SCOPED_TRACE(window->objectName().toStdString());
    EXPECT_TRUE(Available().contains(window->frameGeometry()))
        << "frame " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    const QMargins frame = window->windowHandle()->frameMargins();
    const bool holds =
        Available().size().shrunkBy(frame).expandedTo(design) == Available().size().shrunkBy(frame);
    if (holds) {
        EXPECT_EQ(FitArea(window), nullptr) << "the design fits: nothing scrolls";
        EXPECT_EQ(window->size(), design);
    } else {
        ASSERT_NE(FitArea(window), nullptr) << "too big for the screen, yet nothing scrolls";
        EXPECT_EQ(FitArea(window)->widget()->size(), design) << "nothing is scaled down";
    }
}

// Turns the mouse wheel over a scroll bar of control's window until the
// whole of control is in view, as a user looking for it would.
void Reveal(QWidget* control) {
    QWidget* window = control->window();
    for (int turn = 0; turn < 200 && !WhollyShown(control); ++turn) {
        QScrollArea* area = FitArea(window);
        ASSERT_NE(area, nullptr) << control->objectName().toStdString()
                                 << " is out of view and nothing scrolls";
        const QRect inView(control->mapTo(area->viewport(), QPoint()), control->size());
        const QRect view = area->viewport()->rect();
        QScrollBar* bar = nullptr;
        int delta = 0;
        if (inView.bottom() > view.bottom() || inView.top() < view.top()) {
            bar = area->verticalScrollBar();
            delta = inView.bottom() > view.bottom() ? -120 : 120;
        } else {
            bar = area->horizontalScrollBar();
            delta = inView.right() > view.right() ? -120 : 120;
        }
        ASSERT_TRUE(bar->isVisible())
            << "no scroll bar to reach " << control->objectName().toStdString();
        const QPoint at = bar->rect().center();
        QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
    }
    ASSERT_TRUE(WhollyShown(control))
        << control->objectName().toStdString() << " never came into view";
}

// A real click: on the window at the point where control shows, which must
// be control's there (nothing covers it, nothing clips it).
void ClickAt(QWidget* control, QPoint at) {
    QWidget* window = control->window();
    const QPoint p = control->mapTo(window, at);
    QWidget* hit = window->childAt(p);
    ASSERT_TRUE(hit == control || control->isAncestorOf(hit))
        << control->objectName().toStdString() << " is covered by "
        << (hit ? hit->metaObject()->className() : "nothing");
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
}

void ClickShown(QWidget* control) {
    Reveal(control);
    ClickAt(control, control->rect().center());
}

void ClickShownBox(TCheckBox* box) {
    Reveal(box);
    QStyleOptionButton option;
    option.initFrom(box);
    ClickAt(box, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
}

void ClickShownRow(QListWidget* list, int row) {
    Reveal(list);
    list->scrollToItem(list->item(row));
    ClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
}

// Presses key on the widget that has the keyboard focus, as the keyboard does.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

// Tabs until target has the focus; it must then be in view.
void TabTo(QWidget* target) {
    for (int i = 0; i < 80 && QApplication::focusWidget() && QApplication::focusWidget() != target;
         ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), target)
        << target->objectName().toStdString() << " sought, focus on "
        << (QApplication::focusWidget()
                ? std::string(QApplication::focusWidget()->metaObject()->className()) + " of " +
                      QApplication::focusWidget()->window()->objectName().toStdString()
                : std::string("nothing"));
    EXPECT_TRUE(WhollyShown(target))
        << "the focus brings " << target->objectName().toStdString() << " into view";
}

int KeyboardRow(int key) {
    return RowOfKey(KeyboardList(), KeyText(key, kKeyboardKeyWidth));
}

SimConfig PassingConfig() {
    SimConfig c{};
    c[0] = FLAG_IBUS_TO_CDC | FLAG_CDC_TO_IBUS;
    return c;
}

class Screen : public MainWindowOwnSettings {
  protected:
    void SetUp() override {
        MainWindowOwnSettings::SetUp();
        sim.SetConfig(PassingConfig());
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        path = QString::fromStdString(sim.PortPath());
        Form1->History->Kept();
    }
    void TearDown() override {
        if (Form1->btDisconnect->isEnabled())
            Form1->btDisconnect->Click();
        if (Form1->Monitor)
            Form1->Monitor->hide();
        if (Form1->ButtonTest)
            Form1->ButtonTest->hide();
        MainWindow::TearDown();
        sim.Stop();
    }

    QTemporaryDir files;
    DeviceSim sim;
    QString path;
};

TEST_F(Screen, TheMainWindowFitsOrIsAsDesigned) {
    ExpectFitted(Form1, QSize(654, 511));
    // The controls keep their design sizes and the form's font.
    EXPECT_EQ(RowEdit(14)->size(), QSize(209, 21));
    EXPECT_EQ(Form1->btMonitor->size(), QSize(121, 25));
    EXPECT_EQ(RowEdit(14)->font().pixelSize(), 11);
    EXPECT_EQ(Form1->btMonitor->parentWidget(), Form1->ClientArea());
}

TEST_F(Screen, MouseConnectsReadsEditsTheBottomRowsAndUsesTheMonitor) {
    // Connect and read.
    ClickShown(Form1->cbComPorts);
    Press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), path);
    ClickShown(Form1->btConnect);
    ASSERT_EQ(Form1->stState->text(), QStringLiteral("Подключено, версия: 1"));
    {
        ModalScript script;
        SeenBox seen;
        script.Then(AnswerBox(QMessageBox::Ok, &seen));
        ClickShown(Form1->btReadConf);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(seen.caption, QStringLiteral("Успех"));
    }

    // The last row through the action picker: a key chosen, applied.
    const int key = 0x1d; // z
    {
        ModalScript script;
        script.Then(OnForm<TForm2>([&](TForm2* f) {
            ExpectFitted(f, QSize(724, 450));
            ClickShownRow(f->lbKeyboard, KeyboardRow(key));
            EXPECT_TRUE(WhollyShown(f->lRes) || FitArea(f)) << "the result";
            ClickShown(f->Button1);
        }));
        ClickShown(RowEdit(14));
        EXPECT_TRUE(script.Finished()) << "steps run: " << script.StepsRun();
        EXPECT_EQ(RowEdit(14)->text(), Form2->MakeStr(1, key, 0));
    }

    // The row above made an output, through the output picker.
    {
        ModalScript script;
        script.Then(OnForm<TForm3>([&](TForm3* f) {
            ExpectFitted(f, QSize(162, 269));
            ClickShownRow(f->lbOutputs, 3);
            ClickShown(f->btApply);
        }));
        ClickShownBox(RowCheck(13));
        EXPECT_TRUE(script.Finished()) << "steps run: " << script.StepsRun();
        EXPECT_EQ(RowEdit(13)->text(), Form3->MakeStr(3, false));
    }

    // The monitor: within the screen, clear of the device's buttons where
    // the screen has room for that, its send and save at hand.
    ClickShown(Form1->btMonitor);
    TBusMonitorForm* monitor = Form1->Monitor;
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor));
    RunLoopUntil([] { return false; }, 50);
    EXPECT_TRUE(Available().contains(monitor->frameGeometry()));
    const QSize room = Available().size().shrunkBy(monitor->windowHandle()->frameMargins());
    EXPECT_EQ(room.expandedTo(monitor->minimumSizeHint()), room)
        << "its least size fits the screen: " << monitor->minimumSizeHint().width() << "x"
        << monitor->minimumSizeHint().height();
    const QRect buttons = ShownRect(Form1->GroupBox1);
    const QMargins frame = monitor->windowHandle()->frameMargins();
    const int least = monitor->minimumSizeHint().width() + frame.left() + frame.right();
    const int besideMain = std::max(Available().right() - Form1->frameGeometry().right(),
                                    Form1->frameGeometry().left() - Available().left());
    if (besideMain >= least) {
        EXPECT_FALSE(monitor->frameGeometry().intersects(Form1->frameGeometry()))
            << "beside the main window";
    } else if (std::max(buttons.left() - Available().left(),
                        Available().right() - buttons.right()) >= least) {
        EXPECT_FALSE(monitor->frameGeometry().intersects(buttons))
            << "clear of the device's buttons";
    }
    const std::vector<QWidget*> controls = {monitor->btPause, monitor->edFilter, monitor->edSend,
                                            monitor->btSend, monitor->btSaveCapture};
    for (QWidget* control : controls)
        EXPECT_TRUE(WhollyShown(control)) << control->objectName().toStdString();
    ClickShown(monitor->edSend);
    QTest::keyClicks(QApplication::focusWidget(), "mfl rad 3b 18");
    ClickShown(monitor->btSend);
    ASSERT_TRUE(sim.WaitForBusSent(1, 5000));
    EXPECT_EQ(sim.BusSent().front(), (Bytes{0x50, 0x04, 0x68, 0x3B, 0x18, 0x1F}));
    const QString saved = files.filePath(QStringLiteral("bus.cap"));
    {
        ModalScript script;
        script.Then(ChooseFile(saved)).Then(AnswerBox(QMessageBox::Ok));
        ClickShown(monitor->btSaveCapture);
        RunLoopUntil([&] { return script.Finished(); }, 3000);
    }
    EXPECT_TRUE(QFileInfo::exists(saved));

    // The button test's window opens within the screen as well.
    ShowMainWindow();
    ClickShown(Form1->btButtonTest);
    ASSERT_NE(Form1->ButtonTest, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1->ButtonTest));
    EXPECT_TRUE(Available().contains(Form1->ButtonTest->frameGeometry()));
}

TEST_F(Screen, TheButtonTestOpensWithinTheScreenAndTakesTheKeys) {
    ClickShown(Form1->btButtonTest);
    TButtonTestForm* test = Form1->ButtonTest;
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(test));
    RunLoopUntil([] { return false; }, 50);
    EXPECT_TRUE(Available().contains(test->frameGeometry()));
    // Beside the main window where there is room, else clear of the rows
    // that flash where that can be.
    const QRect rows =
        ShownRect(Form1->Edit1).united(ShownRect(Form1->Edit15)).united(ShownRect(Form1->Edit19));
    const QMargins frame = test->windowHandle()->frameMargins();
    const int least = std::max(test->minimumSizeHint().width(), test->minimumWidth()) +
                      frame.left() + frame.right();
    const int besideMain = std::max(Available().right() - Form1->frameGeometry().right(),
                                    Form1->frameGeometry().left() - Available().left());
    if (besideMain >= least) {
        EXPECT_FALSE(test->frameGeometry().intersects(Form1->frameGeometry()))
            << "beside the main window";
    } else if (std::max(rows.left() - Available().left(), Available().right() - rows.right()) >=
               least) {
        EXPECT_FALSE(test->frameGeometry().intersects(rows)) << "clear of the rows";
    }
    for (QWidget* control : std::vector<QWidget*>{test->lbHint, test->btClear, test->tvPresses})
        EXPECT_TRUE(WhollyShown(control)) << control->objectName().toStdString();
    test->activateWindow();
    ASSERT_TRUE(RunLoopUntil([test] { return QApplication::focusWidget() == test; }, 2000));
    const int before = test->Table()->rowCount();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    ASSERT_EQ(test->Table()->rowCount(), before + 1);
    EXPECT_EQ(test->Table()->Row(before).arrived, QStringLiteral("Keyboard F12"));
}

TEST_F(Screen, KeyboardAloneEditsARowThroughItsPicker) {
    ShowMainWindow();
    FocusOn(Form1->Edit1);
    TabTo(RowEdit(14));
    const int key = 0x1e; // 1
    ModalScript script;
    script.Then(OnForm<TForm2>([&](TForm2* f) {
        TabTo(f->lbKeyboard);
        Press(Qt::Key_Home);
        for (int r = 0; r < KeyboardRow(key); ++r)
            Press(Qt::Key_Down);
        TabTo(f->Button1);
        Press(Qt::Key_Space);
    }));
    Press(Qt::Key_Space);
    EXPECT_TRUE(script.Finished()) << "steps run: " << script.StepsRun();
    EXPECT_EQ(RowEdit(14)->text(), Form2->MakeStr(1, key, 0));
    // The offscreen platform hands the activation back to no window when a
    // modal one closes, as a window manager does.
    ShowMainWindow();
    EXPECT_EQ(QApplication::focusWidget(), RowEdit(14)) << "the focus is back on the row";

    // The row's "Выход" box by Space, and the output picker's apply by Tab
    // and Space.
    ModalScript outputs;
    outputs.Then(OnForm<TForm3>([&](TForm3* f) {
        TabTo(f->lbOutputs);
        Press(Qt::Key_Home);
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        TabTo(f->btApply);
        Press(Qt::Key_Space);
    }));
    TabTo(RowCheck(13));
    Press(Qt::Key_Space);
    EXPECT_TRUE(outputs.Finished()) << "steps run: " << outputs.StepsRun();
    EXPECT_TRUE(RowCheck(13)->isChecked());
    EXPECT_EQ(RowEdit(13)->text(), Form3->MakeStr(2, false));
}

TEST_F(Screen, AFingersDragScrollsThePickersListAndChoosesNothing) {
    static QPointingDevice* const touch = QTest::createTouchDevice();
    int before = -1;
    int after = -1;
    int chosenBefore = -1;
    int chosenAfter = -1;
    ModalScript script;
    script.Then(OnForm<TForm2>([&](TForm2* f) {
        QListWidget* list = f->lbKeyboard;
        Reveal(list);
        list->scrollToTop();
        before = list->verticalScrollBar()->value();
        chosenBefore = f->seKeyboard->Value();
        QWindow* window = f->windowHandle();
        const QPoint start =
            list->viewport()->mapTo(f, list->viewport()->rect().center() + QPoint(0, 120));
        QTest::touchEvent(window, touch).press(0, start);
        for (int step = 1; step <= 12; ++step) {
            QTest::qWait(10);
            QTest::touchEvent(window, touch).move(0, start - QPoint(0, 20 * step));
        }
        QTest::touchEvent(window, touch).release(0, start - QPoint(0, 240));
        RunLoopUntil([&] { return list->verticalScrollBar()->value() > before + 10; }, 3000);
        after = list->verticalScrollBar()->value();
        chosenAfter = f->seKeyboard->Value();
        f->Close();
    }));
    ClickShown(RowEdit(0));
    EXPECT_TRUE(script.Finished());
    EXPECT_GT(after, before + 10) << "the list follows the finger and flicks on";
    EXPECT_EQ(chosenAfter, chosenBefore) << "a drag is no choice";
}

// Where the main window scrolls, a finger's drag over its rows moves them,
// and the row the finger came down on opens no picker.
TEST_F(Screen, AFingersDragScrollsTheWindowAndClicksNothing) {
    QScrollArea* area = FitArea(Form1);
    if (!area)
        GTEST_SKIP() << "the window fits the screen: nothing scrolls";
    static QPointingDevice* const touch = QTest::createTouchDevice();
    ShowMainWindow();
    area->verticalScrollBar()->setValue(0);
    const int before = area->verticalScrollBar()->value();
    ModalScript none; // no picker may open
    QWindow* window = Form1->windowHandle();
    const QPoint start = RowEdit(8)->mapTo(Form1, RowEdit(8)->rect().center());
    QTest::touchEvent(window, touch).press(0, start);
    for (int step = 1; step <= 10; ++step) {
        QTest::qWait(10);
        QTest::touchEvent(window, touch).move(0, start - QPoint(0, 15 * step));
    }
    QTest::touchEvent(window, touch).release(0, start - QPoint(0, 10 * 15));
    RunLoopUntil([&] { return area->verticalScrollBar()->value() > before; }, 2000);
    RunLoopUntil([] { return false; }, 300);
    EXPECT_GT(area->verticalScrollBar()->value(), before) << "the rows follow the finger";
    EXPECT_EQ(ActiveModal(), nullptr) << "the drag opened a picker";
    EXPECT_EQ(none.StepsRun(), 0);
}

} // namespace
