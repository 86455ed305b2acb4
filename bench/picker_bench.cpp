// Picker latency: from a mouse click on a row's edit box of the main window
// to the picker painted, for the action picker (an input row) and the output
// picker (the same row made an output). Each picker is closed again as soon
// as it has been painted.
//
// The pickers are made at their first use, so their first openings are
// measured apart, each in a program of its own started as the program starts:
// a click on row B4's edit box opens the action picker, then a click on its
// check box makes the row an output and opens the output picker.
//
//   bench_pickers [ROUNDS]        (on a real display: Xvfb in scripts/bench.sh)
//   bench_pickers --first-once    one program's first openings (for the above)
#include "AppInit.h"
#include "BenchStats.h"
#include "ConfigImage.h"
#include "ConfigRows.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <memory>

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

double ClickAndWait(QWidget* control, PaintWatch& watch) {
    QElapsedTimer clock;
    watch.Arm(&clock);
    clock.start();
    // Returns when the picker has been closed again.
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    return watch.ms();
}

// The picker about to be made by the next click: watched from its creation
// on, before the click's handler shows it.
class FirstOpening : public QObject {
  public:
    explicit FirstOpening(const QString& form) : form_(form) { qApp->installEventFilter(this); }
    ~FirstOpening() override { qApp->removeEventFilter(this); }
    double ClickAndWait(QWidget* control) {
        QElapsedTimer clock;
        clock_ = &clock;
        clock.start();
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
        return watch_ ? watch_->ms() : -1;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!watch_ && e->type() == QEvent::Show && watched->objectName() == form_) {
            watch_ = std::make_unique<PaintWatch>(static_cast<TForm*>(watched));
            watch_->Arm(clock_);
        }
        return false;
    }

  private:
    QString form_;
    QElapsedTimer* clock_ = nullptr;
    std::unique_ptr<PaintWatch> watch_;
};

bool StartMainWindow() {
    CreateForms();
    Form1->show();
    Form1->activateWindow();
    if (!QTest::qWaitForWindowActive(Form1, 5000)) {
        std::fprintf(stderr, "the main window did not become active\n");
        return false;
    }
    QTest::qWait(200);
    // As the program does once its start is over.
    KeepFreedBlocksForReuse();
    return true;
}

// Prints the first openings of both pickers in this program: "ACTION OUTPUT".
int FirstOnce() {
    if (!StartMainWindow())
        return 1;
    const int slot = kRows[0].slot; // row B4, an input at start
    const double action =
        FirstOpening(QStringLiteral("Form2")).ClickAndWait(Form1->SlotEdits[slot]);
    QTest::qWait(30);
    const double output =
        FirstOpening(QStringLiteral("Form3")).ClickAndWait(Form1->SlotChecks[slot]);
    std::printf("%.3f %.3f\n", action, output);
    return action < 0 || output < 0 ? 1 : 0;
}

// Runs ROUNDS programs of FirstOnce and prints the medians.
int FirstOpenings(const QString& self, int rounds) {
    std::vector<double> action, output;
    for (int i = 0; i < rounds; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(self, {QStringLiteral("--first-once")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            std::fprintf(stderr, "a first opening was not painted\n");
            return 1;
        }
        const QList<QByteArray> v = p.readAllStandardOutput().simplified().split(' ');
        if (v.size() != 2)
            return 1;
        action.push_back(v[0].toDouble());
        output.push_back(v[1].toDouble());
    }
    Samples("picker.first_action_ms", action);
    Samples("picker.first_output_ms", output);
    Result("picker.first_action_ms", Median(action));
    Result("picker.first_output_ms", Median(output));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitializeApplication(app);
    if (argc > 1 && !std::strcmp(argv[1], "--first-once"))
        return FirstOnce();
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 25;
    if (const int failed = FirstOpenings(QCoreApplication::applicationFilePath(), rounds))
        return failed;

    if (!StartMainWindow())
        return 1;

    PaintWatch actionWatch(ActionPicker()), outputWatch(OutputPicker());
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
