#include "WindowFixture.h"

#include "PortDiscovery.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace wintest {

namespace {

QStringList g_systemPorts;
QMap<QString, PortInfo> g_portDetails;
int g_sourceCalls = 0;
// -1 and true stand until the start has been measured, so a test that expects no early picker
// fails if SetUp never got that far.
int g_sourceCallsAtStart = -1;
bool g_pickersMadeByStart = true;
bool g_testRan = false;

// Creates the forms as the program does and ends them after the last test.
class WindowEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        g_systemPorts = DefaultSystemPorts();
        SetPortSource([] {
            ++g_sourceCalls;
            QList<PortInfo> ports;
            for (const QString& name : g_systemPorts) {
                PortInfo port = g_portDetails.value(name);
                port.name = name;
                ports << port;
            }
            return ports;
        });
        testsupport::StartProgramForms();
        g_sourceCallsAtStart = g_sourceCalls;
        g_pickersMadeByStart = Form2 || Form3;
    }
    void TearDown() override {
        testsupport::EndProgramForms();
        SetPortSource({});
    }
};

// Registered during static initialization, before any test runs; googletest owns the environment
// and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

} // namespace

QStringList& SystemPorts() {
    return g_systemPorts;
}
QMap<QString, PortInfo>& SystemPortDetails() {
    return g_portDetails;
}
int SourceCalls() {
    return g_sourceCalls;
}
int SourceCallsAtStart() {
    return g_sourceCallsAtStart;
}
bool PickersMadeByStart() {
    return g_pickersMadeByStart;
}
QStringList DefaultSystemPorts() {
    return {"COM3", "LPT1", "COM10", "C:"};
}

TEdit* RowEdit(int row) {
    return Form1->SlotEdits[kRows[row].slot];
}

TCheckBox* RowCheck(int row) {
    return Form1->SlotChecks[kRows[row].slot];
}

void Click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
}

// A plain click would land in the middle of the widget, so the style is asked where it draws the
// indicator.
void ClickCheckBox(TCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

// The bit is the row's slot, not its number: a checked row with slot 5 adds 0x20, wherever it
// stands in the window.
uint32_t CheckedDirections() {
    uint32_t word = 0;
    for (int r = 0; r < kPinRowCount; ++r)
        if (RowCheck(r)->isChecked())
            word |= 1u << kRows[r].slot;
    return word;
}

uint32_t RowDirectionBits() {
    uint32_t bits = 0;
    for (int r = 0; r < kPinRowCount; ++r)
        bits |= 1u << kRows[r].slot;
    return bits;
}

std::vector<bool> ConnectionEnables() {
    return {Form1->cbComPorts->isEnabled(), Form1->btFindDev->isEnabled(),
            Form1->btConnect->isEnabled(),  Form1->btDisconnect->isEnabled(),
            Form1->btReadConf->isEnabled(), Form1->btWriteConf->isEnabled()};
}

const std::vector<bool>& DisconnectedEnables() {
    static const std::vector<bool> v = {true, true, true, false, false, false};
    return v;
}

const std::vector<bool>& ConnectedEnables() {
    static const std::vector<bool> v = {false, false, false, true, true, true};
    return v;
}

void MarkRowsStale() {
    for (int r = 0; r < kRowCount; ++r)
        RowEdit(r)->setText(kStale);
}

// One redrawn row is enough for false; true means that every row still has the mark.
bool RowsStale() {
    for (int r = 0; r < kRowCount; ++r)
        if (RowEdit(r)->text() != kStale)
            return false;
    return true;
}

// title and nameFilters are filled when the step runs, not here, so what they point to must live
// until then.
uitest::Step TypeFileName(const QString& path, QString* title, QStringList* nameFilters) {
    return [path, title, nameFilters](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name) {
            ADD_FAILURE() << "expected a file dialog, found " << modal->metaObject()->className();
            modal->close();
            return;
        }
        if (title)
            *title = dialog->windowTitle();
        if (nameFilters)
            *nameFilters = dialog->nameFilters();
        name->setText(path);
        // accept is protected in QFileDialog but public in QDialog; being virtual, the call still
        // runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept(); // what the dialog's accept button runs
    };
}

void ShowMainWindow() {
    if (!Form1->isVisible())
        Form1->show();
    if (!Form1->isActiveWindow()) {
        Form1->activateWindow();
        if (!QTest::qWaitForWindowActive(Form1, 2000))
            ADD_FAILURE() << "the main window did not become active";
    }
}

void MainWindow::SetUp() {
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(uitest::ActiveModal(), nullptr) << "a modal window is left open";
    strayGuard_ = std::make_unique<uitest::ModalScript>();
    if (!g_testRan) {
        // The first test of a run sees the window as the program started it.
        g_testRan = true;
        return;
    }
    // What the windows of the test before asked of the window system (a
    // monitor shown and closed again before its activation came back) is
    // delivered now: arriving later, it would make that hidden window the
    // active one in the middle of this test, and keys typed would go there.
    QCoreApplication::processEvents();
    if (Form1->btDisconnect->isEnabled())
        Form1->btDisconnect->Click();
    if (PortHandle != INVALID_HANDLE_VALUE)
        ClosePort(PortHandle);
    // A fresh start has neither the monitor nor the button test, which are
    // made at their buttons' first click: kept from the test before, they
    // would watch this test's connection from its first exchange and carry
    // the sizes of that test's settings.
    delete Form1->ButtonTest;
    Form1->ButtonTest = nullptr;
    delete Form1->Monitor;
    Form1->Monitor = nullptr;
    ShowMainWindow();
    Form1->ExtraPorts.clear();
    g_systemPorts = DefaultSystemPorts();
    g_portDetails.clear();
    InitImage(ProgramImage());
    Form1->Refresh();
    Form1->disconnected();
    Form1->cbComPorts->clear();
    Form1->cbComPorts->setEditText(QString());
    Form1->ComPortList();
    Form1->OpenDialog1->FileName.clear();
    Form1->SaveDialog1->FileName.clear();
    Form1->Edit1->setFocus();
}

// The pickers are null until their first use, hence the check before isVisible.
void MainWindow::TearDown() {
    strayGuard_.reset();
    // A test that failed half-way may leave a picker up; end it.
    for (TForm* f : {static_cast<TForm*>(Form2), static_cast<TForm*>(Form3)})
        if (f && f->isVisible())
            f->hide();
}

void MainWindowOwnSettings::SetUp() {
    MainWindow::SetUp();
    ASSERT_TRUE(settings.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
}

} // namespace wintest
