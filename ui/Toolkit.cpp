#include "Toolkit.h"

#include "FormFont.h"
#include "ScreenFit.h"
#include "StartSchedule.h"
#include "TouchScroll.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QWindow>
#include <algorithm>

// ---------------------------------------------------------------- forms

namespace {
QPointer<TForm> g_mainForm;
QPointer<TForm> g_lastActive;
} // namespace

TForm::TForm(const QString& name, const QString& caption, int clientWidth, int clientHeight,
             TBorderStyle border, unsigned borderIcons, TPosition position)
    : QDialog(nullptr), position_(position),
      fit_(new ScreenFit(this, QSize(clientWidth, clientHeight), border == TBorderStyle::Single)) {
    if (!g_mainForm) {
        g_mainForm = this;
        // From its making on, so that the first paint and activation are
        // seen however late the first work is queued.
        WatchTheStart(this);
    }
    setObjectName(name);
    setWindowTitle(caption);
    setFont(FormFont());
    setAttribute(Qt::WA_DeleteOnClose, false);

    Qt::WindowFlags flags = (g_mainForm == this ? Qt::Window : Qt::Dialog) |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons & biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons & biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (borderIcons & biMaximize)
        flags |= Qt::WindowMaximizeButtonHint;
    if (border == TBorderStyle::Single) {
        flags |= Qt::MSWindowsFixedSizeDialogHint;
        setFixedSize(clientWidth, clientHeight);
    } else {
        resize(clientWidth, clientHeight);
    }
    setWindowFlags(flags);
    // A design that the screen will not hold gets its scroll area before
    // the form's controls are made, so that they are made in it.
    TForm* main = MainForm();
    fit_->Prepare(position == TPosition::MainFormCenter && main && main != this
                      ? main->screen()
                      : QGuiApplication::primaryScreen());
}

TForm* TForm::MainForm() {
    return g_mainForm;
}

int TForm::ShowModal() {
    if (modalShowing_ || isVisible())
        return 0;
    // A form placed over the main form is its transient: Qt centres it there.
    // Without one it is centred on the screen.
    TForm* main = MainForm();
    if (position_ == TPosition::MainFormCenter && main && main != this && main->isVisible()) {
        winId();
        if (windowHandle() && main->windowHandle())
            windowHandle()->setTransientParent(main->windowHandle());
    }
    modalShowing_ = true;
    exec();
    modalShowing_ = false;
    return 0;
}

QWidget* TForm::ClientArea() const {
    return fit_->Client();
}

void TForm::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // A form centred over the main form appears on the main form's screen.
        TForm* main = MainForm();
        const bool overMain =
            position_ == TPosition::MainFormCenter && main && main != this && main->isVisible();
        fit_->Fit(overMain ? main->screen() : screen());
    }
    QDialog::setVisible(visible);
}

void TForm::SetTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

bool TForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        const QPointer<TForm> previous = g_lastActive;
        g_lastActive = this;
        const bool first = !activatedBefore_;
        activatedBefore_ = true;
        // A form hidden meanwhile (a closed modal dialog) hands the activation
        // back without it counting as a switch between forms.
        const bool fromOtherShownForm = previous && previous != this && previous->isVisible();
        if ((first || fromOtherShownForm) && OnActivate)
            OnActivate(this);
    }
    return QDialog::event(e);
}

void TForm::closeEvent(QCloseEvent* e) {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone)
        e->ignore();
    else
        e->accept();
}

