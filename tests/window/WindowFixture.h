#pragma once
// The main window under test. The three forms are created once for the whole
// test program, in the program's order, and the main window is shown and
// activated as at start-up; the list of system ports comes from a list the
// tests set. Every test after the first puts the window back into the state
// of a fresh start (disconnected, start image, empty rows, neither the bus
// monitor nor the button test made) before it runs, so the first test of a
// run sees the window exactly as the program starts.

#include "ConfigImage.h"
#include "ConfigRows.h"
#include "PortInfo.h"
#include "ProgramForms.h"
#include "TestFiles.h"
#include "TestImages.h"
#include "UiTestSupport.h"
#include "Unit1.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCheckBox;

namespace wintest {

using testsupport::AsBytes;
using testsupport::Bytes;
using testsupport::ExpectedRowTexts;
using testsupport::ImageVector;
using testsupport::PatternImage;
using testsupport::ReadFile;
using testsupport::RowTexts;
using testsupport::SetImage;
using testsupport::WriteFile;

// The system's port names that discovery sees, and what the system knows of
// some of them (none by default).
QStringList& SystemPorts();
QMap<QString, PortInfo>& SystemPortDetails();
// How often discovery has asked for them, in all, and by the end of start-up.
int SourceCalls();
int SourceCallsAtStart();
// Whether either picker existed once the start was over.
bool PickersMadeByStart();
// The list the system gives unless a test sets another.
QStringList DefaultSystemPorts();

// The edit boxes and direction check boxes of the 19 rows, in row order
// (nullptr as check box for the bus rows).
TEdit* RowEdit(int row);
TCheckBox* RowCheck(int row);

// Real mouse clicks: in the middle of a control, and on a check box's box.
void Click(QWidget* control);
void ClickCheckBox(TCheckBox* box);

// The checked states of the 15 direction boxes as a bit word of slots.
uint32_t CheckedDirections();
// The direction bits that have a box in the window.
uint32_t RowDirectionBits();

// The six controls that connecting switches, enabled or not, in the order
// cbComPorts, btFindDev, btConnect, btDisconnect, btReadConf, btWriteConf.
std::vector<bool> ConnectionEnables();
const std::vector<bool>& DisconnectedEnables();
const std::vector<bool>& ConnectedEnables();

// Marks every row's text with a text no image gives, so a test sees whether
// the window was redrawn since.
void MarkRowsStale();
bool RowsStale();
inline const QString kStale = QStringLiteral("(not redrawn)");

// A step on a picker (or another form of the program) that came up modally:
// waits until it is active, then runs inside on it.
template <class Form> uitest::Step OnForm(std::function<void(Form*)> inside) {
    return [inside](QWidget* modal) {
        auto* form = qobject_cast<Form*>(modal);
        if (!form) {
            ADD_FAILURE() << "expected " << Form::staticMetaObject.className() << ", found "
                          << modal->metaObject()->className();
            modal->close();
            return;
        }
        if (!form->isActiveWindow()) {
            form->activateWindow();
            if (!QTest::qWaitForWindowActive(form, 2000))
                ADD_FAILURE() << "the picker did not become active";
        }
        inside(form);
    };
}

// A step on a file dialog: types path into its name field and accepts it,
// as a user typing a full name would; records the title and name filters.
uitest::Step TypeFileName(const QString& path, QString* title = nullptr,
                          QStringList* nameFilters = nullptr);

// Makes the main window shown and active again.
void ShowMainWindow();

class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    // Closes, as a failure, any modal window that no step of a test answers,
    // so that a window opened where none should be never stops the run.
    std::unique_ptr<uitest::ModalScript> strayGuard_;
};

// A main-window test whose windows keep what they keep between runs (their
// sizes, column widths) in settings of the test's own.
class MainWindowOwnSettings : public MainWindow {
  protected:
    void SetUp() override;

    QTemporaryDir settings;
};

} // namespace wintest
