/*
 * Turns key events and steering-wheel packets into rows of one table and reports which
 * configuration rows they belong to. Keys go from event() to Key(), where presses_ decides whether
 * an event counts and MatchRows looks it up in the program's image; packets enter through
 * BusItems(). Both paths end in Add(), which appends the row, keeps the view at the bottom and
 * emits Matched. presses_ carries state from one key event to the next, so it is reset whenever
 * the window loses the keyboard.
 */
#include "ButtonTestForm.h"

#include "BusButtons.h"
#include "BusText.h"
#include "BusTexts.h"
#include "ConfigImage.h"
#include "ConfigRows.h"
#include "FormFont.h"
#include "RowViews.h"
#include "SlotTexts.h"
#include "Toolkit.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Names in the user's settings: renaming one loses the size or widths already kept under it.
const char* const kSettingsSize = "ButtonTest/size";
const char* const kSettingsColumns = "ButtonTest/columns";

QString Now() {
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString RowNames(const std::vector<int>& rows) {
    QStringList names;
    for (int r : rows)
        names << RowName(r);
    return names.join(QStringLiteral(", "));
}

} // namespace

// The platform name is known only once QGuiApplication exists, so the form must be created after
// it.
TButtonTestForm::TButtonTestForm(QWidget* owner)
    : TButtonTestForm(owner, NativeKeysOfPlatform(QGuiApplication::platformName().toUtf8())) {}

TButtonTestForm::TButtonTestForm(QWidget* owner, NativeKeys native)
    : QWidget(owner, Qt::Window), presses_(native) {
    setObjectName(QStringLiteral("ButtonTest"));
    setWindowTitle(tr("Проверка кнопок"));
    setFont(FormFont());
    // Every key belongs to the test: no control takes the keyboard, so
    // that Tab, Space or Enter from the device are rows, not a click.
    setFocusPolicy(Qt::StrongFocus);
    table_ = new ButtonTestTable(this);

    lbHint = new QLabel(tr("Нажимайте кнопки: клавиши, которые получает компьютер, появляются "
                           "здесь. Рабочий стол, который сам забирает мультимедийные клавиши "
                           "(громкость), может не передать их этому окну."),
                        this);
    lbHint->setObjectName(QStringLiteral("lbHint"));
    lbHint->setWordWrap(true);
    btClear = new QPushButton(tr("Очистить"), this);
    btClear->setObjectName(QStringLiteral("btClear"));
    btClear->setFocusPolicy(Qt::NoFocus);
    lbBus = new QLabel(this);
    lbBus->setObjectName(QStringLiteral("lbBus"));
    lbBus->setWordWrap(true);

    tvPresses = new QTableView(this);
    tvPresses->setObjectName(QStringLiteral("tvPresses"));
    tvPresses->setFocusPolicy(Qt::NoFocus);
    tvPresses->setModel(table_);
    tvPresses->setSelectionMode(QAbstractItemView::NoSelection);
    tvPresses->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    SetUpRowView(tvPresses, {90, 80, 300});

    auto* top = new QHBoxLayout;
    top->addWidget(lbHint, 1);
    top->addWidget(btClear, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tvPresses, 1);
    layout->addWidget(lbBus);

    connect(btClear, &QPushButton::clicked, this, [this] { table_->Clear(); });
    // Until the owner reports a connection, the label says that the bus is not connected yet.
    ShowBus(false, false);
    // Narrower, what arrived and its rows would no longer be read at a
    // glance: beside the main window only where there is room for that.
    setMinimumWidth(480);
    resize(640, 360);
    // Comes last: a kept size replaces the default set just before, and the column widths need the
    // view with its model in place.
    RestoreSettings();
}

TButtonTestForm::~TButtonTestForm() {
    // Saves for a program that ends with the window still open. The child widgets are deleted only
    // after this body, so tvPresses can still be read.
    KeepSettings();
}

void TButtonTestForm::closeEvent(QCloseEvent* e) {
    KeepSettings();
    e->accept();
}

void TButtonTestForm::KeepSettings() const {
    QSettings settings = ProgramSettings();
    settings.setValue(QLatin1String(kSettingsSize), size());
    KeepColumnWidths(settings, kSettingsColumns, tvPresses);
}

void TButtonTestForm::RestoreSettings() {
    QSettings settings = ProgramSettings();
    const QSize kept = settings.value(QLatin1String(kSettingsSize)).toSize();
    // With nothing kept, toSize() gives an invalid size and the constructor's default stays.
    if (kept.isValid())
        resize(kept);
    RestoreColumnWidths(settings, kSettingsColumns, tvPresses);
}