void TForm::keyPressEvent(QKeyEvent* e) {
    // Escape closes no form; every other key is the dialog's as usual.
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- controls

void ToolTipWhenClipped(QLabel* label) {
    const int room =
        label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    const bool clipped = label->fontMetrics().horizontalAdvance(label->text()) > room;
    label->setToolTip(clipped ? label->text() : QString());
}

QWidget* ClientOf(QWidget* parent) {
    auto* form = qobject_cast<TForm*>(parent);
    return form ? form->ClientArea() : parent;
}

void PlaceControl(QWidget* control, QWidget* parent, const QString& name, int left, int top,
                  int width, int height) {
    // Controls are made with their parent, so that they take the form's font
    // and palette from the start instead of laying out in the defaults first.
    parent = ClientOf(parent);
    if (control->parentWidget() != parent)
        control->setParent(parent);
    control->setObjectName(name);
    control->setGeometry(left, top, width, height);
    // A control added to a window already shown is shown with it.
    if (parent && parent->isVisible())
        control->show();
}

TButton::TButton(QWidget* parent, const QString& name, int left, int top, int width, int height,
                 const QString& caption)
    : QPushButton(caption, ClientOf(parent)) {
    PlaceControl(this, parent, name, left, top, width, height);
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TButton::Click() {
    if (OnClick)
        OnClick(this);
}

void TButton::keyPressEvent(QKeyEvent* e) {
    // A focused button takes Enter as a click, like the space bar; it never
    // acts for the form when it has no focus.
    if (!e->isAutoRepeat() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

TCheckBox::TCheckBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
                     const QString& caption)
    : QCheckBox(caption, ClientOf(parent)) {
    PlaceControl(this, parent, name, left, top, width, height);
    connect(this, &QCheckBox::toggled, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

TRadioButton::TRadioButton(QWidget* parent, const QString& name, int left, int top, int width,
                           int height, const QString& caption)
    : QRadioButton(caption, ClientOf(parent)) {
    PlaceControl(this, parent, name, left, top, width, height);
    // The siblings are unchecked before toggled(true) is sent, so the handler
    // sees the new state of the whole group.
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked && OnClick)
            OnClick(this);
    });
}

void TRadioButton::SetChecked(bool checked) {
    if (checked) {
        setChecked(true);
        return;
    }
    // An exclusive button refuses to be cleared from code otherwise; clearing
    // leaves the group with no checked button.
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

// ---------------------------------------------------------------- spin edit

TSpinEdit::TSpinEdit(QWidget* parent, const QString& name, int left, int top, int width, int height,
                     int minValue, int maxValue, int value, int increment)
    : QAbstractSpinBox(ClientOf(parent)), min_(minValue), max_(maxValue), increment_(increment) {
    PlaceControl(this, parent, name, left, top, width, height);
    setKeyboardTracking(true);
    setAccelerated(false);
    lineEdit()->setText(QString::number(Clamped(value)));
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

int TSpinEdit::Clamped(int value) const {
    if (min_ == max_)
        return value;
    return qBound(min_, value, max_);
}

int TSpinEdit::Value() const {
    bool ok = false;
    const int v = lineEdit()->text().toInt(&ok, 10);
    return ok ? v : min_;
}

void TSpinEdit::SetValue(int value) {
    const QString text = QString::number(Clamped(value));
    if (text != lineEdit()->text())
        lineEdit()->setText(text);
}

QString TSpinEdit::Text() const {
    return lineEdit()->text();
}

void TSpinEdit::stepBy(int steps) {
    const qint64 target = qint64(Value()) + qint64(steps) * increment_;
    SetValue(int(qBound<qint64>(qint64(INT_MIN), target, qint64(INT_MAX))));
    lineEdit()->selectAll();
}

QValidator::State TSpinEdit::validate(QString& input, int& /*pos*/) const {
    // Only a sign and decimal digits can be typed. The text is never
    // "acceptable" to the base class, which leaves its interpretation to us.
    // (Checked by hand: a regular expression would load its engine at start.)
    qsizetype i = 0;
    if (!input.isEmpty() && (input.front() == u'-' || input.front() == u'+'))
        ++i;
    for (; i < input.size(); ++i)
        if (input.at(i) < u'0' || input.at(i) > u'9')
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

void TSpinEdit::focusOutEvent(QFocusEvent* e) {
    QAbstractSpinBox::focusOutEvent(e);
    // Leaving for another control applies the limits; the window losing the
    // activation, or a popup, is no leaving.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    const int v = Value();
    if (Clamped(v) != v)
        SetValue(v);
}

// ---------------------------------------------------------------- edit box

TEdit::TEdit(QWidget* parent, const QString& name, int left, int top, int width, int height,
             bool readOnly)
    : QLineEdit(ClientOf(parent)) {
    PlaceControl(this, parent, name, left, top, width, height);
    setReadOnly(readOnly);
}

void TEdit::SetText(const QString& text) {
    if (text != this->text())
        setText(text);
}

void TEdit::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const bool opens =
        key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_F2;
    // The keypad's Enter carries the keypad modifier; other modifiers mean
    // another key (Ctrl+Enter, Shift+F2).
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (opens && plain && !e->isAutoRepeat() && isReadOnly() && OnClick) {
        OnClick(this);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TEdit::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(e);
}

void TEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    const bool click =
        pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click && OnClick)
        OnClick(this);
}

// ---------------------------------------------------------------- list box

namespace {

// Gives every row the same height.
class FixedRowDelegate : public QStyledItemDelegate {
  public:
    FixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height_);
    }

  private:
    int height_;
};

// A list row whose tool tip is its whole text when the text is wider than the
// list. The width is measured only when the tip is asked for: measuring every
// row of the long usage lists up front costs more than creating them.
class ListRow : public QListWidgetItem {
  public:
    explicit ListRow(const QString& text) : QListWidgetItem(text) {}

    QVariant data(int role) const override {
        if (role != Qt::ToolTipRole)
            return QListWidgetItem::data(role);
        const QListWidget* list = listWidget();
        if (!list)
            return QVariant();
        const QString text = this->text();
        const int room = list->width() - 2 * list->frameWidth() -
                         list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (list->fontMetrics().horizontalAdvance(text) > room - 4)
            return text;
        return QVariant();
    }
};

} // namespace

TListBox::TListBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
                   int itemHeight, TSelectMode mode)
    : QListWidget(ClientOf(parent)) {
    PlaceControl(this, parent, name, left, top, width, height);
    setItemDelegate(new FixedRowDelegate(itemHeight, this));
    setUniformItemSizes(true);
    setSelectionMode(mode == TSelectMode::Extended ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTextElideMode(Qt::ElideNone);
    ScrollByTouch(this);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (fromCode_ != 0)
            return;
        changedByThisClick_ = true;
        if (OnClick)
            OnClick(this);
    });
    // A click on the row already chosen is a choice too: a list that keeps
    // its row from before (the other page of a picker) must take it.
    connect(this, &QAbstractItemView::clicked, this, [this] {
        if (!changedByThisClick_ && OnClick)
            OnClick(this);
    });
}

