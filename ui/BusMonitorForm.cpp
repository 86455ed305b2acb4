/*
 * Builds the bus monitor's window and carries bus traffic from the attached port into its two
 * tables. Arriving input starts a short single-shot timer that ends in Pull, which takes timed
 * items from the monitor and passes them to Add; Add counts them, feeds the message table and,
 * unless paused, the packet table. A tick once a second pulls as well and works out the rate. The
 * configurator's exchanges bracket their use of the port with HandOver and TakeBack, and Pull does
 * nothing in between. Stop ends the watching but leaves port_ set, while Detach also forgets the
 * port, its line and the monitor.
 */
#include "BusMonitorForm.h"

#include "BusInput.h"
#include "BusText.h"
#include "BusTexts.h"
#include "ConfigFile.h"
#include "Dialogs.h"
#include "FormFont.h"
#include "HexText.h"
#include "RowViews.h"
#include "Toolkit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// How often the rate is shown and a device that went quietly is noticed.
constexpr int kTickMs = 1000;

// Keys of the user's settings: under a changed key the kept values are no longer found, and the
// window opens with its default size and widths.
const char* const kSettingsSize = "BusMonitor/size";
const char* const kSettingsColumns = "BusMonitor/columns";
const char* const kSettingsMessageColumns = "BusMonitor/messageColumns";

} // namespace

