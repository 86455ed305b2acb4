/*
 * Runs the program's real forms once for the whole test run and gives the tests the means to drive
 * and read them. A global googletest environment creates the forms, shows the main window and
 * waits until the start's work is done; MainWindow::SetUp then resets that same window instead of
 * creating a new one. Port discovery gets its names from g_systemPorts, and the row helpers reach
 * the controls through Form1, so they work only while the environment is set up.
 */
#include "WindowFixture.h"

#include "PortDiscovery.h"
#include "SlotTexts.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <cstring>

namespace wintest {

namespace {

QStringList g_systemPorts;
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
        // The tests close the main window and show it again.
        QApplication::setQuitOnLastWindowClosed(false);
        g_systemPorts = DefaultSystemPorts();
        // The source reads g_systemPorts at each call, so editing the list changes what the next
        // request gets. It is set before the forms are created, so that requests made by the start
        // are counted too.
        SetPortNameSource([] {
            ++g_sourceCalls;
            return g_systemPorts;
        });
        CreateForms();
        Form1->show();
        Form1->activateWindow();
        if (!QTest::qWaitForWindowActive(Form1, 2000))
            ADD_FAILURE() << "the main window did not become active";
        // The start's work goes on in the event loop after the window is shown; the records below
        // would be taken too early without this wait.
        if (!uitest::RunLoopUntil([] { return !StartWorkPending(); }))
            ADD_FAILURE() << "the start did not end";
        g_sourceCallsAtStart = g_sourceCalls;
        g_pickersMadeByStart = Form2 || Form3;
    }
    void TearDown() override {
        // Disconnecting goes through the form's button, so it has to come before the deletes.
        if (Form1->btDisconnect->isEnabled())
            Form1->btDisconnect->Click();
        delete Form3;
        delete Form2;
        delete Form1;
        Form3 = nullptr;
        Form2 = nullptr;
        Form1 = nullptr;
        SetPortNameSource({});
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
int SourceCalls() {
    return g_sourceCalls;
}
int SourceCallsAtStart() {
    return g_sourceCallsAtStart;
}
bool PickersMadeByStart() {
    return g_pickersMadeByStart;
}
// Sorted as text, COM10 comes before COM3; sorted by number, after it.
QStringList DefaultSystemPorts() {
    return {"COM3", "LPT1", "COM10", "C:"};
}

// Returns a copy, so a test can keep the bytes from before an action and compare them with the
// image afterwards.
Bytes ImageVector() {
    const uint8_t* p = ImageBytes(ProgramImage());
    return Bytes(p, p + kImageSize);
}

// A wrong size ends this function before the copy, but the calling test goes on. The rows keep
// their old texts until Form1->Refresh() runs.
void SetImage(const Bytes& bytes) {
    ASSERT_EQ(bytes.size(), size_t(kImageSize));
    std::memcpy(ImageBytes(ProgramImage()), bytes.data(), kImageSize);
}

// The sum is cut to 8 bits: with seed 0x21 (33), byte 3 is 33 + 87 + 0 = 120, and byte 8 is 33 +
// 232 + 1 = 266, stored as 10.
Bytes PatternImage(uint8_t seed) {
    Bytes b(kImageSize);
    for (int i = 0; i < kImageSize; ++i)
        b[size_t(i)] = uint8_t(seed + i * 29 + (i >> 3));
    b[0] = b[1] = 0xFF;
    b[2] = 0x01;
    return b;
}

// row must be from 0 to kRowCount - 1; row 0 is Edit1. The table is filled at each call, as Form1
// exists only after the start.
TEdit* RowEdit(int row) {
    TEdit* const edits[kRowCount] = {Form1->Edit1,  Form1->Edit2,  Form1->Edit3,  Form1->Edit4,
                                     Form1->Edit5,  Form1->Edit6,  Form1->Edit7,  Form1->Edit8,
                                     Form1->Edit9,  Form1->Edit10, Form1->Edit11, Form1->Edit12,
                                     Form1->Edit13, Form1->Edit14, Form1->Edit15, Form1->Edit16,
                                     Form1->Edit17, Form1->Edit18, Form1->Edit19};
    return edits[row];
}

TCheckBox* RowCheck(int row) {
    TCheckBox* const checks[kPinRowCount] = {
        Form1->CheckBox1,  Form1->CheckBox2,  Form1->CheckBox3,  Form1->CheckBox4,
        Form1->CheckBox5,  Form1->CheckBox6,  Form1->CheckBox7,  Form1->CheckBox8,
        Form1->CheckBox9,  Form1->CheckBox10, Form1->CheckBox11, Form1->CheckBox12,
        Form1->CheckBox13, Form1->CheckBox14, Form1->CheckBox15};
    return row < kPinRowCount ? checks[row] : nullptr;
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

QStringList RowTexts() {
    QStringList texts;
    for (int r = 0; r < kRowCount; ++r)
        texts << RowEdit(r)->text();
    return texts;
}

// Built from the image alone, without reading the edit boxes, so a comparison with RowTexts finds
// a row that was not redrawn.
QStringList ExpectedRowTexts() {
    QStringList texts;
    for (int r = 0; r < kRowCount; ++r)
        texts << SlotText(ProgramImage(), kRows[r].slot);
    return texts;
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
    // Set before the early return and the reset below, so the first test and the reset itself are
    // guarded as well.
    strayGuard_ = std::make_unique<uitest::ModalScript>();
    if (!g_testRan) {
        // The first test of a run sees the window as the program started it.
        g_testRan = true;
        return;
    }
    if (Form1->btDisconnect->isEnabled())
        Form1->btDisconnect->Click();
    // Catches a port that is still open although the Disconnect button is off.
    if (PortHandle != INVALID_HANDLE_VALUE)
        ClosePort(PortHandle);
    ShowMainWindow();
    // The port lists go back to their defaults before ComPortList runs, and the image before
    // Refresh, so neither shows what the last test left.
    Form1->ExtraPorts.clear();
    g_systemPorts = DefaultSystemPorts();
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

QByteArray AsBytes(const Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// A short or failed write gives false, as the count written must equal the content's size.
bool WriteFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// The marker keeps a failed open apart from an empty file, which gives an empty array.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

} // namespace wintest
