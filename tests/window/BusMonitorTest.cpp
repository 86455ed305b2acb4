// The bus monitor of the main window against the simulated device: packets
// by name, pause, clear and filter, following the newest rows, saving,
// sending, the configurator's own exchanges while it watches, and the end
// of the connection.

#include "BusFrame.h"
#include "BusMonitorForm.h"
#include "BusText.h"
#include "BusTexts.h"
#include "DeviceSim.h"
#include "HexText.h"
#include "MessageTable.h"
#include "WindowFixture.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace uitest;
using namespace wintest;

namespace {

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A bus made for these tests: the steering wheel and its neighbours, and a
// run of noise.
const Bytes kVolumeUp = bus::MakePacket(0x50, 0x68, {0x32, 0x11});
const Bytes kCapture = Join({
    kVolumeUp,
    bus::MakePacket(0x50, 0x68, {0x3B, 0x01}),
    bus::MakePacket(0x80, 0xBF, {0x11, 0x03}),
    {0x80, 0x04, 0xBF, 0x11},
    bus::MakePacket(0x80, 0xBF, {0x18, 0x1E, 0x0B}),
    bus::MakePacket(0x50, 0xC8, {0x01}),
    bus::MakePacket(0x50, 0x68, {0x3B, 0x21}),
});

// True when bytes could have come off the replayed bus one after another.
bool PartOfTheReplay(const Bytes& bytes) {
    Bytes loop;
    while (loop.size() < bytes.size() + 2 * kCapture.size())
        loop.insert(loop.end(), kCapture.begin(), kCapture.end());
    return std::search(loop.begin(), loop.end(), bytes.begin(), bytes.end()) != loop.end();
}

SimConfig PassingConfig() {
    SimConfig c{};
    c[0] = FLAG_IBUS_TO_CDC | FLAG_CDC_TO_IBUS;
    return c;
}

Bytes AsVector(const QByteArray& bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

class MonitorWindow : public MainWindowOwnSettings {
  protected:
    void SetUp() override {
        MainWindowOwnSettings::SetUp();
        sim.SetConfig(PassingConfig());
        sim.Update([](SimBehaviour& b) {
            b.busCapture = kCapture;
            b.busGapMinMs = 2;
            b.busGapMaxMs = 8;
        });
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        path = QString::fromStdString(sim.PortPath());
        // The image as the device holds it: both switches on.
        Form1->cbIbus2cdc->SetChecked(true);
        Form1->cbCdc2ibus->SetChecked(true);
        Form1->History->Kept(); // no unsaved edits to ask about before a read
    }
    void TearDown() override {
        if (Form1->btDisconnect->isEnabled())
            Form1->btDisconnect->Click();
        if (Form1->Monitor)
            Form1->Monitor->hide();
        MainWindow::TearDown();
        sim.Stop();
    }

    void Connect() {
        Form1->cbComPorts->setEditText(path);
        Click(Form1->btConnect);
        ASSERT_EQ(Form1->stState->text(), QStringLiteral("Подключено, версия: 1"));
    }
    TBusMonitorForm* Open() {
        Click(Form1->btMonitor);
        EXPECT_NE(Form1->Monitor, nullptr);
        return Form1->Monitor;
    }
    BusTable* Table() { return Form1->Monitor->Table(); }
    // Waits until the table holds at least n rows.
    bool Rows(int n, int ms = 10000) {
        return RunLoopUntil([&] { return Table()->rowCount() >= n; }, ms);
    }
    QString Cell(int row, int column) { return Table()->index(row, column).data().toString(); }
    // The table's rows as the view shows them (through the filter).
    QStringList ShownColumn(int column) {
        QStringList cells;
        QAbstractItemModel* shown = Form1->Monitor->tvPackets->model();
        for (int r = 0; r < shown->rowCount(); ++r)
            cells << shown->index(r, column).data().toString();
        return cells;
    }

    DeviceSim sim;
    QString path;
};

} // namespace

TEST_F(MonitorWindow, ButtonUnderTheGroupOpensOneWindowBesideTheMainOne) {
    EXPECT_EQ(Form1->btMonitor->geometry(), QRect(360, 476, 121, 25));
    EXPECT_EQ(Form1->btMonitor->text(), QStringLiteral("Монитор шины"));
    EXPECT_GE(Form1->btMonitor->y(), Form1->GroupBox1->geometry().bottom());
    EXPECT_FALSE(Form1->btMonitor->isEnabled()) << "enabled while connected only";
    Connect();
    EXPECT_TRUE(Form1->btMonitor->isEnabled());
    TBusMonitorForm* monitor = Open();
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_TRUE(monitor->isWindow());
    EXPECT_EQ(monitor->windowTitle(), QStringLiteral("Монитор шины IBUS"));
    EXPECT_FALSE(monitor->isModal());
    EXPECT_EQ(ActiveModal(), nullptr);
    EXPECT_TRUE(Form1->isEnabled()) << "the main window stays usable";
    monitor->close();
    EXPECT_FALSE(monitor->isVisible());
    EXPECT_EQ(Open(), monitor) << "the same window comes back";
    EXPECT_TRUE(monitor->isVisible());
    Click(Form1->btDisconnect);
    EXPECT_FALSE(Form1->btMonitor->isEnabled());
}

TEST_F(MonitorWindow, NamedPacketsAndNoiseThenSavedBothWays) {
    Connect();
    TBusMonitorForm* monitor = Open();
    ASSERT_TRUE(Rows(30));
    int volume = -1, noise = -1;
    for (int r = 0; r < Table()->rowCount(); ++r) {
        if (Cell(r, BusTable::Data) == "32 11")
            volume = r;
        if (Cell(r, BusTable::From) == QStringLiteral("шум"))
            noise = r;
    }
    ASSERT_GE(volume, 0);
    EXPECT_EQ(Cell(volume, BusTable::From), "MFL");
    EXPECT_EQ(Cell(volume, BusTable::To), "RAD");
    EXPECT_EQ(Cell(volume, BusTable::Meaning), QStringLiteral("громкость +"));
    ASSERT_GE(noise, 0);
    EXPECT_EQ(Cell(noise, BusTable::Data), "80 04 BF 11");
    EXPECT_TRUE(Table()->index(noise, BusTable::Data).data(Qt::ForegroundRole).isValid())
        << "noise in a quieter colour";
    EXPECT_FALSE(Table()->index(volume, BusTable::Data).data(Qt::ForegroundRole).isValid());
    EXPECT_TRUE(monitor->lbStatus->text().startsWith(QStringLiteral("Пакетов: ")));
    EXPECT_TRUE(monitor->lbNote->isHidden()) << "both switches on: nothing to say";

    // Paused, so that the table holds still while it is saved.
    monitor->btPause->click();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString capture = dir.filePath("wheel.cap");
    const QString text = dir.filePath("wheel.txt");
    for (const QString& name : {capture, text}) {
        ModalScript script;
        SeenBox done;
        script.Then(ChooseFile(name)).Then(AnswerBox(QMessageBox::Ok, &done));
        monitor->btSaveCapture->click();
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(done.text.contains(name)) << done.text.toStdString();
    }
    const Bytes raw = AsVector(ReadFile(capture));
    EXPECT_EQ(raw, AsVector(Table()->Capture()));
    EXPECT_GT(raw.size(), kCapture.size());
    EXPECT_TRUE(PartOfTheReplay(raw)) << "the bus as it came, nothing lost or added";
    QByteArray lines;
    for (int r = 0; r < Table()->rowCount(); ++r)
        lines += QByteArray::fromStdString(ItemLineText(
                     Table()->Item(r).seconds, Table()->Item(r).item, Table()->DeltasOf(r))) +
                 '\n';
    EXPECT_EQ(ReadFile(text), lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("MFL -> RAD  32 11  громкость +").toUtf8()));
}

