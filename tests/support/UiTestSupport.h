#pragma once
// Helpers for widget tests: act inside modal windows (message boxes, file
// dialogs, the program's own modal forms) while the code under test waits in
// their modal loop, and drive controls with the mouse and keyboard.
//
//     uitest::ModalScript script;
//     script.Then(uitest::ChooseFile("/tmp/a.tvr"))
//           .Then(uitest::AnswerBox(QMessageBox::Yes, &question));
//     Form1->btSave->click();          // returns when both have been answered
//     EXPECT_TRUE(script.Finished());
//
// Each step runs once, on the next modal window that comes up after the
// window of the previous step has gone; it runs from the event loop, so a step
// may itself open further modal windows. A modal window that is still up when
// no step is left for it is closed after a while and reported as a failure,
// so a test never hangs.

#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <ostream>
#include <vector>

// Readable texts in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class QListWidget;
class QWidget;

namespace uitest {

using Step = std::function<void(QWidget* modal)>;

class ModalScript {
  public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& Then(Step step);
    // How many steps have run, and whether all have.
    int StepsRun() const { return next_; }
    bool Finished() const { return next_ == int(steps_.size()); }
    // Runs the event loop until every step has run (its window came up),
    // at most timeoutMs; true when all have.
    bool WaitFinished(int timeoutMs);

  private:
    void Poll();

    std::vector<Step> steps_;
    int next_ = 0;
    QPointer<QWidget> handled_;
    int strayTicks_ = 0;
    QTimer timer_;
    QEventLoop* waiting_ = nullptr; // WaitFinished's, while it waits
};

// What a message box showed.
struct SeenBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* owner = nullptr;
};

// Answers a message box with one of its buttons, recording what it showed.
Step AnswerBox(QMessageBox::StandardButton button, SeenBox* seen = nullptr);
// Chooses a file in a file dialog by typing its name and accepting; records
// the dialog's title and name filters.
Step ChooseFile(const QString& path, QString* title = nullptr, QStringList* nameFilters = nullptr);
// Cancels a file dialog.
Step CancelFileDialog();
// Closes the modal window as its title-bar close box would.
Step CloseWindow();
// Runs f on the modal window (a form of the program, say) and leaves it open.
Step Examine(std::function<void(QWidget*)> f);

// The modal window that is up, or nullptr.
QWidget* ActiveModal();

// Mouse on list rows: a click (with modifiers) and a double click on row.
void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void DoubleClickRow(QListWidget* list, int row);
// The names of the controls that Tab visits in window, in order.
QStringList TabOrder(QWidget* window);
// Gives widget the keyboard focus as a user's Tab or click would, making its
// window the active one first.
void FocusOn(QWidget* widget);

// Runs the event loop as the program does, waiting whenever there is nothing
// to do (QTest's waits never do), until done() holds or ms have passed.
// Returns done().
bool RunLoopUntil(const std::function<bool()>& done, int ms = 5000);

} // namespace uitest
