// The window's bus monitor (TBusMonitorForm) with a full table:
//
// - memory: the resident set that 100,000 rows of the steering-wheel
//   capture add to a shown monitor;
// - a burst of 10,000 packets added to the 100,000 (the oldest going) until
//   the view has painted them, the newest row in view;
// - the longest stall of the event loop while the simulated device replays
//   the capture back to back, at the bus's full rate, into the monitor with
//   its full table: without a filter and with one ("MFL"), and the time
//   the filter takes to sift the 100,000 rows when it is typed.
//
//   bench_monitor_window CAPTURE [ROUNDS [SECONDS]]   default 5 rounds of
//                                                     the burst, 20 s of bus
#include "BenchCapture.h"
#include "BenchStats.h"
#include "BusMonitorForm.h"
#include "DeviceSim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <cstdlib>
#include <fstream>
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
    SetDefaultSettings();
    PortSettings.PortName = QString::fromStdString(sim.PortPath());
    HANDLE port = OpenPort();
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
    monitor.Detach();
    ClosePort(port);
    sim.Stop();
    return 0;
}
