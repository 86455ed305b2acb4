#pragma once
// For start-up measurements only (bench/): notes the monotonic clock when the
// window receives its first paint event; once the window has been painted,
// has become active and its program is about to wait for input with nothing
// left to do, prints "idle" and "paint" with the two times in nanoseconds on
// standard output and ends the event loop. The configurator arms it only
// when the environment variable TAVREL_BENCH_IDLE is set; a user never sees it.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <ctime>

class IdleProbe : public QObject {
  public:
    explicit IdleProbe(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, this, [this] { Check(); });
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            paintNs_ = NowNs();
        } else if (e->type() == QEvent::WindowActivate)
            active_ = true;
        return false;
    }

  private:
    static long long NowNs() {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    }

    void Check() {
        if (!painted_ || !active_ || done_)
            return;
        done_ = true;
        std::printf("idle %lld\npaint %lld\n", NowNs(), paintNs_);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    bool painted_ = false;
    bool active_ = false;
    bool done_ = false;
    long long paintNs_ = 0;
};