// Sets up models, controls and layout first, then the connections, then the clocks. The kept
// settings are restored near the end because they override the default size and column widths set
// on the way.
TBusMonitorForm::TBusMonitorForm(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("BusMonitor"));
    setWindowTitle(tr("Монитор шины IBUS"));
    setFont(FormFont());
    table_ = new BusTable(this);
    filter_ = new BusTableFilter(table_, this);
    messages_ = new MessageModel(&messageTable_, this);
    messagesShown_ = new MessageFilter(messages_, this);

    btPause = new QPushButton(tr("Пауза"), this);
    btPause->setObjectName(QStringLiteral("btPause"));
    btClear = new QPushButton(tr("Очистить"), this);
    btClear->setObjectName(QStringLiteral("btClear"));
    auto* filterLabel = new QLabel(tr("Фильтр:"), this);
    edFilter = new QLineEdit(this);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    edFilter->setPlaceholderText(tr("модуль (MFL), байты (3B 01) или слова значения"));
    edFilter->setClearButtonEnabled(true);
    filterLabel->setBuddy(edFilter);

    lbNote = new QLabel(this);
    lbNote->setObjectName(QStringLiteral("lbNote"));
    lbNote->setWordWrap(true);
    lbNote->setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; color: #000000; "
                                         "border: 1px solid #e0c060; padding: 3px; }"));
    lbNote->hide();

    tvPackets = new QTableView(this);
    tvPackets->setObjectName(QStringLiteral("tvPackets"));
    tvPackets->setModel(filter_);
    tvPackets->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Scrolling by item makes the scroll bar's value a row number, which Add relies on when it
    // shifts the view by the number of rows removed.
    tvPackets->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    SetUpRowView(tvPackets, {70, 60, 90, 60, 60, 220});

    tvMessages = new QTableView(this);
    tvMessages->setObjectName(QStringLiteral("tvMessages"));
    tvMessages->setModel(messagesShown_);
    tvMessages->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvMessages->setSortingEnabled(true);
    tvMessages->sortByColumn(MessageModel::From, Qt::AscendingOrder);
    tvMessages->setItemDelegateForColumn(MessageModel::Data, new ChangedBytesDelegate(tvMessages));
    SetUpRowView(tvMessages, {55, 55, 45, 200, 80, 105, 110, 90});

    tabViews = new QTabWidget(this);
    tabViews->setObjectName(QStringLiteral("tabViews"));
    tabViews->addTab(tvPackets, tr("Пакеты"));
    tabViews->addTab(tvMessages, tr("По сообщениям"));
    tabViews->setDocumentMode(true);
    // Packets that came while the other tab was in front are in messageTable_ but not yet in the
    // view, so turning to the tab refreshes it.
    connect(tabViews, &QTabWidget::currentChanged, this, [this] { CatchUpMessages(); });

    auto* sendLabel = new QLabel(tr("Пакет:"), this);
    edSend = new QLineEdit(this);
    edSend->setObjectName(QStringLiteral("edSend"));
    edSend->setPlaceholderText(tr("отправитель получатель данные, например MFL RAD 32 11"));
    sendLabel->setBuddy(edSend);
    btSend = new QPushButton(tr("Отправить"), this);
    btSend->setObjectName(QStringLiteral("btSend"));
    btSaveCapture = new QPushButton(tr("Сохранить"), this);
    btSaveCapture->setObjectName(QStringLiteral("btSaveCapture"));
    lbSend = new QLabel(this);
    lbSend->setObjectName(QStringLiteral("lbSend"));
    lbSend->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbSend->hide();
    lbState = new QLabel(tr("Монитор ждёт подключения к устройству"), this);
    lbState->setObjectName(QStringLiteral("lbState"));
    lbState->setWordWrap(true);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setFrameShape(QFrame::StyledPanel);
    lbStatus->setFrameShadow(QFrame::Sunken);

    auto* top = new QHBoxLayout;
    top->addWidget(btPause);
    top->addWidget(btClear);
    top->addSpacing(12);
    top->addWidget(filterLabel);
    top->addWidget(edFilter, 1);
    auto* send = new QHBoxLayout;
    send->addWidget(sendLabel);
    send->addWidget(edSend, 1);
    send->addWidget(btSend);
    send->addSpacing(12);
    send->addWidget(btSaveCapture);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lbNote);
    layout->addWidget(tabViews, 1);
    layout->addLayout(send);
    layout->addWidget(lbSend);
    layout->addWidget(lbState);
    layout->addWidget(lbStatus);

    QScrollBar* bar = tvPackets->verticalScrollBar();
    // Only a move of the bar's value decides whether the view follows. With value and maximum both
    // 100, new rows raise the maximum to 120 without moving the value, so followBottom_ stays true
    // and the rangeChanged handler moves the bar on to 120.
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { followBottom_ = value >= bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (followBottom_)
            bar->setValue(maximum);
    });
    // Rows the view showed that went as the oldest (Add).
    connect(filter_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { removedShown_ += last - first + 1; });
    connect(btPause, &QPushButton::clicked, this, [this] { PauseClick(); });
    connect(btClear, &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(edFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        // One filter text serves both views, so switching tabs keeps the same selection of modules
        // and bytes.
        filter_->SetFilter(text);
        messagesShown_->SetFilter(text);
        tvPackets->scrollToBottom();
    });
    connect(btSend, &QPushButton::clicked, this, [this] { SendTyped(); });
    connect(edSend, &QLineEdit::returnPressed, this, [this] { SendTyped(); });
    connect(btSaveCapture, &QPushButton::clicked, this, [this] { SaveClick(); });

    // Runs once for each batch: the first input starts it, and input that comes while it runs
    // waits for the same Pull.
    batch_.setSingleShot(true);
    batch_.setInterval(BusMonitor::kBatchMs);
    connect(&batch_, &QTimer::timeout, this, [this] { Pull(); });
    tick_.setInterval(kTickMs);
    connect(&tick_, &QTimer::timeout, this, [this] {
        // The rate uses the time really passed, as a timer may come late: 480 bytes in 1200 ms are
        // shown as 400 bytes per second.
        const double seconds = tickClock_.restart() / 1000.0;
        rate_ = seconds > 0 ? double(bytes_ - bytesAtTick_) / seconds : 0;
        // Noted before Pull adds to bytes_, so what this tick takes from the port counts towards
        // the next interval and no byte is counted twice or left out.
        bytesAtTick_ = bytes_;
        Pull();
        // Showing the window again with the message tab already in front changes no tab, so the
        // tick is what brings that view up to date.
        CatchUpMessages();
        messages_->SetNow(Now());
        ShowStatus();
    });
    // Started once and not restarted by Attach, so the rows' times go on growing across reconnects
    // and stay comparable within one table.
    epoch_.start();
    tickClock_.start();
    tick_.start();
    // Enter in the send line reaches SendTyped even while the button is disabled, which is why
    // SendTyped checks Watching itself.
    btSend->setEnabled(false);
    resize(900, 520);
    RestoreSettings();
    ShowStatus();
}

