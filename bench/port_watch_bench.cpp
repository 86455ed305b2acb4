// What following the system's ports costs while the window sits idle: the
// port watch as the window runs it (udev's notices where udev runs,
// otherwise its poll), for a number of seconds, and the processor time this
// program took meanwhile (getrusage: user and system), against the same
// idle event loop without the watch. Also one look at the port list alone,
// which is what each notice or poll costs.
#include "BenchStats.h"
#include "PortDiscovery.h"
#include "PortWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

double CpuMs() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Runs the event loop for seconds, with or without a watch; the processor
// time it took.
double IdleCpuMs(double seconds, bool watch, bool* notices) {
    PortWatch* w = nullptr;
    if (watch) {
        w = new PortWatch;
        w->SetKnown(AvailablePorts());
        *notices = w->Start();
    }
    const double before = CpuMs();
    QTimer::singleShot(int(seconds * 1000), QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    const double used = CpuMs() - before;
    delete w;
    return used;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    bool notices = false;
    const double bare = IdleCpuMs(seconds, false, &notices);
    const double watched = IdleCpuMs(seconds, true, &notices);
    std::vector<double> looks;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer t;
        t.start();
        const QList<PortInfo> ports = AvailablePorts();
        looks.push_back(t.nsecsElapsed() / 1e6);
        if (ports.size() < 0)
            return 1;
    }
    std::printf("port watch: %s\n", notices ? "the system's notices (udev, or a watch on /dev)"
                                            : "a poll every 700 ms");
    std::printf("idle %.0f s with the watch: %.1f ms of processor time (%.3f %% of one core)\n",
                seconds, watched, watched / (seconds * 10.0));
    std::printf("idle %.0f s without it:    %.1f ms of processor time (%.3f %% of one core)\n",
                seconds, bare, bare / (seconds * 10.0));
    std::printf("one look at the port list: median %.2f ms\n", Median(looks));
    Result("port_watch.idle_cpu_ms_per_s", watched / seconds);
    Result("port_watch.bare_cpu_ms_per_s", bare / seconds);
    Result("port_watch.look_ms", Median(looks));
    return 0;
}