TEST_F(MonitorWindow, PauseKeepsCountingClearEmptiesFilterSelects) {
    Connect();
    TBusMonitorForm* monitor = Open();
    ASSERT_TRUE(Rows(20));
    monitor->btPause->click();
    EXPECT_TRUE(monitor->Paused());
    EXPECT_EQ(monitor->btPause->text(), QStringLiteral("Продолжить"));
    const int held = Table()->rowCount();
    const QString status = monitor->lbStatus->text();
    ASSERT_TRUE(RunLoopUntil([&] { return monitor->lbStatus->text() != status; }));
    RunLoopUntil([] { return false; }, 200);
    EXPECT_EQ(Table()->rowCount(), held) << "no new rows while paused";
    EXPECT_TRUE(monitor->lbStatus->text().contains(QStringLiteral("пауза")));
    monitor->btPause->click();
    EXPECT_FALSE(monitor->Paused());
    EXPECT_TRUE(Rows(held + 5)) << "rows again after resuming";

    const struct {
        const char* filter;
        int column;
        const char* every; // what every row shown holds in column
    } filters[] = {
        {"MFL", BusTable::From, "MFL"},
        {"громкость", BusTable::Meaning, "громкость +"}, // the meanings as shown
        {"3B 21", BusTable::Data, "3B 21"},
        {"IKE 18", BusTable::Data, "18 1E 0B"},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.filter);
        monitor->edFilter->clear();
        // Typed as an input method gives Cyrillic (QTest types ASCII only).
        QInputMethodEvent typed;
        typed.setCommitString(QString::fromUtf8(f.filter));
        QCoreApplication::sendEvent(monitor->edFilter, &typed);
        const QStringList shown = ShownColumn(f.column);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_LT(shown.size(), Table()->rowCount());
        for (const QString& cell : shown)
            EXPECT_EQ(cell, f.every);
    }
    // New rows pass the filter as they come.
    const int shownBefore = int(ShownColumn(0).size());
    EXPECT_TRUE(RunLoopUntil([&] { return ShownColumn(0).size() > shownBefore; }));
    monitor->edFilter->clear();
    EXPECT_EQ(ShownColumn(0).size(), Table()->rowCount());

    monitor->btClear->click();
    EXPECT_LT(Table()->rowCount(), 3);
    EXPECT_TRUE(monitor->lbStatus->text().startsWith(QStringLiteral("Пакетов: ")));
}

