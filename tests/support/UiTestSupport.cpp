/*
 * Drives widgets from inside the event loop while the code under test blocks in a modal one. A
 * repeating timer looks for the active modal window and hands each new one to the next queued
 * step; the factory functions build such steps for message boxes, file dialogs and forms. The
 * script must therefore exist, with its steps queued, before the call that opens the window. The
 * remaining helpers send mouse input, set or list focus, and wait for a condition.
 */
#include "UiTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace uitest {

namespace {
constexpr int kPollMs = 5;
constexpr int kStrayLimitTicks = 400; // about two seconds
} // namespace

ModalScript::ModalScript() {
    timer_.setInterval(kPollMs);
    // The timer fires in whichever event loop is running, a nested modal one included, which is
    // how the script gets its turn while exec() blocks the test.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Poll(); });
    timer_.start();
}

ModalScript::~ModalScript() {
    timer_.stop();
}

ModalScript& ModalScript::Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

QWidget* ActiveModal() {
    QWidget* w = QApplication::activeModalWidget();
    return (w && w->isVisible()) ? w : nullptr;
}

// Pairs windows with steps. If step 1 clicks a form's button that opens a box, step 2 gets the
// box; once the box has gone, the form is active again and counts as new, so step 3 gets the form.
void ModalScript::Poll() {
    QWidget* modal = ActiveModal();
    if (handled_) {
        // Wait until the window of the previous step is gone, or until
        // another modal window has come up over it.
        if (handled_->isVisible() && modal == handled_.data())
            return;
        handled_ = nullptr;
    }
    if (!modal) {
        strayTicks_ = 0;
        return;
    }
    if (next_ >= int(steps_.size())) {
        // Counts polls in a row with a window that no step is left for: 400 polls of 5 ms make
        // about 2000 ms. The count restarts whenever no modal window is up.
        if (++strayTicks_ < kStrayLimitTicks)
            return;
        ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className() << " \""
                      << modal->windowTitle().toStdString() << "\" closed by the test";
        strayTicks_ = 0;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
        return;
    }
    strayTicks_ = 0;
    handled_ = modal;
    // Advanced before the step runs, so that polls in a modal loop opened by this step already
    // offer its window to the following one.
    const int index = next_++;
    // The step runs from its own timer call, so a modal loop that it opens
    // does not stop this poll.
    QPointer<QWidget> target(modal);
    // A copy, because the timer call may come after steps_ has grown or the script has gone. If
    // the window is deleted first, the step is skipped but stays counted.
    Step step = steps_[size_t(index)];
    QTimer::singleShot(0, [step, target] {
        if (target)
            step(target.data());
    });
    // The last step has begun: a wait for it ends once it has run.
    if (Finished() && waiting_)
        QTimer::singleShot(0, waiting_, &QEventLoop::quit);
}

bool ModalScript::WaitFinished(int timeoutMs) {
    if (Finished())
        return true;
    QEventLoop loop;
    waiting_ = &loop;
    // The loop is also the timer's context object, so a timeout still pending when the loop is
    // destroyed is dropped with it.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    waiting_ = nullptr;
    return Finished();
}

// The step keeps the bare seen pointer, so the SeenBox must live until the step has run.
Step AnswerBox(QMessageBox::StandardButton button, SeenBox* seen) {
    return [button, seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            ADD_FAILURE() << "expected a message box, found " << modal->metaObject()->className();
            modal->close();
            return;
        }
        // Recorded before the click, since the click ends the box.
        if (seen) {
            seen->text = box->text();
            seen->caption = box->windowTitle();
            seen->icon = box->icon();
            seen->buttons = box->standardButtons();
            seen->owner = box->parentWidget();
        }
        QAbstractButton* b = box->button(button);
        if (!b) {
            ADD_FAILURE() << "the message box has not the button asked for";
            // done() ends the box even where close() would be ignored, as it is by a message box
            // without an escape button.
            box->done(0);
            return;
        }
        b->click();
    };
}

Step ChooseFile(const QString& path, QString* title, QStringList* nameFilters) {
    return [path, title, nameFilters](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "expected a file dialog, found " << modal->metaObject()->className();
            modal->close();
            return;
        }
        if (title)
            *title = dialog->windowTitle();
        if (nameFilters)
            *nameFilters = dialog->nameFilters();
        // As a user would: go to the folder, type the name, accept.
        const QFileInfo info(path);
        dialog->setDirectory(info.absolutePath());
        // This is the object name of the name field in Qt's own file dialog; without such a field,
        // selectFile() sets the name.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name)
            name->setText(info.fileName());
        else
            dialog->selectFile(info.fileName());
        // QFileDialog's accept() is protected, but the virtual call through QDialog reaches it. It
        // may open a question of its own, about overwriting for instance, which then goes to the
        // script's next step.
        static_cast<QDialog*>(dialog)->accept(); // runs the file dialog's own accept
        // A dialog still up has refused the name; rejecting it lets the blocked caller return.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the file dialog did not take " << path.toStdString();
            dialog->reject();
        }
    };
}

Step CancelFileDialog() {
    return [](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    };
}

Step CloseWindow() {
    return [](QWidget* modal) { modal->close(); };
}

// The window stays the handled one while it is up, so the next step waits until it closes or
// another modal window covers it.
Step Examine(std::function<void(QWidget*)> f) {
    return f;
}

void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers) {
    list->scrollToItem(list->item(row));
    // The rectangle is in viewport coordinates, so the click goes to the viewport; scrolling first
    // brings the row into it. The row must exist.
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
}

void DoubleClickRow(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // What the window system delivers for a double click: press, release,
    // then a press that is also a double click, and its release.
    QWidget* vp = list->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, at);
}

QStringList TabOrder(QWidget* window) {
    QStringList names;
    // The focus chain is a ring, so the walk ends on coming back to window.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->window() == window &&
            !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            names.append(w->objectName());
    }
    return names;
}

void FocusOn(QWidget* widget) {
    QWidget* window = widget->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window, 1000))
            ADD_FAILURE() << "window did not become active";
    }
    // The reason matters to some controls: a line edit selects its whole text when focus comes by
    // Tab.
    widget->setFocus(Qt::TabFocusReason);
}

// Tests done() before the loop, every 10 ms in it and once more for the result, so done() must
// bear repeated calls. A condition that already holds returns without running the loop.
bool RunLoopUntil(const std::function<bool()>& done, int ms) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(10);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

} // namespace uitest
