/*
 * Starts the program's forms once and puts the shared window, image and simulated device into a
 * known state before a test. Form1 and the program image outlive single tests, so SimWindow
 * disconnects and refills them each time. The click and wait helpers then drive the window and
 * watch the device from the test's side.
 */
#include "FaultSupport.h"

#include "Unit1.h"

#include <QAbstractButton>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace fault {

namespace {

class FormsEnvironment : public ::testing::Environment {
  public:
    void TearDown() override { testsupport::EndProgramForms(); }
};

} // namespace

void EnsureForms() {
    // Form1 doubles as the mark that the forms exist, so the environment that ends them is
    // registered once.
    if (Form1)
        return;
    ::testing::AddGlobalTestEnvironment(new FormsEnvironment);
    testsupport::StartProgramForms();
}

Bytes Pattern(uint8_t seed) {
    const Bytes image = testsupport::PatternImage(seed);
    Bytes c(image.begin() + 4, image.end());
    // c[0] is image byte 4, as the first four bytes were dropped.
    c[0] &= static_cast<uint8_t>(~FLAG_IBUS_TO_CDC);
    return c;
}

void FillProgramImage(uint8_t seed) {
    ConfigImage& img = ProgramImage();
    InitImage(img);
    const Bytes c = Pattern(seed);
    // InitImage has set bytes 0 to 3, which stay; 151 bytes from offset 4 end at byte 154.
    std::copy(c.begin(), c.end(), ImageBytes(img) + 4);
    Form1->Refresh();
}

void SimWindow::SetUp() {
    EnsureForms();
    ASSERT_TRUE(dir.isValid());
    sim.SetLinkPath(dir.filePath("device").toStdString());
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    // An earlier test may have left the shared window connected.
    if (Form1->btDisconnect->isEnabled())
        Form1->btDisconnect->click();
    Form1->cbComPorts->SetText(QString::fromStdString(sim.DevicePath()));
    FillProgramImage(imageSeed_);
}

void SimWindow::TearDown() {
    if (Form1->btDisconnect->isEnabled())
        Form1->btDisconnect->click();
    sim.Stop();
}

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

uitest::Step AnswerBoxAt(QMessageBox::StandardButton button, uitest::SeenBox* seen,
                         long long* shownAt) {
    const uitest::Step answer = uitest::AnswerBox(button, seen);
    return [answer, shownAt](QWidget* modal) {
        // Taken before answering, since the answer closes the box.
        if (shownAt)
            *shownAt = NowMs();
        answer(modal);
    };
}

void ClickThrough(QWidget* button, uitest::ModalScript& script) {
    auto* b = qobject_cast<QAbstractButton*>(button);
    // A failed check leaves only this function, so callers must still check script.Finished().
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString() << " is disabled";
    b->click();
    // Steps whose window has not come up yet (none should be left).
    script.WaitFinished(2000);
}

bool WaitUntilBack(DeviceSim& sim, int timeoutMs) {
    // Told by the device when it comes back; the state outlives this wait,
    // as the device may tell it late.
    struct Back {
        std::mutex mutex;
        std::condition_variable told;
        bool back = false;
    };
    auto state = std::make_shared<Back>();
    sim.SetPathListener([state](const std::string&) {
        // Setting the flag under the mutex keeps the wake-up from slipping between the waiter's
        // check and its sleep.
        std::lock_guard<std::mutex> lock(state->mutex);
        state->back = true;
        state->told.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        // Gone() also covers a device that was back before the listener was set.
        state->told.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return state->back || !sim.Gone(); });
    }
    sim.SetPathListener({});
    return !sim.Gone();
}

} // namespace fault