// Covers a window destroyed without having been closed. The controls are still alive here, since
// the base class deletes them only after this body.
TBusMonitorForm::~TBusMonitorForm() {
    KeepSettings();
}

// Keeps a pointer to line until Detach, so the line has to outlive the attachment. A port still
// attached is detached first, which brings its last items into the tables before monitor_ is
// replaced.
void TBusMonitorForm::Attach(HANDLE port, DeviceLine& line) {
    if (port_ != INVALID_HANDLE_VALUE)
        Detach();
    port_ = port;
    line_ = &line;
    stopped_ = false;
    handedOver_ = false;
    monitor_ = std::make_unique<BusMonitor>(port);
    // The monitor's items carry times counted from its own beginning; this offset, taken as it is
    // created, lets Add turn them into seconds since epoch_.
    monitorStart_ = double(epoch_.nsecsElapsed()) / 1e9;
    input_ = new QObject(this);
    // The callback only starts the timer and takes nothing itself. Stop, which deletes input_,
    // therefore runs from the timer or another caller and not from within this callback.
    OnInputArrived(port, input_, [this] {
        if (Watching() && !handedOver_ && !batch_.isActive())
            batch_.start();
    });
    // What the connect's exchange read through comes first.
    std::vector<TimedItem> items;
    // Fed before the first Pull because these bytes came earlier than those still waiting in the
    // port; the other order would mix up the stream.
    monitor_->Feed(line.TakeReadThrough(), items);
    line.KeepReadThrough(false);
    Add(items);
    // The label and the button are set before Pull, since Pull may find the device gone and call
    // Stop, whose message and disabled button must remain.
    lbState->clear();
    lbState->hide();
    btSend->setEnabled(true);
    Pull();
}

// Does nothing without a port, so it may be called twice. After an earlier Stop there is nothing
// more to take, and only the text changes and the port is forgotten.
void TBusMonitorForm::Detach() {
    if (port_ == INVALID_HANDLE_VALUE)
        return;
    if (!stopped_) {
        Pull();
        std::vector<TimedItem> rest;
        // Finish may yield last items that Take did not, and these go through Add like all others
        // to be counted and shown.
        if (monitor_)
            monitor_->Finish(rest);
        Add(rest);
    }
    // Has to come before port_ and line_ are cleared, because Stop uses both to end a hand-over
    // still open.
    Stop(tr("Монитор остановлен: соединение с устройством закрыто"));
    port_ = INVALID_HANDLE_VALUE;
    line_ = nullptr;
    monitor_.reset();
}

// Hand-overs are not counted: a second call before TakeBack does nothing, and a single TakeBack
// ends them.
void TBusMonitorForm::HandOver() {
    if (!Watching() || handedOver_)
        return;
    // Must precede setting handedOver_, which makes Pull return at once. Pull may also find the
    // device gone and stop the monitor, hence the second check of Watching below.
    Pull();
    batch_.stop();
    if (!Watching())
        return;
    handedOver_ = true;
    line_->KeepReadThrough(true);
}

// Stop clears handedOver_, so a TakeBack after the device went or the port was detached returns
// here, before it touches monitor_ or line_.
void TBusMonitorForm::TakeBack() {
    if (!handedOver_)
        return;
    // Cleared first so that the Pull at the end works. The bytes the exchange read through are fed
    // before that Pull, which keeps the stream in the order it came.
    handedOver_ = false;
    std::vector<TimedItem> items;
    monitor_->Feed(line_->TakeReadThrough(), items);
    line_->KeepReadThrough(false);
    Add(items);
    Pull();
}

// Both switches count as on until the first call, so a monitor that has not been told the
// configuration shows no note and asks nothing before sending.
void TBusMonitorForm::ShowSwitches(bool ibus2cdc, bool cdc2ibus) {
    ibus2cdc_ = ibus2cdc;
    cdc2ibus_ = cdc2ibus;
    QString note;
    if (!ibus2cdc && !cdc2ibus)
        note = tr("Устройству нужны оба переключателя «Передавать данные...»: включите их и "
                  "запишите конфигурацию, чтобы видеть шину и отправлять на неё");
    else if (!ibus2cdc)
        note = tr("Чтобы видеть шину, включите «Передавать данные шины IBUS в виртуальный "
                  "последовательный порт» и запишите конфигурацию");
    else if (!cdc2ibus)
        note = tr("Чтобы отправлять пакеты, включите «Передавать данные из виртуального "
                  "последовательного порта в шину IBUS» и запишите конфигурацию");
    lbNote->setText(note);
    lbNote->setVisible(!note.isEmpty());
}