QStringList TListBox::Items() const {
    QStringList items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i)
        items.append(item(i)->text());
    return items;
}

void TListBox::SetItems(const QStringList& items) {
    ++fromCode_;
    clear();
    // Rows wider than the list show their whole text when the pointer rests on them.
    for (const QString& text : items)
        addItem(new ListRow(text));
    --fromCode_;
}

int TListBox::ItemIndex() const {
    if (selectionMode() == QAbstractItemView::SingleSelection) {
        const QModelIndexList selected = selectionModel()->selectedRows();
        return selected.isEmpty() ? -1 : selected.first().row();
    }
    return currentRow();
}

void TListBox::SetItemIndex(int index) {
    ++fromCode_;
    if (index < 0 || index >= count()) {
        clearSelection();
    } else if (selectionMode() == QAbstractItemView::SingleSelection) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(index));
    } else {
        setCurrentRow(index, QItemSelectionModel::NoUpdate);
        scrollToItem(item(index));
    }
    --fromCode_;
}

bool TListBox::Selected(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void TListBox::SetSelected(int index, bool selected) {
    QListWidgetItem* it = item(index);
    if (!it)
        return;
    ++fromCode_;
    if (selectionMode() == QAbstractItemView::SingleSelection && selected)
        setCurrentItem(it, QItemSelectionModel::ClearAndSelect);
    else
        it->setSelected(selected);
    --fromCode_;
}

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    // A finger's press may begin a drag that scrolls the list, so a row is
    // chosen when the finger lifts from it (a drag's end never reaches the
    // list, TouchScroll.h). In a list of several choices a tap adds or
    // removes its row, as Ctrl+click does: a finger has no Ctrl.
    if (IsTouch(event)) {
        if (event->type() != QEvent::MouseButtonRelease || !index.isValid())
            return QItemSelectionModel::NoUpdate;
        if (selectionMode() == QAbstractItemView::SingleSelection)
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        return QItemSelectionModel::Toggle | QItemSelectionModel::Rows;
    }
    if (selectionMode() == QAbstractItemView::SingleSelection) {
        // A single-selection list keeps its row when the user clicks below
        // the last row, and Ctrl+click does not unselect.
        if (!index.isValid())
            return QItemSelectionModel::NoUpdate;
        if (event && event->type() == QEvent::MouseButtonRelease)
            return QItemSelectionModel::NoUpdate;
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    // Extended selection: Shift without Ctrl selects the range from the
    // anchor alone, dropping rows selected before.
    if (event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        const auto mods = static_cast<const QInputEvent*>(event)->modifiers();
        if ((mods & Qt::ShiftModifier) && !(mods & Qt::ControlModifier) && index.isValid())
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current |
                   QItemSelectionModel::Rows;
    }
    return QListWidget::selectionCommand(index, event);
}

void TListBox::mousePressEvent(QMouseEvent* e) {
    changedByThisClick_ = false;
    QListWidget::mousePressEvent(e);
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QListWidget::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
}

// ---------------------------------------------------------------- combo box

TComboBox::TComboBox(QWidget* parent, const QString& name, int left, int top, int width, int height)
    : QComboBox(ClientOf(parent)) {
    PlaceControl(this, parent, name, left, top, width, height);
    // Editable as setEditable(true) makes it, less its popup list, which Qt
    // makes at the first use: nothing at start needs it.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    setLineEdit(edit);
    setInsertPolicy(QComboBox::NoInsert);
}

QStringList TComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TComboBox::SetItems(const QStringList& items) {
    const QString text = currentText();
    clear();
    addItems(items);
    setCurrentIndex(-1);
    setEditText(text);
}

void TComboBox::SetText(const QString& text) {
    if (text != currentText())
        setEditText(text);
}

// ---------------------------------------------------------------- labels

TLabel::TLabel(QWidget* parent, const QString& name, int left, int top, int width, int height,
               const QString& caption, bool autoSize)
    : QLabel(caption, ClientOf(parent)), autoSize_(autoSize), designSize_(width, height) {
    PlaceControl(this, parent, name, left, top, width, height);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Fit();
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == text())
        return;
    setText(caption);
    Fit();
    ToolTipWhenClipped(this);
}