TEST_F(MonitorWindow, FollowsTheNewestRowsUnlessScrolledUp) {
    Connect();
    TBusMonitorForm* monitor = Open();
    monitor->resize(700, 300);
    ASSERT_TRUE(Rows(80));
    QScrollBar* bar = monitor->tvPackets->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The view lays out new rows a little later: followed once the scroll
    // bar has grown with them.
    const auto followed = [&](int before) {
        return RunLoopUntil(
            [&] { return bar->maximum() > before && bar->value() == bar->maximum(); });
    };
    int rows = Table()->rowCount();
    int before = bar->maximum();
    ASSERT_TRUE(Rows(rows + 10));
    EXPECT_TRUE(followed(before)) << "the newest row in view";

    bar->setValue(bar->maximum() / 2);
    const int first = bar->value();
    const QModelIndex top = monitor->tvPackets->indexAt(QPoint(1, 1));
    const double topTime = Table()->Item(top.row()).seconds;
    rows = Table()->rowCount();
    before = bar->maximum();
    ASSERT_TRUE(Rows(rows + 20));
    ASSERT_TRUE(RunLoopUntil([&] { return bar->maximum() > before; }));
    RunLoopUntil([] { return false; }, 50); // time for a wrong follow to show
    EXPECT_EQ(bar->value(), first) << "scrolled up, the view stays";
    EXPECT_LT(bar->value(), bar->maximum());
    EXPECT_EQ(Table()->Item(monitor->tvPackets->indexAt(QPoint(1, 1)).row()).seconds, topTime);

    bar->setValue(bar->maximum());
    rows = Table()->rowCount();
    before = bar->maximum();
    ASSERT_TRUE(Rows(rows + 10));
    EXPECT_TRUE(followed(before)) << "back at the bottom, it follows again";
}