void TBusMonitorForm::Pull() {
    if (!Watching() || handedOver_)
        return;
    std::vector<TimedItem> items;
    // Take may deliver items and report the device gone in the same call, so the items are added
    // before the result is looked at.
    const bool alive = monitor_->Take(items);
    Add(items);
    if (!alive)
        Stop(tr("Монитор остановлен: устройство пропало (отсоединено?). Главное окно остаётся "
                "подключённым, пока не нажата «Отключиться»"));
}

// Uses up the items: their times are shifted in place and the vector is empty on return, so a
// batch must pass through here once only.
void TBusMonitorForm::Add(std::vector<TimedItem>& items) {
    if (items.empty())
        return;
    std::vector<bus::Deltas> deltas;
    deltas.reserve(items.size());
    for (TimedItem& t : items) {
        // An item 0.3 s into a monitor begun 12.5 s after epoch_ becomes 12.8 s.
        t.seconds += monitorStart_;
        const bool packet = t.item.kind == bus::BusItem::Packet;
        // Adds 1 for a packet and 0 for noise, while bytes_ counts both: a packet of 6 bytes and 2
        // bytes of noise give 1 packet, 2 noise bytes and 8 bytes.
        packets_ += packet;
        if (!packet)
            noiseBytes_ += qsizetype(t.item.bytes.size());
        bytes_ += qsizetype(t.item.bytes.size());
        // Counted while paused too: the message view shows them on resuming.
        deltas.push_back(messageTable_.Add(t.seconds, t.item));
    }
    // Counting is cheap; redrawing, sorting and filtering the view is done
    // only while it is shown.
    if (tvMessages->isVisible())
        messages_->UpdateSoon();
    else
        messagesBehind_ = true;
    // Emitted before Append, which moves the items out; directly connected slots thus see them
    // whole and with their times already shifted.
    Q_EMIT Arrived(items);
    if (!paused_) {
        // The view follows new rows while it shows the last one; scrolled
        // up, it keeps showing the rows it shows, also when the oldest go.
        QScrollBar* bar = tvPackets->verticalScrollBar();
        // The flag and the position are read before Append, because the scroll bar's signals may
        // change both while rows go and come.
        const bool follow = followBottom_;
        const int firstShown = bar->value();
        // The rowsRemoved handler adds to this during Append. It counts rows of the filtered view,
        // not of the table: if 8 shown rows go while row 50 is on top, the bar moves to 42 and the
        // same rows stay in sight.
        removedShown_ = 0;
        dropped_ += table_->Append(std::move(items), std::move(deltas));
        if (follow)
            tvPackets->scrollToBottom();
        else if (removedShown_ > 0)
            bar->setValue(std::max(0, firstShown - removedShown_));
    }
    items.clear();
    ShowStatus();
}

// May be called when already stopped. The port stays known to Port() and Detach, while tick_ runs
// on and its Pull returns at once because Watching is false.
void TBusMonitorForm::Stop(const QString& why) {
    delete input_;
    input_ = nullptr;
    batch_.stop();
    if (port_ != INVALID_HANDLE_VALUE && handedOver_)
        line_->KeepReadThrough(false);
    handedOver_ = false;
    stopped_ = true;
    lbState->setText(why);
    lbState->show();
    btSend->setEnabled(false);
}

void TBusMonitorForm::ShowStatus() {
    QString text = tr("Пакетов: %1    шум: %2 байт    %3 байт/с")
                       .arg(packets_)
                       .arg(noiseBytes_)
                       .arg(qRound64(rate_));
    if (dropped_ > 0)
        text += tr("    хранятся последние %1 строк, более старых отброшено: %2")
                    .arg(BusTable::kMaxRows)
                    .arg(dropped_);
    if (paused_)
        text += tr("    пауза: новые пакеты считаются, но не показываются");
    lbStatus->setText(text);
}

