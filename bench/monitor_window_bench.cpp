// The window's bus monitor (TBusMonitorForm) with a full table:
//
// - memory: the resident set that 100,000 rows of the steering-wheel
//   capture add to a shown monitor;
// - a burst of 10,000 packets added to the 100,000 (the oldest going) until
//   the view has painted them, the newest row in view;
// - the longest stall of the event loop while the simulated device replays
//   the capture back to back, at the bus's full rate, into the monitor with
//   its full table: without a filter and with one ("MFL"), and the time
//   the filter takes to sift the 100,000 rows when it is typed;
// - the view by message at the bus's full rate for VIEW_SECONDS: the
//   process's processor time with it shown against with the packets shown
//   (what the view adds, as a share of one core), and the longest stall.
//
//   bench_monitor_window CAPTURE [ROUNDS [SECONDS [VIEW_SECONDS]]]
//       default 5 rounds of the burst, 20 s of bus, 60 s of each view
#include "BenchCapture.h"
#include "BenchPort.h"
#include "BenchStats.h"
#include "BusMonitorForm.h"
#include "DeviceSim.h"
#include "MessageView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The capture framed into items, repeated until there are count of them.
std::vector<TimedItem> Items(const Bytes& capture, size_t count, double& seconds) {
    bus::BusFramer framer;
    std::vector<bus::BusItem> framed;
    framer.Feed(capture.data(), capture.size(), &framed);
    framer.Finish(&framed);
    std::vector<TimedItem> items;
    items.reserve(count);
    while (items.size() < count)
        for (const bus::BusItem& item : framed) {
            if (items.size() == count)
                break;
            seconds += bus::BusSeconds(static_cast<long long>(item.bytes.size()));
            items.push_back(TimedItem{seconds, item});
        }
    return items;
}