TEST_F(MonitorWindow, SendsAGoodPacketAndRefusesBadOnes) {
    Connect();
    TBusMonitorForm* monitor = Open();
    const struct {
        const char* typed;
        const char* reason;
    } bad[] = {
        {"", "Нужны отправитель, получатель"},         {"MFL RAD", "Нужны отправитель, получатель"},
        {"MFL RADIO 32", "Нет модуля «RADIO»"},        {"MFL RAD 321", "нечётное число"},
        {"MFL RAD 3G", "«3G» — не шестнадцатеричные"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.typed);
        monitor->edSend->setText(QString::fromUtf8(b.typed));
        monitor->btSend->click();
        EXPECT_TRUE(monitor->lbSend->text().startsWith(QStringLiteral("Не отправлено: ")));
        EXPECT_TRUE(monitor->lbSend->text().contains(QString::fromUtf8(b.reason)))
            << monitor->lbSend->text().toStdString();
    }
    RunLoopUntil([] { return false; }, 100);
    EXPECT_TRUE(sim.BusSent().empty()) << "nothing sent";

    // "back hold", which the replay does not hold: Enter sends it, and the
    // bus shows it among the rest.
    monitor->edSend->clear();
    QTest::keyClicks(monitor->edSend, "mfl rad 3b 18");
    QTest::keyClick(monitor->edSend, Qt::Key_Return);
    const Bytes sent = {0x50, 0x04, 0x68, 0x3B, 0x18, 0x1F};
    ASSERT_TRUE(sim.WaitForBusSent(1, 5000));
    EXPECT_EQ(sim.BusSent().front(), sent);
    EXPECT_EQ(monitor->lbSend->text(), QStringLiteral("Отправлено: 50 04 68 3B 18 1F"));
    EXPECT_TRUE(RunLoopUntil([&] {
        for (int r = Table()->rowCount() - 1; r >= 0; --r)
            if (Table()->Item(r).item.bytes == sent)
                return Cell(r, BusTable::Meaning) == QStringLiteral("назад удерживается");
        return false;
    }));

    // With the switch off in the image, the monitor says so and asks first.
    Form1->cbCdc2ibus->SetChecked(false);
    EXPECT_FALSE(monitor->lbNote->isHidden());
    EXPECT_TRUE(monitor->lbNote->text().contains(
        QStringLiteral("«Передавать данные из виртуального последовательного порта в шину IBUS»")));
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        ModalScript script;
        SeenBox asked;
        script.Then(AnswerBox(answer, &asked));
        monitor->btSend->click();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(asked.icon, QMessageBox::Question);
        EXPECT_EQ(sim.WaitForBusSent(2, answer == QMessageBox::Yes ? 5000 : 200),
                  answer == QMessageBox::Yes);
    }
    Form1->cbIbus2cdc->SetChecked(false);
    EXPECT_TRUE(monitor->lbNote->text().contains(QStringLiteral("оба переключателя")));
    Form1->cbIbus2cdc->SetChecked(true);
    Form1->cbCdc2ibus->SetChecked(true);
    EXPECT_TRUE(monitor->lbNote->isHidden());
}

// The bus packets that the device sends between each request and its reply
// are read through by the exchange: they reach the monitor, and the
// replies never do.
TEST_F(MonitorWindow, ReadAndWriteWhileWatchingShowTheBusAroundThem) {
    sim.Update([](SimBehaviour& b) {
        b.busCapture.clear();
        b.busBeforeEveryReply = true;
        b.busIntervalMs = 0; // no packets but those around the replies
    });
    SimConfig config = PassingConfig();
    for (int i = 1; i < kSimConfigSize; ++i)
        config[size_t(i)] = uint8_t(0xA0 + i % 7); // unlike any bus packet
    sim.SetConfig(config);
    Connect();
    TBusMonitorForm* monitor = Open();
    const Bytes busPacket = DeviceSim::BusPacket();
    auto packets = [&] {
        int n = 0;
        for (int r = 0; r < Table()->rowCount(); ++r)
            n += Table()->Item(r).item.bytes == busPacket;
        return n;
    };
    RunLoopUntil([] { return false; }, 100);

    for (TButton* button : {Form1->btReadConf, Form1->btWriteConf}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const int before = packets();
        sim.ClearRecords();
        ModalScript script;
        SeenBox seen;
        script.Then(AnswerBox(QMessageBox::Ok, &seen));
        Click(button);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(seen.caption, QStringLiteral("Успех")) << seen.text.toStdString();
        const int requests = int(sim.Requests().size());
        ASSERT_GE(requests, 1);
        // A packet before each reply, and one after the last.
        EXPECT_TRUE(RunLoopUntil([&] { return packets() - before >= requests + 1; }, 3000))
            << packets() - before << " packets for " << requests << " requests";
        EXPECT_TRUE(monitor->Watching());
    }
    EXPECT_EQ(Form1->stState->text(), QStringLiteral("Подключено, версия: 1"));
    for (int r = 0; r < Table()->rowCount(); ++r)
        EXPECT_EQ(Table()->Item(r).item.bytes, busPacket) << "row " << r << ": not the bus's";
}

