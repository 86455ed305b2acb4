// Picker latency: from a mouse click on a row's edit box of the main window
// to the picker painted, for the action picker (an input row) and the output
// picker (the same row made an output). Each picker is closed again as soon
// as it has been painted.
//
//   bench_pickers [ROUNDS]        (on a real display: Xvfb in scripts/bench.sh)
#include "AppInit.h"
#include "BenchStats.h"
#include "ConfigImage.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {

// Notes the first paint of a picker after the click; once that paint is
// done, takes the time and closes the picker.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(TForm* form) : form_(form) { form->installEventFilter(this); }
    void Arm(QElapsedTimer* clock) {
        clock_ = clock;
        ms_ = -1;
    }
    double ms() const { return ms_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == form_ && e->type() == QEvent::Paint && clock_) {
            QElapsedTimer* clock = clock_;
            clock_ = nullptr;
            // Runs after this paint (and the children's, painted with it).
            QTimer::singleShot(0, form_, [this, clock] {
                ms_ = clock->nsecsElapsed() / 1e6;
                form_->Close();
            });
        }
        return false;
    }

  private:
    TForm* form_;
    QElapsedTimer* clock_ = nullptr;
    double ms_ = -1;
};

double ClickAndWait(TEdit* edit, PaintWatch& watch) {
    QElapsedTimer clock;
    watch.Arm(&clock);
    clock.start();
    // Returns when the picker has been closed again.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    return watch.ms();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitializeApplication(app);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 25;

    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form1->show();
    Form1->activateWindow();
    if (!QTest::qWaitForWindowActive(Form1, 5000)) {
        std::fprintf(stderr, "the main window did not become active\n");
        return 1;
    }
    QTest::qWait(200);
    // As the program does once its start is over.
    KeepFreedBlocksForReuse();

    PaintWatch actionWatch(Form2), outputWatch(Form3);
    ConfigImage& img = ProgramImage();
    const int slot = kRows[0].slot; // row B4
    TEdit* edit = Form1->SlotEdits[slot];
    std::vector<double> action, output;
    for (int i = 0; i < rounds; ++i) {
        SetMaskBit(img.dirMask[slot / 8], uint8_t(slot % 8), false);
        Form1->Refresh();
        QTest::qWait(30);
        action.push_back(ClickAndWait(edit, actionWatch));
        SetMaskBit(img.dirMask[slot / 8], uint8_t(slot % 8), true);
        Form1->Refresh();
        QTest::qWait(30);
        output.push_back(ClickAndWait(edit, outputWatch));
    }
    for (double v : action)
        if (v < 0) {
            std::fprintf(stderr, "the action picker was not painted\n");
            return 1;
        }
    for (double v : output)
        if (v < 0) {
            std::fprintf(stderr, "the output picker was not painted\n");
            return 1;
        }
    Samples("picker.action_ms", action);
    Samples("picker.output_ms", output);
    Result("picker.action_ms", Median(action));
    Result("picker.output_ms", Median(output));
    delete Form3;
    delete Form2;
    delete Form1;
    return 0;
}