// The processor time of the whole process so far (user and system), seconds.
double ProcessorSeconds() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// Runs the event loop for ms and returns the longest time between two
// turns of a timer that asks for one every millisecond, beyond that
// millisecond.
double LongestStall(int ms) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double longest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6 - 1.0);
        last = now;
    });
    beat.start(1);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return longest;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Bytes capture;
    if (!LoadCapture(argc, argv, "bench_monitor_window CAPTURE [ROUNDS [SECONDS]]", capture))
        return argc < 2 ? 2 : 1;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 20;
    const int viewSeconds = argc > 4 ? std::atoi(argv[4]) : 60;

    TBusMonitorForm monitor(nullptr);
    monitor.show();
    app.processEvents();
    const double before = ResidentMb();
    double clock = 0;
    monitor.Table()->Append(Items(capture, BusTable::kMaxRows, clock));
    monitor.tvPackets->scrollToBottom();
    app.processEvents();
    const double full = ResidentMb();
    Result("monitor_window.rss_100k_mb", full - before);
    Result("monitor_window.bytes_per_row", (full - before) * 1024 * 1024 / BusTable::kMaxRows);

    std::vector<double> bursts;
    for (int r = 0; r < rounds; ++r) {
        std::vector<TimedItem> burst = Items(capture, 10000, clock);
        QElapsedTimer t;
        t.start();
        monitor.Table()->Append(std::move(burst));
        monitor.tvPackets->scrollToBottom();
        app.processEvents();
        monitor.tvPackets->viewport()->repaint();
        bursts.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    Samples("monitor_window.burst_10k_ms", bursts);
    Result("monitor_window.burst_10k_ms", Median(bursts));

    // The bus at its full rate into the full table.
    DeviceSim sim;
    SimConfig config{};
    config[0] = 0x01; // pass the bus to the serial port
    sim.SetConfig(config);
    sim.Update([&](SimBehaviour& b) { b.busCapture = capture; });
    std::string error;
    if (!sim.Start(&error)) {
        std::fprintf(stderr, "simulated device: %s\n", error.c_str());
        return 1;
    }
    HANDLE port = OpenBenchPort(sim.PortPath());
    if (port == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "%s\n", qPrintable(LastPortError));
        return 1;
    }
    DeviceLine line(port);
    monitor.Attach(port, line);
    // Rows that came while the bus ran, and their bytes.
    long long rows = 0, bytes = 0;
    QObject::connect(monitor.Table(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         rows += last - first + 1;
                         for (int r = first; r <= last; ++r)
                             bytes += qsizetype(monitor.Table()->Item(r).item.bytes.size());
                     });
    for (const char* filter : {"", "MFL"}) {
        QElapsedTimer typed;
        typed.start();
        monitor.edFilter->setText(QString::fromLatin1(filter));
        monitor.tvPackets->viewport()->repaint();
        if (*filter)
            Result("monitor_window.filter_100k_ms", double(typed.nsecsElapsed()) / 1e6);
        app.processEvents(); // what came meanwhile
        rows = bytes = 0;
        const double stall = LongestStall(seconds * 1000);
        const std::string key =
            *filter ? "monitor_window.stall_filtered_ms" : "monitor_window.stall_ms";
        Result(key, stall);
        Result(key + "_rows", double(rows));
        Result(key + "_bytes_per_s", double(bytes) / seconds);
    }
    // The view by message against the packets, each shown for viewSeconds.
    monitor.edFilter->clear();
    double cpu[2] = {0, 0};
    for (const bool byMessage : {false, true}) {
        monitor.tabViews->setCurrentWidget(byMessage ? monitor.tvMessages : monitor.tvPackets);
        app.processEvents();
        QElapsedTimer wall;
        wall.start();
        const double before = ProcessorSeconds();
        const double stall = LongestStall(viewSeconds * 1000);
        cpu[byMessage] = 100 * (ProcessorSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
        Result(byMessage ? "monitor_window.messages_stall_ms" : "monitor_window.packets_stall_ms",
               stall);
    }
    Result("monitor_window.packets_cpu_percent", cpu[0]);
    Result("monitor_window.messages_cpu_percent", cpu[1]);
    Result("monitor_window.messages_rows", double(monitor.Messages()->rowCount()));
    monitor.Detach();
    ClosePort(port);
    sim.Stop();
    monitor.hide();

    // What the view by message adds on its own: its table, model, filter and
    // shown view fed the capture at the bus's full rate, a batch every 20 ms
    // as the monitor takes them, against the same feeding without the view.
    const std::vector<TimedItem> stream = Items(capture, 200000, clock);
    for (const bool withView : {false, true}) {
        bus::MessageTable table;
        MessageModel model(&table);
        MessageFilter shown(&model);
        QTableView view;
        view.setModel(&shown);
        view.setSortingEnabled(true);
        view.setItemDelegateForColumn(MessageModel::Data, new ChangedBytesDelegate(&view));
        view.resize(900, 400);
        if (withView)
            view.show();
        size_t next = 0;
        QElapsedTimer bus;
        bus.start();
        const double first = stream.front().seconds;
        QTimer batch;
        QObject::connect(&batch, &QTimer::timeout, [&] {
            const double now = first + double(bus.nsecsElapsed()) / 1e9;
            while (next < stream.size() && stream[next].seconds <= now) {
                if (withView)
                    table.Add(stream[next].seconds, stream[next].item);
                ++next;
            }
            if (withView)
                model.UpdateSoon();
        });
        batch.start(20);
        // The form's tick: a second's colours of the stale rows.
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout,
                         [&] { model.SetNow(first + double(bus.nsecsElapsed()) / 1e9); });
        tick.start(1000);
        const double before = ProcessorSeconds();
        QElapsedTimer wall;
        wall.start();
        const double stall = LongestStall(viewSeconds * 1000);
        const double percent =
            100 * (ProcessorSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
        Result(withView ? "monitor_window.view_cpu_percent" : "monitor_window.bare_cpu_percent",
               percent);
        if (withView) {
            Result("monitor_window.view_stall_ms", stall);
            Result("monitor_window.view_items", double(next));
            Result("monitor_window.view_rows", double(table.Size()));
        }
    }
    return 0;
}