TEST_F(MonitorWindow, DisconnectAndAVanishedDeviceStopItWithALine) {
    Connect();
    TBusMonitorForm* monitor = Open();
    ASSERT_TRUE(Rows(5));
    Click(Form1->btDisconnect);
    EXPECT_FALSE(monitor->Watching());
    EXPECT_FALSE(monitor->lbState->isHidden());
    EXPECT_EQ(monitor->lbState->text(),
              QStringLiteral("Монитор остановлен: соединение с устройством закрыто"));
    EXPECT_FALSE(monitor->btSend->isEnabled());
    const int rows = Table()->rowCount();
    RunLoopUntil([] { return false; }, 100);
    EXPECT_EQ(Table()->rowCount(), rows);

    // Connecting again, the open monitor watches the new connection.
    Connect();
    EXPECT_TRUE(monitor->Watching());
    EXPECT_TRUE(monitor->lbState->isHidden());
    ASSERT_TRUE(Rows(rows + 5));

    sim.VanishNow();
    ASSERT_TRUE(RunLoopUntil([&] { return !monitor->Watching(); }));
    EXPECT_TRUE(monitor->lbState->text().startsWith(
        QStringLiteral("Монитор остановлен: устройство пропало")));
    EXPECT_EQ(ConnectionEnables(), ConnectedEnables()) << "connected until the user disconnects";
    EXPECT_FALSE(monitor->btSend->isEnabled());
    // A read now fails as with any vanished device; nothing hangs.
    ModalScript script;
    SeenBox seen;
    script.Then(AnswerBox(QMessageBox::Ok, &seen));
    Click(Form1->btReadConf);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(seen.caption, QStringLiteral("Ошибка"));
    Click(Form1->btDisconnect);
    EXPECT_EQ(ConnectionEnables(), DisconnectedEnables());
}

