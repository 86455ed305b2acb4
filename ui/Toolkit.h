#pragma once
// A thin layer over Qt Widgets that gives the forms the behaviour they are
// written against: forms created once and shown modally again and again,
// handlers that run only on a real change, spin edits that let the user type
// beyond their limits until the focus leaves, read-only edit boxes that report
// mouse clicks, list boxes whose handlers run on user input only.
//
// A control is created with its form (or group box) as parent, its name (the
// objectName) and its place and size in pixels of the parent's client area:
//
//     Button1 = new TButton(this, "Button1", 622, 407, 75, 25, "Применить");
//     Button1->OnClick = Handler(this, &TForm2::Button1Click);
//
// Handlers receive the control that raised the event as Sender.

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <initializer_list>

class ScreenFit;

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A notify handler that calls a member function of a form.
template <class Form> TNotifyEvent Handler(Form* form, void (Form::*method)(TObject*)) {
    return [form, method](TObject* Sender) { (form->*method)(Sender); };
}

// Every form has the font of FormFont.h; work put off until after the start
// is queued by StartSchedule.h.

// ---------------------------------------------------------------- forms

enum class TBorderStyle { Sizeable, Single };
// ScreenCenter: centred on the screen at the first show; MainFormCenter:
// centred over the main form at every show.
enum class TPosition { ScreenCenter, MainFormCenter };
// What closing a form does: caHide hides it, caNone keeps it shown. Forms are
// never freed or minimised by closing.
enum class TCloseAction { caNone, caHide };

// Title-bar buttons besides the caption.
enum TBorderIcon : unsigned {
    biSystemMenu = 1, // the system menu with its close box
    biMinimize = 2,
    biMaximize = 4,
};

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// A top-level window. The first form constructed is the program's main form;
// the others stay hidden until shown, and closing them only hides them.
// Forms are dialogs underneath, so that showing one modally is QDialog::exec
// and its placement is Qt's own; on top of that a form ignores Escape (no
// form closes by it) and lets OnClose refuse or allow a close.
class TForm : public QDialog {
    Q_OBJECT
  public:
    // clientWidth x clientHeight is the client area; the frame and title bar
    // come on top of it.
    TForm(const QString& name, const QString& caption, int clientWidth, int clientHeight,
          TBorderStyle border, unsigned borderIcons, TPosition position);

    // The first form constructed and still alive, or nullptr.
    static TForm* MainForm();

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // Shows the form modally: the program's other windows take no input until
    // it is hidden again (Close, its close box). The form is not destroyed.
    int ShowModal();
    // Closes the form: runs OnClose; unless it sets caNone the form hides,
    // which ends a ShowModal.
    void Close() { close(); }
    bool IsModalShowing() const { return modalShowing_; }

    // Runs when the form becomes the program's active form coming from another
    // of its forms that is still shown, or the first time it becomes active.
    // Coming back from a modal dialog that has closed, or from another
    // application, does not run it.
    TNotifyEvent OnActivate;
    TCloseEvent OnClose;

    // Sets the keyboard tab order to the order of the list.
    static void SetTabOrder(std::initializer_list<QWidget*> order);

    // Where the form's controls are: the form itself while its design fits
    // the screen; the content of the scroll area that it then scrolls in
    // where the screen is too small for it (ScreenFit.h).
    QWidget* ClientArea() const;

    // Fits the form to its screen before it is shown.
    void setVisible(bool visible) override;

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    TPosition position_;
    ScreenFit* fit_;
    bool activatedBefore_ = false;
    bool modalShowing_ = false;
};

// ---------------------------------------------------------------- controls

// A fixed-size label whose text does not fit shows the whole text as its
// tool tip, so nothing is lost.
void ToolTipWhenClipped(QLabel* label);

// Where a control made with parent goes: on a form, the form's client area
// (ClientArea); elsewhere parent itself.
QWidget* ClientOf(QWidget* parent);

// Places a control: parent (on a form, the form's client area), objectName,
// geometry.
void PlaceControl(QWidget* control, QWidget* parent, const QString& name, int left, int top,
                  int width, int height);