// Cheap to call at any time: it refreshes only if Add left the view behind and the view can be
// seen now.
void TBusMonitorForm::CatchUpMessages() {
    if (!messagesBehind_ || !tvMessages->isVisible())
        return;
    messagesBehind_ = false;
    messages_->Refresh();
}

double TBusMonitorForm::Now() const {
    return double(epoch_.nsecsElapsed()) / 1e9;
}

// Packets that come during a pause are not added to the packet table on resuming; only the message
// table, the counters and Arrived take them in.
void TBusMonitorForm::PauseClick() {
    paused_ = !paused_;
    messages_->Freeze(paused_);
    btPause->setText(paused_ ? tr("Продолжить") : tr("Пауза"));
    ShowStatus();
}

void TBusMonitorForm::ClearClick() {
    table_->Clear();
    messageTable_.Clear();
    messages_->Reset();
    // bytesAtTick_ has to go back together with bytes_: left at 5000 with 200 new bytes, the next
    // tick would show a negative rate.
    packets_ = noiseBytes_ = bytes_ = dropped_ = bytesAtTick_ = 0;
    rate_ = 0;
    ShowStatus();
}

void TBusMonitorForm::ShowSent(const QString& text) {
    lbSend->setText(text);
    lbSend->setVisible(!text.isEmpty());
}