// The second view: the same bus a message at a time. Its rows, counts and
// latest data are those of the packets the first one holds (both held still
// by Pause); the changed bytes are marked, the previous data in the tool tip;
// the filter, "Очистить" and "Сохранить" act on it; the packets give their
// deltas.
TEST_F(MonitorWindow, MessageViewShowsTheBusAMessageAtATime) {
    Connect();
    TBusMonitorForm* monitor = Open();
    ASSERT_TRUE(Rows(40));
    QTabBar* tabs = monitor->tabViews->tabBar();
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("По сообщениям"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_TRUE(monitor->tvMessages->isVisible());
    monitor->btPause->click();
    long long packetsAtPause = 0;
    bus::MessageTable expected;
    for (int r = 0; r < Table()->rowCount(); ++r) {
        packetsAtPause += Table()->Item(r).item.kind == bus::BusItem::Packet;
        const bus::Deltas d = expected.Add(Table()->Item(r).seconds, Table()->Item(r).item);
        EXPECT_EQ(Cell(r, BusTable::SinceSame),
                  d.sinceSame < 0 ? QStringLiteral("новое") : QString::number(d.sinceSame, 'f', 3));
    }
    // Packets go on coming while paused; the view holds still.
    const QString status = monitor->lbStatus->text();
    ASSERT_TRUE(RunLoopUntil([&] { return monitor->lbStatus->text() != status; }));
    EXPECT_FALSE(
        monitor->lbStatus->text().startsWith(QStringLiteral("Пакетов: %1 ").arg(packetsAtPause)));
    QAbstractItemModel* shown = monitor->tvMessages->model();
    ASSERT_EQ(shown->rowCount(), 6) << "five messages and the noise";
    for (int r = 0; r < shown->rowCount(); ++r) {
        const QString data = shown->index(r, MessageModel::Data).data().toString();
        bool found = false;
        for (size_t i = 0; i < expected.Size(); ++i) {
            const bus::MessageRow& row = expected.Row(i);
            const std::vector<uint8_t> bytes = row.Data();
            if (QString::fromStdString(bus::Hex(bytes.data(), bytes.size())) != data)
                continue;
            found = true;
            EXPECT_EQ(shown->index(r, MessageModel::Count).data().toString(),
                      QString::number(row.count))
                << data.toStdString();
        }
        EXPECT_TRUE(found) << data.toStdString();
    }
    // The forward button's packets: the same message, its second byte changed.
    QStringList messages;
    for (int r = 0; r < shown->rowCount(); ++r)
        messages << shown->index(r, MessageModel::Type).data().toString() + " " +
                        shown->index(r, MessageModel::To).data().toString();
    const int forward = int(messages.indexOf("3B RAD"));
    ASSERT_GE(forward, 0) << messages.join(',').toStdString();
    const QModelIndex data = shown->index(forward, MessageModel::Data);
    EXPECT_EQ(data.data(MessageModel::ChangedRole).toByteArray(), QByteArray("\0\1", 2));
    EXPECT_TRUE(
        data.data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("Предыдущие данные: 3B ")));

    // The filter acts on both views.
    QTest::keyClicks(monitor->edFilter, "IKE");
    EXPECT_EQ(shown->rowCount(), 2);
    for (int r = 0; r < shown->rowCount(); ++r)
        EXPECT_EQ(shown->index(r, MessageModel::From).data().toString(), "IKE");
    const QStringList senders = ShownColumn(BusTable::From);
    EXPECT_EQ(senders.filter("IKE").size(), senders.size());

    // "Сохранить" in this view saves its table, the rows it shows.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath("messages");
    ModalScript script;
    SeenBox done;
    script.Then(ChooseFile(name)).Then(AnswerBox(QMessageBox::Ok, &done));
    monitor->btSaveCapture->click();
    EXPECT_TRUE(script.Finished());
    const QByteArray saved = ReadFile(name + ".txt");
    EXPECT_TRUE(saved.startsWith(QStringLiteral("ОТ    КОМУ  ТИП   СКОЛЬКО").toUtf8()))
        << saved.toStdString();
    EXPECT_EQ(saved.count('\n'), 3) << saved.toStdString();
    EXPECT_TRUE(saved.contains("IKE   GLO   11 ")) << saved.toStdString();
    monitor->edFilter->clear();

    // "Очистить" empties both; after resuming both fill again.
    monitor->btClear->click();
    EXPECT_EQ(Table()->rowCount(), 0);
    EXPECT_EQ(shown->rowCount(), 0);
    monitor->btPause->click();
    EXPECT_TRUE(Rows(10));
    EXPECT_TRUE(RunLoopUntil([&] { return shown->rowCount() >= 3; }));
}

TEST_F(MonitorWindow, RemembersItsSizeAndColumnWidths) {
    Connect();
    TBusMonitorForm* monitor = Open();
    monitor->resize(811, 433);
    monitor->tvPackets->setColumnWidth(BusTable::Data, 301);
    monitor->close();
    TBusMonitorForm again(nullptr);
    EXPECT_EQ(again.size(), QSize(811, 433));
    EXPECT_EQ(again.tvPackets->columnWidth(BusTable::Data), 301);
}

