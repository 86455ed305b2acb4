// The button test (TButtonTestForm) while the bus runs at its full rate:
//
// - from a bus packet to its row shown: this program plays the bus itself
//   into a pseudo-terminal, a byte every 1.146 ms (9600 baud 8E1) back to
//   back, and notes when the last byte of each steering-wheel packet went
//   out; the window's bus monitor reads the other side as the port, hidden,
//   and hands the packets to the button test, as the main window wires
//   them; the row counts as shown at the view's next paint;
// - from a key event to its row shown: every 50 ms a key press with its X
//   key code (the key of A) is posted to the button test, meanwhile.
//
//   bench_button_test CAPTURE [SECONDS]     default 20 s
#include "BenchCapture.h"
#include "BenchPort.h"
#include "BenchStats.h"
#include "BusButtons.h"
#include "BusFrame.h"
#include "BusFramer.h"
#include "BusMonitorForm.h"
#include "ButtonTestForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Notes the time of the view's paints.
class PaintWatch : public QObject {
  public:
    std::function<void()> painted;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && painted)
            painted();
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Bytes capture;
    if (!LoadCapture(argc, argv, "bench_button_test CAPTURE [SECONDS]", capture))
        return argc < 2 ? 2 : 1;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 20;

    // The wheel packets of the capture, in order, and where each ends.
    std::vector<size_t> wheelEnds;
    {
        bus::BusFramer framer;
        std::vector<bus::BusItem> items;
        framer.Feed(capture.data(), capture.size(), &items);
        framer.Finish(&items);
        size_t at = 0;
        for (const bus::BusItem& item : items) {
            at += item.bytes.size();
            if (item.kind == bus::BusItem::Packet && bus::BusButtonOfPacket(item.bytes) >= 0)
                wheelEnds.push_back(at - 1);
        }
    }

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("pseudo-terminal");
        return 1;
    }
    HANDLE port = OpenBenchPort(ptsname(master));
    if (port == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "%s\n", qPrintable(LastPortError));
        return 1;
    }

    TBusMonitorForm monitor(nullptr);
    TButtonTestForm test(nullptr, NativeKeys::XKeycode);
    QObject::connect(&monitor, &TBusMonitorForm::Arrived, &test, &TButtonTestForm::BusItems);
    test.show();
    test.activateWindow();
    app.processEvents();

    // The bus: played by a thread of its own at the bus's pace.
    std::mutex lock;
    std::vector<Clock::time_point> sent; // the end of each wheel packet, in order
    std::atomic<bool> stop{false};
    std::thread player([&] {
        const auto byte = std::chrono::nanoseconds(bus::kByteNanos);
        auto next = Clock::now();
        size_t wheel = 0;
        while (!stop) {
            for (size_t i = 0; i < capture.size() && !stop; ++i) {
                next += byte;
                std::this_thread::sleep_until(next);
                if (write(master, &capture[i], 1) != 1)
                    return;
                if (wheel < wheelEnds.size() && wheelEnds[wheel] == i) {
                    std::lock_guard<std::mutex> g(lock);
                    sent.push_back(Clock::now());
                    ++wheel;
                }
            }
            wheel = 0;
        }
    });
    DeviceLine line(port);
    monitor.Attach(port, line);

    // Rows inserted and not yet painted: a bus row's packet number, or -1
    // for a key row with the time its event was posted.
    struct Pending {
        long long packet;
        Clock::time_point posted;
    };
    std::vector<Pending> pending;
    long long busRows = 0;
    std::vector<Clock::time_point> keysPosted;
    size_t keysSeen = 0;
    QObject::connect(test.Table(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         for (int r = first; r <= last; ++r) {
                             if (test.Table()->Row(r).source == QStringLiteral("шина"))
                                 pending.push_back({busRows++, {}});
                             else if (keysSeen < keysPosted.size())
                                 pending.push_back({-1, keysPosted[keysSeen++]});
                         }
                     });
    std::vector<double> busLatency, keyLatency;
    PaintWatch watch;
    watch.painted = [&] {
        const auto now = Clock::now();
        std::lock_guard<std::mutex> g(lock);
        for (const Pending& p : pending) {
            if (p.packet < 0)
                keyLatency.push_back(Ms(p.posted, now));
            else if (size_t(p.packet) < sent.size())
                busLatency.push_back(Ms(sent[size_t(p.packet)], now));
        }
        pending.clear();
    };
    test.tvPresses->viewport()->installEventFilter(&watch);

    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        keysPosted.push_back(Clock::now());
        QCoreApplication::postEvent(&test,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38,
                                                  0x61, 0, QStringLiteral("a")));
        QCoreApplication::postEvent(&test,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38,
                                                  0x61, 0, QStringLiteral("a")));
    });
    keys.start(50);
    // The first rows wait for the window's first paints; the first second
    // is not counted.
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, [&] {
        busLatency.clear();
        keyLatency.clear();
    });
    QTimer::singleShot(seconds * 1000 + 1000, &loop, &QEventLoop::quit);
    loop.exec();
    keys.stop();
    stop = true;
    player.join();
    monitor.Detach();
    ClosePort(port);
    close(master);

    const auto worst = [](const std::vector<double>& v) {
        return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    };
    std::vector<double> sortedBus = busLatency, sortedKey = keyLatency;
    std::sort(sortedBus.begin(), sortedBus.end());
    std::sort(sortedKey.begin(), sortedKey.end());
    const auto p99 = [](const std::vector<double>& v) {
        return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
    };
    Result("button_test.bus_rows", double(busLatency.size()));
    Result("button_test.bus_ms", Median(busLatency));
    Result("button_test.bus_p99_ms", p99(sortedBus));
    Result("button_test.bus_max_ms", worst(busLatency));
    Result("button_test.key_rows", double(keyLatency.size()));
    Result("button_test.key_ms", Median(keyLatency));
    Result("button_test.key_p99_ms", p99(sortedKey));
    Result("button_test.key_max_ms", worst(keyLatency));
    return 0;
}