// The words are parsed before the connection is checked, so a typing mistake is reported even
// without a device. Every way out after that, except a No to the question, leaves a line under the
// send field.
void TBusMonitorForm::SendTyped() {
    std::vector<std::string> words;
    for (const QString& word :
         edSend->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words.push_back(word.toStdString());
    std::vector<uint8_t> packet;
    bus::InputFault fault;
    if (!bus::PacketFromWords(words, false, packet, &fault)) {
        ShowSent(tr("Не отправлено: %1").arg(InputFaultText(fault)));
        return;
    }
    if (!Watching()) {
        ShowSent(tr("Не отправлено: монитор не подключён к устройству"));
        return;
    }
    if (!cdc2ibus_ &&
        MessageBoxW(this,
                    tr("В конфигурации выключено «Передавать данные из виртуального "
                       "последовательного порта в шину IBUS»: устройство не передаст пакет на "
                       "шину. Всё равно отправить?"),
                    tr("Отправка пакета"), MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    const QString hex = QString::fromStdString(bus::Hex(packet.data(), packet.size()));
    // The message box lets other events run, and a Detach among them leaves monitor_ null for the
    // Put below.
    if (!Watching()) // the device went while the question was up
        return;
    const LinkFault sent = monitor_->Put(packet);
    if (sent == LinkFault::WriteStalled) {
        // The device is there but takes nothing: the monitor goes on watching.
        ShowSent(tr("Не отправлено: %1: устройство не принимает данные").arg(hex));
        Pull();
        return;
    }
    if (sent != LinkFault::None) {
        ShowSent(tr("Не отправлено: %1").arg(hex));
        // Takes what still came before the fault. Pull may already have stopped the monitor, so
        // Stop is called only if it has not.
        Pull();
        if (!stopped_)
            Stop(tr("Монитор остановлен: устройство пропало (отсоединено?). Главное окно "
                    "остаётся подключённым, пока не нажата «Отключиться»"));
        return;
    }
    ShowSent(tr("Отправлено: %1").arg(hex));
}

// The text form writes only the rows that pass the filter, with times and deltas; the capture
// writes the raw bytes of every row held, whatever the filter.
bool TBusMonitorForm::SaveTo(const QString& name, bool text, QString& error) const {
    QByteArray content;
    if (text) {
        for (int r = 0; r < filter_->rowCount(); ++r) {
            // The table counts its rows without the filter: if only rows 2 and 5 pass, r = 1 has
            // to become 5 before Item and DeltasOf are asked.
            const int row = filter_->mapToSource(filter_->index(r, 0)).row();
            const TimedItem& t = table_->Item(row);
            content +=
                QByteArray::fromStdString(ItemLineText(t.seconds, t.item, table_->DeltasOf(row)));
            content += '\n';
        }
    } else {
        content = table_->Capture();
    }
    return SaveFileContent(name, content, error);
}

bool TBusMonitorForm::MessagesShownNow() const {
    return tabViews->currentWidget() == tvMessages;
}

bool TBusMonitorForm::SaveMessagesTo(const QString& name, QString& error) const {
    // Row numbers of the model, listed in the order of the view, carry both its filter and its
    // sorting into the text.
    std::vector<size_t> rows;
    for (int r = 0; r < messagesShown_->rowCount(); ++r)
        rows.push_back(size_t(messagesShown_->mapToSource(messagesShown_->index(r, 0)).row()));
    return SaveFileContent(name,
                           QByteArray::fromStdString(bus::MessageTableText(
                               messages_->Shown(), rows, MessageTableShownWords())),
                           error);
}

void TBusMonitorForm::SaveMessagesClick() {
    TSaveDialog dialog(this);
    dialog.Filter = tr("Таблица сообщений|*.txt|Все файлы|*.*");
    dialog.Title = tr("Сохранить таблицу сообщений");
    if (!dialog.Execute())
        return;
    QString name = dialog.FileName;
    // The extension is added before MaySaveTo, so that it is asked about the name really written;
    // any extension typed is kept.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".txt");
    const QString caption = tr("Ошибка при сохранении таблицы сообщений");
    if (!MaySaveTo(this, name, caption))
        return;
    QString error;
    if (SaveMessagesTo(name, error))
        MessageBoxW(this, tr("Таблица сообщений сохранена: %1").arg(name), tr("Монитор шины IBUS"),
                    MB_ICONINFORMATION);
    else
        MessageBoxW(this, error, caption, MB_ICONERROR);
}

void TBusMonitorForm::SaveClick() {
    // In the message view, "Сохранить" saves its table.
    if (MessagesShownNow()) {
        SaveMessagesClick();
        return;
    }
    TSaveDialog dialog(this);
    dialog.Filter = tr("Запись шины|*.cap;*.bin|Текст таблицы|*.txt|Все файлы|*.*");
    dialog.Title = tr("Сохранить запись шины");
    if (!dialog.Execute())
        return;
    QString name = dialog.FileName;
    // The kind follows the name's extension where it names one, otherwise
    // the file type chosen, whose extension a bare name is given.
    const QString suffix = QFileInfo(name).suffix().toLower();
    // The second file type is the text table. A known extension overrides the choice: "ride.bin"
    // is saved as a capture even with the text type chosen, bare "ride" becomes "ride.txt", and
    // "ride.log" keeps its name and follows the type.
    bool text = dialog.FilterIndex == 2;
    if (suffix == QLatin1String("txt"))
        text = true;
    else if (suffix == QLatin1String("cap") || suffix == QLatin1String("bin"))
        text = false;
    else if (suffix.isEmpty())
        name += text ? QStringLiteral(".txt") : QStringLiteral(".cap");
    const QString caption = tr("Ошибка при сохранении записи шины");
    if (!MaySaveTo(this, name, caption))
        return;
    QString error;
    if (SaveTo(name, text, error))
        MessageBoxW(this, tr("Запись шины сохранена: %1").arg(name), tr("Монитор шины IBUS"),
                    MB_ICONINFORMATION);
    else
        MessageBoxW(this, error, caption, MB_ICONERROR);
}

// Saves the layout but does not stop the monitor, which goes on taking and counting packets for as
// long as the form exists.
void TBusMonitorForm::closeEvent(QCloseEvent* e) {
    KeepSettings();
    e->accept();
}

void TBusMonitorForm::KeepSettings() const {
    QSettings settings = ProgramSettings();
    settings.setValue(QLatin1String(kSettingsSize), size());
    KeepColumnWidths(settings, kSettingsColumns, tvPackets);
    KeepColumnWidths(settings, kSettingsMessageColumns, tvMessages);
}

void TBusMonitorForm::RestoreSettings() {
    const QSettings settings = ProgramSettings();
    // Without a kept value this is an invalid size, and the default set in the constructor stays.
    const QSize kept = settings.value(QLatin1String(kSettingsSize)).toSize();
    if (kept.isValid())
        resize(kept);
    RestoreColumnWidths(settings, kSettingsColumns, tvPackets);
    RestoreColumnWidths(settings, kSettingsMessageColumns, tvMessages);
}
