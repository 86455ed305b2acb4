#include "ProgramForms.h"

#include "PortWatch.h"

#include "ConfigRows.h"
#include "SlotTexts.h"
#include "StartSchedule.h"
#include "UiTestSupport.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

void StartProgramForms() {
    // The tests close the main window and show it again.
    QApplication::setQuitOnLastWindowClosed(false);
    // The port list follows only the tests' own looks (PortWatch::Check),
    // never the machine's devices or a poll.
    PortWatch::SetSystemNotices(false);
    CreateForms();
    Form1->show();
    Form1->activateWindow();
    if (!QTest::qWaitForWindowActive(Form1, 2000))
        ADD_FAILURE() << "the main window did not become active";
    if (!uitest::RunLoopUntil([] { return !StartWorkPending(); }))
        ADD_FAILURE() << "the start did not end";
}

void EndProgramForms() {
    if (Form1 && Form1->btDisconnect->isEnabled())
        Form1->btDisconnect->Click();
    delete Form3;
    delete Form2;
    delete Form1;
    Form3 = nullptr;
    Form2 = nullptr;
    Form1 = nullptr;
}

QStringList RowTexts() {
    QStringList texts;
    for (int r = 0; r < kRowCount; ++r)
        texts << Form1->SlotEdits[kRows[r].slot]->Text();
    return texts;
}

QStringList ExpectedRowTexts() {
    QStringList texts;
    for (int r = 0; r < kRowCount; ++r)
        texts << SlotText(ProgramImage(), kRows[r].slot);
    return texts;
}

} // namespace testsupport
