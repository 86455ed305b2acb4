// `tavrel monitor` on a busy bus, measured against the bus's own rate (9600
// baud, 11 bits a byte: about 870 bytes a second):
//
// - decoding a capture of about 1 MB (the steering-wheel capture repeated)
//   with --from, its lines written to /dev/null: the time, and how many
//   times faster than the bus brought the bytes;
// - watching the simulated device replay the steering-wheel capture back to
//   back, at the bus's full rate, for 60 seconds (and for 10, to compare the
//   peak memory): whether the capture the monitor saves is the replay with
//   nothing lost or changed and every item printed, the monitor's processor
//   time (getrusage of the child) as a share of one core, and its peak
//   resident set;
// - the per-message table of a capture of 100 MB (the steering-wheel capture
//   repeated) with --from --summary: how many times faster than the bus,
//   and its peak resident set against that of a capture of 10 MB (memory
//   that does not grow with the capture).
//
//   bench_bus_monitor [ROUNDS [SECONDS]]   ROUNDS of --from (default 15),
//                                          SECONDS of watching (default 60)
#include "BenchStats.h"
#include "BusFramer.h"
#include "BusPlayer.h"
#include "ConfigImage.h"
#include "DeviceSim.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Child {
    double wallS = 0;
    double cpuS = 0; // user and system time
    double maxRssMb = 0;
    int status = -1;
};

