// Start-up time and peak memory of the configurator against a bare window,
// side by side: the two programs are started in turn, ROUNDS times each, with
// TAVREL_BENCH_IDLE set; each prints the monotonic time at which it is idle
// (shown, active, port list filled, nothing left to do), the time at which
// the display has drawn all it was sent, and the time of its first paint
// event, and ends. The time counts from just
// before the start of the process; the peak memory is the child's maximum
// resident set.
//
//   bench_startup CONFIGURATOR BARE_WINDOW [ROUNDS [NAME]]
//
// Each program may carry arguments after its path, separated by blanks
// ("bench_bare_window --text"), and settings of its environment before it
// ("DISPLAY=:91 tavrel-configurator": the same program on another screen). NAME (default "startup")
// starts the names of the results, so that a second comparison in the same run keeps apart.
#include "BenchStats.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

long long NowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct Run {
    double ms = -1;       // start to idle
    double screenMs = -1; // start to the window complete on the screen
    double paintMs = -1;  // start to the first paint event
    double rssMb = 0;     // peak resident set
};

Run Start(const char* command) {
    // The words are split before the clock starts.
    std::vector<std::string> words;
    std::istringstream in(command);
    for (std::string w; in >> w;)
        words.push_back(w);
    // Leading NAME=VALUE words are the program's environment.
    std::vector<std::pair<std::string, std::string>> env;
    size_t first = 0;
    while (first < words.size() && words[first].find('=') != std::string::npos &&
           words[first].find('/') > words[first].find('=')) {
        const size_t eq = words[first].find('=');
        env.emplace_back(words[first].substr(0, eq), words[first].substr(eq + 1));
        ++first;
    }
    std::vector<char*> args;
    for (size_t i = first; i < words.size(); ++i)
        args.push_back(words[i].data());
    args.push_back(nullptr);
    int pipefd[2];
    if (::pipe(pipefd) != 0)
        return {};
    const long long start = NowNs();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipefd[1], 1);
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        ::setenv("TAVREL_BENCH_IDLE", "1", 1);
        for (const auto& [name, value] : env)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipefd[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(pipefd[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    ::close(pipefd[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    Run run;
    const size_t paintAt = out.find("paint ");
    const size_t idleAt = out.find("idle ");
    const size_t screenAt = out.find("screen ");
    if (paintAt != std::string::npos && idleAt != std::string::npos &&
        screenAt != std::string::npos && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.paintMs = (std::atoll(out.c_str() + paintAt + 6) - start) / 1e6;
        run.ms = (std::atoll(out.c_str() + idleAt + 5) - start) / 1e6;
        run.screenMs = (std::atoll(out.c_str() + screenAt + 7) - start) / 1e6;
    }
    run.rssMb = usage.ru_maxrss / 1024.0;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CONFIGURATOR BARE_WINDOW [ROUNDS [NAME]]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 11;
    const std::string name = argc > 4 ? argv[4] : "startup";
    const auto key = [&name](const char* what) { return name + "." + what; };
    // One start of each first, not counted: files come into the page cache.
    Start(argv[1]);
    Start(argv[2]);
    std::vector<double> appMs, bareMs, appRss, bareRss, ratio;
    std::vector<double> appPaintMs, barePaintMs, paintRatio;
    std::vector<double> appScreenMs, bareScreenMs, screenRatio;
    for (int i = 0; i < rounds; ++i) {
        const Run app = Start(argv[1]);
        const Run bare = Start(argv[2]);
        if (app.ms < 0 || bare.ms < 0) {
            std::fprintf(stderr, "a program did not report idle\n");
            return 1;
        }
        appMs.push_back(app.ms);
        bareMs.push_back(bare.ms);
        appRss.push_back(app.rssMb);
        bareRss.push_back(bare.rssMb);
        ratio.push_back(app.ms / bare.ms);
        appPaintMs.push_back(app.paintMs);
        barePaintMs.push_back(bare.paintMs);
        paintRatio.push_back(app.paintMs / bare.paintMs);
        appScreenMs.push_back(app.screenMs);
        bareScreenMs.push_back(bare.screenMs);
        screenRatio.push_back(app.screenMs / bare.screenMs);
    }
    Samples(key("app_ms"), appMs);
    Samples(key("bare_ms"), bareMs);
    Samples(key("app_paint_ms"), appPaintMs);
    Samples(key("bare_paint_ms"), barePaintMs);
    Samples(key("app_screen_ms"), appScreenMs);
    Samples(key("bare_screen_ms"), bareScreenMs);
    Samples(key("app_rss_mb"), appRss);
    Samples(key("bare_rss_mb"), bareRss);
    Result(key("app_ms"), Median(appMs));
    Result(key("bare_ms"), Median(bareMs));
    Result(key("ratio"), Median(ratio));
    Result(key("app_paint_ms"), Median(appPaintMs));
    Result(key("bare_paint_ms"), Median(barePaintMs));
    Result(key("paint_ratio"), Median(paintRatio));
    Result(key("app_screen_ms"), Median(appScreenMs));
    Result(key("bare_screen_ms"), Median(bareScreenMs));
    Result(key("screen_ratio"), Median(screenRatio));
    Result(key("app_rss_mb"), Median(appRss));
    Result(key("bare_rss_mb"), Median(bareRss));
    Result(key("rss_ratio"), Median(appRss) / Median(bareRss));
    return 0;
}
