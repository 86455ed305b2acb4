// The button test of the main window: real key presses on its window become
// rows with the usage they came from and the rows that hold it, the main
// window flashes those rows, and, against the simulated device, the steering
// wheel's packets for the bus buttons are rows too.

#include "ButtonTestForm.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#ifdef TAVREL_WITH_DEVICE_SIM
#include "BusFrame.h"
#include "DeviceSim.h"
#endif

using namespace uitest;
using namespace wintest;

namespace {

// B4: Keyboard a and A + Left Shift; +: Volume Increment.
void SetTheTestConfiguration() {
    WriteAction(ProgramImage(), kRows[0].slot, 1, 0x04, 0x02);
    WriteAction(ProgramImage(), kRows[15].slot, 2, 0x00e9, 0);
    Form1->Refresh();
}

// The window's size goes to settings of the test's own.
class ButtonTestWindow : public MainWindowOwnSettings {
  protected:
    void TearDown() override {
        if (Form1->ButtonTest)
            Form1->ButtonTest->hide();
        if (Form1->Monitor)
            Form1->Monitor->hide();
        MainWindow::TearDown();
    }

    // Opens the button test and gives it the keyboard, as a click does.
    TButtonTestForm* Open() {
        Click(Form1->btButtonTest);
        TButtonTestForm* test = Form1->ButtonTest;
        EXPECT_NE(test, nullptr);
        if (!test)
            return nullptr;
        // The offscreen platform lets the click's window take the
        // activation back; a user's window manager gives it to the window
        // just shown.
        test->activateWindow();
        if (!RunLoopUntil([test] { return QApplication::focusWidget() == test; }, 2000))
            ADD_FAILURE() << "the button test did not get the keyboard";
        return test;
    }
    // The widget that has the keyboard: where the system delivers a key.
    QWidget* Keyboard() {
        QWidget* w = QApplication::focusWidget();
        EXPECT_EQ(w, Form1->ButtonTest) << "the button test has the keyboard";
        return w ? w : Form1->ButtonTest;
    }
    ButtonTestTable* Table() { return Form1->ButtonTest->Table(); }
    QStringList LastRow() {
        const int r = Table()->rowCount() - 1;
        if (r < 0)
            return {};
        const ButtonTestRow& row = Table()->Row(r);
        return {row.source, row.arrived, row.rows};
    }
};

} // namespace