// Runs tavrel with args, its standard output into outPath, and measures it.
Child Run(const std::vector<std::string>& args, const std::string& outPath) {
    std::vector<std::string> words = {TAVREL_EXE};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(out, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Child child;
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    child.wallS = std::chrono::duration<double>(Clock::now() - start).count();
    child.cpuS = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                 usage.ru_stime.tv_usec / 1e6;
    child.maxRssMb = usage.ru_maxrss / 1024.0;
    child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return child;
}

std::vector<bus::BusItem> Items(const Bytes& bytes) {
    std::vector<bus::BusItem> items;
    bus::BusFramer framer;
    framer.Feed(bytes.data(), bytes.size(), &items);
    framer.Finish(&items);
    return items;
}

size_t LineCount(const std::string& path) {
    const Bytes text = ReadBytes(path);
    return size_t(std::count(text.begin(), text.end(), uint8_t('\n')));
}

struct Watch {
    Child child;
    bool whole = false; // the capture is the replay, nothing lost or changed
    bool allPrinted = false;
    size_t bytes = 0;
    size_t packets = 0;
};

// The monitor watches the device replay the capture for seconds.
Watch WatchReplay(const Bytes& capture, int seconds, const std::string& dir) {
    DeviceSim sim;
    SimConfig config{};
    config[0] = FLAG_IBUS_TO_CDC;
    sim.SetConfig(config);
    sim.Update([&](SimBehaviour& b) { b.busCapture = capture; });
    Watch watch;
    std::string error;
    if (!sim.Start(&error)) {
        std::fprintf(stderr, "simulated device: %s\n", error.c_str());
        return watch;
    }
    const std::string save = dir + "/watched.cap", out = dir + "/watched.txt";
    watch.child =
        Run({"monitor", sim.PortPath(), "--save", save, "--seconds", std::to_string(seconds)}, out);
    sim.Stop();
    const Bytes saved = ReadBytes(save);
    const std::vector<bus::BusItem> items = Items(saved);
    watch.bytes = saved.size();
    for (const bus::BusItem& item : items)
        watch.packets += item.kind == bus::BusItem::Packet;
    watch.whole = !saved.empty() && BusPlayer::PieceOfTheLoop(saved, capture);
    watch.allPrinted = LineCount(out) == items.size();
    return watch;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
    char dirTemplate[] = "/tmp/bench_bus_monitor.XXXXXX";
    const char* made = ::mkdtemp(dirTemplate);
    if (!made)
        return 1;
    const std::string dir = made;
    const Bytes wheel = ReadBytes(STEERING_CAPTURE);
    if (wheel.empty()) {
        std::fprintf(stderr, "cannot read %s\n", STEERING_CAPTURE);
        return 1;
    }

    // --from over about 1 MB.
    Bytes big;
    while (big.size() < (1u << 20))
        big.insert(big.end(), wheel.begin(), wheel.end());
    const std::string bigPath = dir + "/big.cap";
    WriteBytes(bigPath, big);
    std::vector<double> ms, cpuMs;
    size_t lines = 0;
    for (int round = 0; round < rounds; ++round) {
        const Child c = Run({"monitor", "--from", bigPath}, dir + "/from.txt");
        if (c.status != 0) {
            std::fprintf(stderr, "tavrel monitor --from failed: %d\n", c.status);
            return 1;
        }
        ms.push_back(c.wallS * 1000);
        cpuMs.push_back(c.cpuS * 1000);
        lines = LineCount(dir + "/from.txt");
    }
    const double busSeconds = bus::BusSeconds(static_cast<long long>(big.size()));
    Samples("monitor.from_ms", ms);
    Result("monitor.from_bytes", double(big.size()));
    Result("monitor.from_lines", double(lines));
    Result("monitor.from_ms", Median(ms));
    Result("monitor.from_cpu_ms", Median(cpuMs));
    Result("monitor.from_bus_seconds", busSeconds);
    Result("monitor.from_ratio", busSeconds * 1000 / Median(ms));

    // The per-message table over 100 MB, and over 10 MB for the memory.
    const std::string hugePath = dir + "/huge.cap", tenPath = dir + "/ten.cap";
    {
        Bytes ten;
        while (ten.size() < 10u * 1000 * 1000)
            ten.insert(ten.end(), wheel.begin(), wheel.end());
        WriteBytes(tenPath, ten);
        std::ofstream huge(hugePath, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 10; ++i)
            huge.write(reinterpret_cast<const char*>(ten.data()), std::streamsize(ten.size()));
    }
    const long long hugeBytes =
        10LL *
        static_cast<long long>(std::ifstream(tenPath, std::ios::binary | std::ios::ate).tellg());
    std::vector<double> summaryMs;
    double summaryRss = 0, tenRss = 0;
    const int summaryRounds = std::max(1, rounds / 5);
    for (int round = 0; round < summaryRounds; ++round) {
        const Child c = Run({"monitor", "--from", hugePath, "--summary"}, dir + "/summary.txt");
        const Child t = Run({"monitor", "--from", tenPath, "--summary"}, dir + "/summary.txt");
        if (c.status != 0 || t.status != 0) {
            std::fprintf(stderr, "tavrel monitor --from --summary failed: %d %d\n", c.status,
                         t.status);
            return 1;
        }
        summaryMs.push_back(c.wallS * 1000);
        summaryRss = std::max(summaryRss, c.maxRssMb);
        tenRss = std::max(tenRss, t.maxRssMb);
    }
    Samples("monitor.summary_ms", summaryMs);
    Result("monitor.summary_bytes", double(hugeBytes));
    Result("monitor.summary_ms", Median(summaryMs));
    Result("monitor.summary_ratio", bus::BusSeconds(hugeBytes) * 1000 / Median(summaryMs));
    Result("monitor.summary_rss_mb", summaryRss);
    Result("monitor.summary_10mb_rss_mb", tenRss);
    Result("monitor.summary_rss_ratio", summaryRss / tenRss);

    // Watching, a short run and a long one.
    const int shortSeconds = std::max(1, seconds / 6);
    const Watch brief = WatchReplay(wheel, shortSeconds, dir);
    const Watch watch = WatchReplay(wheel, seconds, dir);
    for (const Watch* w : {&brief, &watch})
        std::printf("# watched %.1f s: status %d, %zu bytes, %zu packets, %.3f s processor, "
                    "peak %.1f MB, %s, %s\n",
                    w->child.wallS, w->child.status, w->bytes, w->packets, w->child.cpuS,
                    w->child.maxRssMb, w->whole ? "the replay whole" : "BYTES LOST OR CHANGED",
                    w->allPrinted ? "every item printed" : "ITEMS NOT PRINTED");
    Result("monitor.live_seconds", watch.child.wallS);
    Result("monitor.live_bytes", double(watch.bytes));
    Result("monitor.live_bus_bytes", watch.child.wallS * 1e9 / bus::kByteNanos);
    Result("monitor.live_packets", double(watch.packets));
    Result("monitor.live_whole", watch.whole && watch.allPrinted && watch.child.status == 0 &&
                                         brief.whole && brief.allPrinted && brief.child.status == 0
                                     ? 1
                                     : 0);
    Result("monitor.live_cpu_percent", 100 * watch.child.cpuS / watch.child.wallS);
    Result("monitor.live_rss_mb", watch.child.maxRssMb);
    Result("monitor.short_seconds", brief.child.wallS);
    Result("monitor.short_rss_mb", brief.child.maxRssMb);
    Result("monitor.rss_ratio", watch.child.maxRssMb / brief.child.maxRssMb);

    for (const char* name : {"/big.cap", "/from.txt", "/watched.cap", "/watched.txt", "/huge.cap",
                             "/ten.cap", "/summary.txt"})
        std::remove((dir + name).c_str());
    ::rmdir(dir.c_str());
    return 0;
}
