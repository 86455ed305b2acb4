#include "FaultSupport.h"

#include "ConfigRows.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace fault {

namespace {

class FormsEnvironment : public ::testing::Environment {
  public:
    void TearDown() override {
        if (Form1 && Form1->btDisconnect->isEnabled())
            Form1->btDisconnect->click();
        delete Form3;
        delete Form2;
        delete Form1;
        Form3 = nullptr;
        Form2 = nullptr;
        Form1 = nullptr;
    }
};

} // namespace

void EnsureForms() {
    if (Form1)
        return;
    ::testing::AddGlobalTestEnvironment(new FormsEnvironment);
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form1->show();
    Form1->activateWindow();
    if (!QTest::qWaitForWindowExposed(Form1, 2000))
        ADD_FAILURE() << "the main window was not shown";
}

Bytes ImageVector(const ConfigImage& img) {
    return Bytes(ImageBytes(img), ImageBytes(img) + kImageSize);
}

Bytes ImageRange(const ConfigImage& img, int from, int to) {
    return Bytes(ImageBytes(img) + from, ImageBytes(img) + to + 1);
}

std::vector<uint8_t> Pattern(uint8_t seed) {
    std::vector<uint8_t> c(kImageSize - 4);
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = static_cast<uint8_t>(seed + i * 29 + 7);
    c[0] &= static_cast<uint8_t>(~FLAG_IBUS_TO_CDC);
    return c;
}

void FillProgramImage(uint8_t seed) {
    ConfigImage& img = ProgramImage();
    InitImage(img);
    const std::vector<uint8_t> c = Pattern(seed);
    std::copy(c.begin(), c.end(), ImageBytes(img) + 4);
    Form1->Refresh();
}

QStringList RowTexts() {
    QStringList texts;
    for (int r = 0; r < kRowCount; ++r)
        texts << Form1->SlotEdits[kRows[r].slot]->Text();
    return texts;
}

QStringList RowTextsFromImage() {
    const ConfigImage& img = ProgramImage();
    QStringList texts;
    for (int r = 0; r < kRowCount; ++r) {
        const int s = kRows[r].slot;
        if (IsActionSlot(img, s)) {
            int32_t page, keycode, modifers;
            ReadAction(img, s, page, keycode, modifers);
            texts << Form2->MakeStr(page, keycode, modifers);
        } else {
            int32_t code;
            bool invert;
            ReadOutput(img, s, code, invert);
            texts << Form3->MakeStr(code, invert);
        }
    }
    return texts;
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
        if (shownAt)
            *shownAt = NowMs();
        answer(modal);
    };
}

void ClickThrough(QWidget* button, uitest::ModalScript& script) {
    auto* b = qobject_cast<QAbstractButton*>(button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString() << " is disabled";
    b->click();
    // Steps whose window has not come up yet (none should be left).
    for (int i = 0; i < 200 && !script.Finished(); ++i)
        QTest::qWait(10);
}

} // namespace fault