TEST_F(ButtonTestWindow, ButtonBesideTheMonitorsOpensOneWindowBesideTheMainOne) {
    EXPECT_EQ(Form1->btButtonTest->geometry(), QRect(487, 476, 122, 25));
    EXPECT_EQ(Form1->btButtonTest->text(), QStringLiteral("Проверка кнопок"));
    EXPECT_EQ(Form1->btButtonTest->y(), Form1->btMonitor->y());
    EXPECT_TRUE(Form1->btButtonTest->isEnabled()) << "enabled also while not connected";
    TButtonTestForm* test = Open();
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(test->isVisible());
    EXPECT_TRUE(test->isWindow());
    EXPECT_EQ(test->windowTitle(), QStringLiteral("Проверка кнопок"));
    EXPECT_FALSE(test->isModal());
    EXPECT_EQ(ActiveModal(), nullptr);
    EXPECT_TRUE(test->lbHint->text().startsWith(
        QStringLiteral("Нажимайте кнопки: клавиши, которые получает компьютер, появляются здесь")));
    EXPECT_TRUE(test->lbHint->text().contains(QStringLiteral("громкость")));
    EXPECT_TRUE(test->lbBus->isVisible()) << "says that the bus needs a connection";
    const QStringList headers = {QStringLiteral("Время"), QStringLiteral("Источник"),
                                 QStringLiteral("Что пришло"), QStringLiteral("Строка")};
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(test->tvPresses->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    EXPECT_FALSE(Form1->Monitor && Form1->Monitor->isVisible()) << "the monitor stays as it was";
    test->close();
    EXPECT_FALSE(test->isVisible());
    EXPECT_EQ(Open(), test) << "the same window comes back";
}

TEST_F(ButtonTestWindow, KeysShowTheirActionsAndTheRowsThatHoldThem) {
    SetTheTestConfiguration();
    Open();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList row;
    } cases[] = {
        {Qt::Key_A,
         Qt::ShiftModifier,
         {QStringLiteral("клавиатура"), "Keyboard a and A + Left Shift", "B4"}},
        {Qt::Key_VolumeUp, Qt::NoModifier, {QStringLiteral("клавиатура"), "Volume Increment", "+"}},
        {Qt::Key_F12,
         Qt::NoModifier,
         {QStringLiteral("клавиатура"), "Keyboard F12", QStringLiteral("нет строки")}},
        {Qt::Key_A,
         Qt::NoModifier,
         {QStringLiteral("клавиатура"), "Keyboard a and A", QStringLiteral("нет строки")}},
        // Keys that would act in another window are rows here.
        {Qt::Key_Space,
         Qt::NoModifier,
         {QStringLiteral("клавиатура"), "Keyboard Spacebar", QStringLiteral("нет строки")}},
        {Qt::Key_Tab,
         Qt::NoModifier,
         {QStringLiteral("клавиатура"), "Keyboard Tab", QStringLiteral("нет строки")}},
        {Qt::Key_Return,
         Qt::NoModifier,
         {QStringLiteral("клавиатура"), "Keyboard Return (ENTER) или Enter Channel",
          QStringLiteral("нет строки")}},
        // A lone modifier, at its release.
        {Qt::Key_Shift,
         Qt::NoModifier,
         {QStringLiteral("клавиатура"), "Keyboard Left Shift", QStringLiteral("нет строки")}},
    };
    int rows = Table()->rowCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.join(QLatin1Char(' ')).toStdString());
        QTest::keyClick(Keyboard(), c.key, c.modifiers);
        ASSERT_EQ(Table()->rowCount(), ++rows) << "one row a press";
        EXPECT_EQ(LastRow(), c.row);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$"))
                        .match(Table()->Row(rows - 1).time)
                        .hasMatch())
            << Table()->Row(rows - 1).time.toStdString();
    }
    // Neither volume-up usage held: both, and the one with the name the
    // keyboard list gives.
    InitImage(ProgramImage());
    Form1->Refresh();
    QTest::keyClick(Keyboard(), Qt::Key_VolumeUp);
    EXPECT_EQ(LastRow(), QStringList({QStringLiteral("клавиатура"),
                                      "Volume Increment или Keyboard Volume Up или KEY_VOLUMEUP",
                                      QStringLiteral("нет строки")}));
    // An auto-repeat is no new press.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
    const int before = Table()->rowCount();
    QApplication::sendEvent(Keyboard(), &repeat);
    EXPECT_EQ(Table()->rowCount(), before);

    Form1->ButtonTest->btClear->click();
    EXPECT_EQ(Table()->rowCount(), 0);
}

TEST_F(ButtonTestWindow, SystemKeyCodesTellLeftFromRight) {
    SetTheTestConfiguration();
    // A window as on X11: the key codes the X server gives.
    TButtonTestForm test(Form1, NativeKeys::XKeycode);
    test.show();
    test.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&test, 2000));
    const auto send = [&test](QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                              quint32 xKeycode) {
        QKeyEvent e(type, key, mods, xKeycode, 0, 0);
        QApplication::sendEvent(&test, &e);
    };
    const auto last = [&test] {
        const ButtonTestRow& r = test.Table()->Row(test.Table()->rowCount() - 1);
        return QStringList{r.arrived, r.rows};
    };
    send(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 62); // right shift
    send(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, 38);
    ASSERT_EQ(test.Table()->rowCount(), 1);
    EXPECT_EQ(last(),
              QStringList({"Keyboard a and A + Right Shift", QStringLiteral("нет строки")}));
    send(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, 38);
    send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, 62);
    send(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 50); // left shift
    // The Russian layout's letter on the key of A: still that key.
    send(QEvent::KeyPress, 0x0424, Qt::ShiftModifier, 38);
    EXPECT_EQ(last(), QStringList({"Keyboard a and A + Left Shift", "B4"}));
    send(QEvent::KeyRelease, 0x0424, Qt::ShiftModifier, 38);
    send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, 50);
    send(QEvent::KeyPress, Qt::Key_VolumeUp, Qt::NoModifier, 123);
    EXPECT_EQ(last(), QStringList({"Volume Increment", "+"}));
    EXPECT_EQ(test.Table()->rowCount(), 3);
}