// A device that answers the connect and then reads nothing more: what the
// monitor sends does not leave, and it says so rather than "Отправлено".
TEST_F(MainWindow, MonitorSaysAPacketThePortDoesNotTakeWasNotSent) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    char name[256];
    ASSERT_TRUE(::grantpt(master) == 0 && ::unlockpt(master) == 0 &&
                ::ptsname_r(master, name, sizeof name) == 0);
    // Raw and held open here too; through it the test fills what the port
    // sends, as a device that stopped reading leaves it.
    const int terminal = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    ASSERT_GE(terminal, 0);
    struct termios tio;
    ASSERT_EQ(::tcgetattr(terminal, &tio), 0);
    ::cfmakeraw(&tio);
    ::tcsetattr(terminal, TCSANOW, &tio);
    std::thread device([master] {
        // The identify request, then the version; nothing is read after it.
        uint8_t request[5];
        size_t got = 0;
        while (got < sizeof request) {
            struct pollfd pfd = {master, POLLIN, 0};
            if (::poll(&pfd, 1, 5000) <= 0)
                return;
            const ssize_t n = ::read(master, request + got, sizeof request - got);
            if (n <= 0)
                return;
            got += size_t(n);
        }
        const uint8_t version = 9;
        (void)!::write(master, &version, 1);
    });
    Form1->cbComPorts->setEditText(QString::fromLocal8Bit(name));
    Click(Form1->btConnect);
    device.join();
    ASSERT_EQ(Form1->stState->text(), QStringLiteral("Подключено, версия: 9"));
    // Full once no room comes for a while: the system moves what it holds
    // on in steps.
    const std::vector<char> fill(4096, 0x55);
    for (;;) {
        if (::write(terminal, fill.data(), fill.size()) > 0)
            continue;
        struct pollfd room = {terminal, POLLOUT, 0};
        if (::poll(&room, 1, 200) <= 0)
            break;
    }
    Form1->cbCdc2ibus->SetChecked(true); // no question before sending
    Click(Form1->btMonitor);
    TBusMonitorForm* monitor = Form1->Monitor;
    ASSERT_NE(monitor, nullptr);
    monitor->edSend->setText(QStringLiteral("MFL RAD 32 11"));
    monitor->btSend->click();
    EXPECT_EQ(monitor->lbSend->text(),
              QStringLiteral("Не отправлено: 50 04 68 32 11 1F: устройство не принимает данные"));
    EXPECT_TRUE(monitor->Watching()) << "the device is there: the monitor goes on";
    // What the test filled in is read, so that the port closes at once.
    char sink[4096];
    while (::read(master, sink, sizeof sink) > 0) {
        struct pollfd pfd = {master, POLLIN, 0};
        if (::poll(&pfd, 1, 50) <= 0)
            break;
    }
    Form1->btDisconnect->Click();
    monitor->hide();
    ::close(terminal);
    ::close(master);
}

TEST(BusTableRows, KeepsTheNewestHundredThousand) {
    BusTable table;
    auto items = [](int from, int count) {
        std::vector<TimedItem> v;
        for (int i = from; i < from + count; ++i)
            v.push_back(TimedItem{double(i), bus::BusItem{bus::BusItem::Packet, kVolumeUp}});
        return v;
    };
    EXPECT_EQ(table.Append(items(0, BusTable::kMaxRows - 5)), 0);
    EXPECT_LT(table.DeltasOf(0).sinceSame, 0) << "none given";
    EXPECT_EQ(table.Append(items(BusTable::kMaxRows - 5, 15)), 10);
    EXPECT_EQ(table.rowCount(), BusTable::kMaxRows);
    EXPECT_EQ(table.Item(0).seconds, 10.0);
    EXPECT_EQ(table.Item(BusTable::kMaxRows - 1).seconds, double(BusTable::kMaxRows + 9));
    // More at once than the table holds: the newest of them.
    EXPECT_EQ(table.Append(items(500000, BusTable::kMaxRows + 3)), BusTable::kMaxRows + 3);
    EXPECT_EQ(table.Item(0).seconds, 500003.0);
    EXPECT_EQ(table.rowCount(), BusTable::kMaxRows);
}