class TButton : public QPushButton {
    Q_OBJECT
  public:
    TButton(QWidget* parent, const QString& name, int left, int top, int width, int height,
            const QString& caption);
    // Runs OnClick as a user's click would, also when the button is disabled.
    void Click();
    TNotifyEvent OnClick;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// A check box whose OnClick runs whenever its state changes, whether by the
// user or by SetChecked from code.
class TCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    TCheckBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
              const QString& caption);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    TNotifyEvent OnClick;

  protected:
    // A click anywhere in the control's box counts, not only on its caption.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A radio button; the radio buttons of one parent exclude one another.
// OnClick runs when the button becomes checked, by the user or by code;
// clearing it runs nothing.
class TRadioButton : public QRadioButton {
    Q_OBJECT
  public:
    TRadioButton(QWidget* parent, const QString& name, int left, int top, int width, int height,
                 const QString& caption);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    TNotifyEvent OnClick;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A spin edit over an editable decimal text. The value is the text read as a
// decimal integer (MinValue when it is no number) and is not limited while the
// user types; the limits are applied when the value is set from code and when
// the focus leaves the control. No limits apply when MinValue == MaxValue.
// OnChange runs whenever the text changes.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
  public:
    TSpinEdit(QWidget* parent, const QString& name, int left, int top, int width, int height,
              int minValue, int maxValue, int value, int increment = 1);

    int Value() const;
    void SetValue(int value);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    QString Text() const;

    TNotifyEvent OnChange;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

  protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    int Clamped(int value) const;

    int min_;
    int max_;
    int increment_;
};

// An edit box, usually read-only. OnClick runs on a mouse click in it, and
// in a read-only box on Enter, Space and F2 as well, so that what a click
// opens is reachable from the keyboard; taking the keyboard focus does not
// run it.
class TEdit : public QLineEdit {
    Q_OBJECT
  public:
    TEdit(QWidget* parent, const QString& name, int left, int top, int width, int height,
          bool readOnly = true);
    QString Text() const { return text(); }
    void SetText(const QString& text);
    TNotifyEvent OnClick;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    bool pressed_ = false;
};

// A list box with rows of a fixed height. ItemIndex is the selected row (-1
// for none) in a single-selection list and the focused row in a
// multi-selection one. Selection set from code runs no handler; OnClick runs
// when the user changes the selection by mouse or keyboard, OnDblClick on a
// double click (after the first click has selected the row under the pointer).
class TListBox : public QListWidget {
    Q_OBJECT
  public:
    enum class TSelectMode { Single, Extended };

    TListBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
             int itemHeight, TSelectMode mode = TSelectMode::Single);

    QStringList Items() const;
    void SetItems(const QStringList& items);
    int Count() const { return count(); }
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    int fromCode_ = 0;
    bool changedByThisClick_ = false;
};

// A combo box whose text can also be typed.
class TComboBox : public QComboBox {
    Q_OBJECT
  public:
    TComboBox(QWidget* parent, const QString& name, int left, int top, int width, int height);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
};

// A label. With autoSize it grows to fit its caption (its width and height at
// creation are the least it takes); otherwise it keeps its size.
class TLabel : public QLabel {
    Q_OBJECT
  public:
    TLabel(QWidget* parent, const QString& name, int left, int top, int width, int height,
           const QString& caption, bool autoSize = true);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);

    // How a caption wider than the label is cut when drawn (Qt::ElideNone,
    // the default, clips it at the label's edge). The caption itself stays
    // whole: Caption(), the tool tip and the accessible text carry all of it.
    void SetElideMode(Qt::TextElideMode mode);
    // The text as drawn, cut to the label's width by the elide mode.
    QString ShownText() const;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    void Fit();

    bool autoSize_;
    QSize designSize_;
    Qt::TextElideMode elide_ = Qt::ElideNone;
};

// Static text with a sunken border, of fixed size.
class TStaticText : public QLabel {
    Q_OBJECT
  public:
    TStaticText(QWidget* parent, const QString& name, int left, int top, int width, int height,
                const QString& caption);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
};

// A group box; its children are placed relative to its top-left corner.
class TGroupBox : public QGroupBox {
    Q_OBJECT
  public:
    TGroupBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
              const QString& caption = QString());
};

// A bevel drawn as an etched line along the top edge of its box.
class TBevel : public QFrame {
    Q_OBJECT
  public:
    TBevel(QWidget* parent, const QString& name, int left, int top, int width, int height);

  protected:
    void paintEvent(QPaintEvent* e) override;
};