// When connected with the switch on, the text stays empty and the label is hidden, which leaves
// its space to the table.
void TButtonTestForm::ShowBus(bool connected, bool ibus2cdc) {
    QString text;
    if (!connected)
        text = tr("Кнопки шины (+ - > <) появятся здесь, когда главное окно подключится к "
                  "устройству");
    else if (!ibus2cdc)
        text = tr("Чтобы видеть кнопки шины, включите «Передавать данные шины IBUS в "
                  "виртуальный последовательный порт» и запишите конфигурацию");
    lbBus->setText(text);
    lbBus->setVisible(!text.isEmpty());
}

bool TButtonTestForm::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // No shortcut takes a key from the test.
        e->accept();
        // Qt then delivers the same key as an ordinary KeyPress, which the next case records;
        // recording it here too would count it twice.
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(e);
        // A held key repeats; only its first press and its real release reach Key().
        if (!key->isAutoRepeat())
            Key(key, e->type() == QEvent::KeyPress);
        e->accept();
        // Returning without QWidget::event() keeps Tab from moving the focus, for auto-repeated
        // keys as well.
        return true;
    }
    case QEvent::WindowDeactivate:
    case QEvent::FocusOut:
        // What is held while another window has the keyboard is not known.
        presses_.Reset();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void TButtonTestForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The form itself must hold the focus, since its button and table refuse it and key events
    // arrive in event().
    setFocus(Qt::ActiveWindowFocusReason);
}

// Both directions go to presses_, and either can yield a row; when Press or Release answers false,
// the event leaves no trace in the table.
void TButtonTestForm::Key(const QKeyEvent* e, bool down) {
    KeyCodes codes;
    codes.qtKey = e->key();
    codes.keypad = e->modifiers() & Qt::KeypadModifier;
    codes.scanCode = e->nativeScanCode();
    codes.virtualKey = e->nativeVirtualKey();
    codes.qtModifiers = uint32_t(e->modifiers());
    KeyPress press;
    if (!(down ? presses_.Press(codes, press) : presses_.Release(codes, press)))
        return;
    // The image is asked for anew at each key, so the match is made against what ProgramImage()
    // gives at that moment.
    const KeyMatch match = MatchRows(ProgramImage(), press);
    QStringList shown;
    for (const KeyAction& a : match.shown)
        shown << ActionText(a.page, a.key, a.modifers);
    ButtonTestRow row;
    row.time = Now();
    row.source = tr("клавиатура");
    // With no action to show, the row names the key as Qt knows it, or "?" where Qt has no name,
    // with the native scan code to tell such keys apart.
    if (shown.isEmpty()) {
        const QString name = QKeySequence(e->key()).toString(QKeySequence::NativeText);
        row.arrived = tr("Клавиша, которой не даёт ни одно действие (%1, код %2)")
                          .arg(name.isEmpty() ? QStringLiteral("?") : name)
                          .arg(e->nativeScanCode());
    } else {
        row.arrived = shown.join(tr(" или "));
    }
    row.rows = match.rows.empty() ? tr("нет строки") : RowNames(match.rows);
    // False makes the table draw its "нет строки" in grey.
    row.matched = !match.rows.empty();
    Add(std::move(row), match.rows);
}

void TButtonTestForm::BusItems(const std::vector<TimedItem>& items) {
    // Packets that come while the window is hidden are dropped, not caught up on later.
    if (!isVisible())
        return;
    for (const TimedItem& t : items) {
        if (t.item.kind != bus::BusItem::Packet)
            continue;
        const int button = bus::BusButtonOfPacket(t.item.bytes);
        if (button < 0)
            continue;
        // In kRows the bus buttons follow the kPinRowCount pin rows, so button 0 is row
        // kPinRowCount and button 2 is kPinRowCount + 2.
        const int r = kPinRowCount + button;
        const QString action = SlotText(ProgramImage(), kRows[r].slot);
        ButtonTestRow row;
        row.time = Now();
        row.source = tr("шина");
        row.arrived = QString::fromStdString(ShownItemText(t.item));
        row.rows = QStringLiteral("%1 (%2)").arg(RowName(r),
                                                 action.isEmpty() ? tr("нет действия") : action);
        // A bus button has its own row even without an action, so the row counts as matched and is
        // sent on to be flashed.
        row.matched = true;
        Add(std::move(row), {r});
    }
}

void TButtonTestForm::Add(ButtonTestRow row, const std::vector<int>& rows) {
    // The newest row stays in view unless the user has scrolled up.
    QScrollBar* bar = tvPresses->verticalScrollBar();
    // Must be read before the append, which can raise the maximum: a bar at 40 of 40 would become
    // 40 of 41 and look scrolled up. While all rows fit, value and maximum are equal and the view
    // follows.
    const bool follow = bar->value() >= bar->maximum();
    table_->Append(std::move(row));
    if (follow)
        tvPresses->scrollToBottom();
    // Emitted once the row is in the table, and not at all for a key that no row holds.
    if (!rows.empty())
        Q_EMIT Matched(rows);
}