void TLabel::SetElideMode(Qt::TextElideMode mode) {
    elide_ = mode;
    update();
}

QString TLabel::ShownText() const {
    if (elide_ == Qt::ElideNone)
        return text();
    return fontMetrics().elidedText(text(), elide_, contentsRect().width());
}

void TLabel::paintEvent(QPaintEvent* e) {
    if (elide_ == Qt::ElideNone) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

void TLabel::Fit() {
    if (!autoSize_)
        return;
    const QSize need = fontMetrics().size(Qt::TextSingleLine, text());
    resize(qMax(designSize_.width(), need.width()), qMax(designSize_.height(), need.height()));
}

TStaticText::TStaticText(QWidget* parent, const QString& name, int left, int top, int width,
                         int height, const QString& caption)
    : QLabel(caption, ClientOf(parent)) {
    PlaceControl(this, parent, name, left, top, width, height);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TStaticText::SetCaption(const QString& caption) {
    if (caption == text())
        return;
    setText(caption);
    ToolTipWhenClipped(this);
}

TGroupBox::TGroupBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
                     const QString& caption)
    : QGroupBox(caption, ClientOf(parent)) {
    PlaceControl(this, parent, name, left, top, width, height);
}

TBevel::TBevel(QWidget* parent, const QString& name, int left, int top, int width, int height)
    : QFrame(ClientOf(parent)) {
    PlaceControl(this, parent, name, left, top, width, height);
    setFrameStyle(QFrame::NoFrame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(0, 1, width() - 1, 1);
}
