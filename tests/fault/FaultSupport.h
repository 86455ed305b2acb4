#pragma once
// Shared parts of the hostile tests: the program's forms (made once for the
// whole test program, as the program makes them), a configuration to fill
// the device and the window with, and message-box steps that note when the
// box came up.

#include "ConfigImage.h"
#include "DeviceSim.h"
#include "ProgramForms.h"
#include "TestFiles.h"
#include "TestImages.h"
#include "UiTestSupport.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace fault {

using testsupport::Bytes;
using testsupport::ExpectedRowTexts;
using testsupport::ImageRange;
using testsupport::ImageVector;
using testsupport::ReadFile;
using testsupport::RowTexts;
using testsupport::WriteFile;

// Makes the forms on first use; they live until the test program ends.
// Form1 is shown and active.
void EnsureForms();

// A configuration of 151 bytes that differs from a fresh image everywhere
// it can, without the bus pass-through flag.
Bytes Pattern(uint8_t seed);

// Fills image bytes 4 to 154 with Pattern(seed) and redraws the window from
// it.
void FillProgramImage(uint8_t seed);

// The main window with a simulated device on a pseudo-terminal, reached
// through a link in dir, so that a device that comes back keeps its name:
// the port box names it and the window is disconnected. The program's image
// is filled with Pattern(imageSeed).
class SimWindow : public ::testing::Test {
  protected:
    explicit SimWindow(uint8_t imageSeed) : imageSeed_(imageSeed) {}
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir dir;
    DeviceSim sim;

  private:
    uint8_t imageSeed_;
};

// Milliseconds since a fixed point; for loose bounds only.
long long NowMs();

// Answers a message box with button, recording what it showed and when it
// came up (NowMs).
uitest::Step AnswerBoxAt(QMessageBox::StandardButton button, uitest::SeenBox* seen,
                         long long* shownAt);

// Clicks button (which must be enabled) and lets the event loop run until
// every step of the script has run.
void ClickThrough(QWidget* button, uitest::ModalScript& script);

// Waits until a device that vanished has come back (by itself, after
// reappearAfterMs), at most timeoutMs; true when it is back.
bool WaitUntilBack(DeviceSim& sim, int timeoutMs);

} // namespace fault