TEST_F(ButtonTestWindow, TheRowsAPressCameFromFlashForAMoment) {
    SetTheTestConfiguration();
    WriteAction(ProgramImage(), kRows[7].slot, 1, 0x04, 0x02); // C6 too
    Form1->Refresh();
    Open();
    const auto anyFlashing = [] {
        for (int r = 0; r < kRowCount; ++r)
            if (RowEdit(r)->property("flashing").toBool())
                return true;
        return false;
    };
    // What earlier presses flashed is over.
    ASSERT_TRUE(RunLoopUntil([&] { return !anyFlashing(); }, TForm1::kFlashMs * 10));
    const QColor normal = Form1->Edit1->palette().color(QPalette::Base);
    QTest::keyClick(Keyboard(), Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(LastRow().value(2), QStringLiteral("B4, C6"));
    for (int r = 0; r < kRowCount; ++r) {
        const bool flashing = RowEdit(r)->property("flashing").toBool();
        EXPECT_EQ(flashing, r == 0 || r == 7) << "row " << RowName(r).toStdString();
    }
    EXPECT_NE(Form1->Edit1->palette().color(QPalette::Base), normal) << "highlighted";
    EXPECT_NE(Form1->Edit8->palette().color(QPalette::Base), normal);
    // A press no row holds flashes nothing.
    QTest::keyClick(Keyboard(), Qt::Key_F12);
    EXPECT_FALSE(Form1->Edit19->property("flashing").toBool());
    ASSERT_TRUE(RunLoopUntil([] { return !Form1->Edit1->property("flashing").toBool(); },
                             TForm1::kFlashMs * 10));
    EXPECT_EQ(Form1->Edit1->palette().color(QPalette::Base), normal) << "back as it was";
    EXPECT_FALSE(Form1->Edit8->property("flashing").toBool());
}

TEST_F(ButtonTestWindow, KeepsItsSizeAndColumnsForTheNextStart) {
    {
        TButtonTestForm first(nullptr, NativeKeys::None);
        first.show();
        first.resize(700, 300);
        first.tvPresses->setColumnWidth(ButtonTestTable::Arrived, 250);
        first.close();
    }
    TButtonTestForm next(nullptr, NativeKeys::None);
    EXPECT_EQ(next.size(), QSize(700, 300));
    EXPECT_EQ(next.tvPresses->columnWidth(ButtonTestTable::Arrived), 250);
}

TEST_F(ButtonTestWindow, KeepsTheNewestThousandRows) {
    ButtonTestTable table;
    for (int i = 0; i < ButtonTestTable::kMaxRows + 5; ++i)
        table.Append({QString::number(i), {}, {}, {}, false});
    EXPECT_EQ(table.rowCount(), ButtonTestTable::kMaxRows);
    EXPECT_EQ(table.Row(0).time, QStringLiteral("5"));
    EXPECT_EQ(table.Row(table.rowCount() - 1).time, QString::number(ButtonTestTable::kMaxRows + 4));
}

#ifdef TAVREL_WITH_DEVICE_SIM

namespace {

class ButtonTestOnTheBus : public ButtonTestWindow {
  protected:
    void SetUp() override {
        ButtonTestWindow::SetUp();
        SimConfig c{};
        c[0] = FLAG_IBUS_TO_CDC; // the bus passed to the port
        sim.SetConfig(c);
        sim.Update([](SimBehaviour& b) {
            for (const Bytes& p :
                 {bus::MakePacket(0x50, 0x68, {0x32, 0x11}),
                  bus::MakePacket(0x80, 0xBF, {0x11, 0x03}),
                  bus::MakePacket(0x50, 0x68, {0x3B, 0x08}), bus::MakePacket(0x50, 0xC8, {0x01})})
                b.busCapture.insert(b.busCapture.end(), p.begin(), p.end());
            b.busGapMinMs = 2;
            b.busGapMaxMs = 8;
        });
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
    }
    void TearDown() override {
        if (Form1->btDisconnect->isEnabled())
            Form1->btDisconnect->Click();
        ButtonTestWindow::TearDown();
        sim.Stop();
    }
    void Connect() {
        Form1->cbComPorts->setEditText(QString::fromStdString(sim.PortPath()));
        Click(Form1->btConnect);
        ASSERT_EQ(Form1->stState->text(), QStringLiteral("Подключено, версия: 1"));
    }
    int Find(const QString& source, const QString& arrived) {
        for (int r = 0; r < Table()->rowCount(); ++r)
            if (Table()->Row(r).source == source && Table()->Row(r).arrived == arrived)
                return r;
        return -1;
    }

    DeviceSim sim;
};

} // namespace

TEST_F(ButtonTestOnTheBus, WheelPacketsShowWithTheBusRowTheyFire) {
    // Opened before connecting; the monitor not open: the button test
    // watches the bus all the same.
    if (Form1->Monitor)
        Form1->Monitor->hide();
    TButtonTestForm* test = Open();
    ASSERT_NE(test, nullptr);
    Form1->cbIbus2cdc->SetChecked(true);
    SetTheTestConfiguration();
    Connect();
    EXPECT_TRUE(test->lbBus->isHidden()) << "connected with the bus passed: nothing to say";

    const QString volume = QStringLiteral("MFL -> RAD  32 11  громкость +");
    const QString back = QStringLiteral("MFL -> RAD  3B 08  назад нажата");
    ASSERT_TRUE(RunLoopUntil([&] { return Find(QStringLiteral("шина"), volume) >= 0; }));
    EXPECT_TRUE(Form1->Edit16->property("flashing").toBool()) << "the + row flashes";
    EXPECT_EQ(Table()->Row(Find(QStringLiteral("шина"), volume)).rows,
              QStringLiteral("+ (Volume Increment)"));
    ASSERT_TRUE(RunLoopUntil([&] { return Find(QStringLiteral("шина"), back) >= 0; }));
    EXPECT_EQ(Table()->Row(Find(QStringLiteral("шина"), back)).rows,
              QStringLiteral("< (нет действия)"));
    for (int r = 0; r < Table()->rowCount(); ++r)
        EXPECT_TRUE(Table()->Row(r).arrived.startsWith(QStringLiteral("MFL -> RAD")))
            << "only the packets the bus buttons react to: "
            << Table()->Row(r).arrived.toStdString();
    EXPECT_FALSE(Form1->Monitor->isVisible());

    // Disconnected, it says what the bus needs; connected again, with the
    // button test opened while connected, the rows come again.
    Click(Form1->btDisconnect);
    EXPECT_TRUE(test->lbBus->isVisibleTo(test));
    test->close();
    test->btClear->click();
    Connect();
    Open();
    ASSERT_TRUE(RunLoopUntil([&] { return Find(QStringLiteral("шина"), volume) >= 0; }));

    // Both open at once, and an exchange goes on as usual: both go on.
    Click(Form1->btMonitor);
    ASSERT_TRUE(Form1->Monitor->isVisible());
    const int monitorRows = Form1->Monitor->Table()->rowCount();
    ModalScript script;
    SeenBox seen;
    script.Then(AnswerBox(QMessageBox::Ok, &seen));
    Form1->History->Kept(); // no unsaved edits to ask about
    Click(Form1->btReadConf);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(seen.caption, QStringLiteral("Успех")) << seen.text.toStdString();
    SetTheTestConfiguration();
    Click(Form1->btButtonTest);
    test->btClear->click();
    EXPECT_TRUE(RunLoopUntil([&] { return Find(QStringLiteral("шина"), volume) >= 0; }));
    EXPECT_GT(Form1->Monitor->Table()->rowCount(), monitorRows);
    // The key the device typed for it comes as a row of its own.
    QTest::keyClick(Keyboard(), Qt::Key_VolumeUp);
    EXPECT_EQ(LastRow(), QStringList({QStringLiteral("клавиатура"), "Volume Increment", "+"}));
}

#endif
