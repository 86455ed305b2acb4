#pragma once
// For start-up measurements only (bench/): notes the monotonic clock when the
// window receives its first paint event; once the window has been painted,
// has become active and its program is about to wait for input with nothing
// left to do, prints "idle", "screen" and "paint" with the times in
// nanoseconds on standard output and ends the event loop. The configurator
// arms it only when the environment variable TAVREL_BENCH_IDLE is set; a user
// never sees it.
//
// "Nothing left to do" (idle): the event loop is about to wait, every event
// posted before that has been handled (a repaint that the activation asked
// for, say), and the work the program put off until after its start has run
// (startPending, where given, tells whether some is still to run). A marker
// event of the lowest priority proves the posted events: it comes last.
// "Screen" comes after a round trip to the display: it has handled all that
// the program sent it, and the window stands complete on the screen.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <ctime>

class IdleProbe : public QObject {
  public:
    explicit IdleProbe(QWidget* window, bool (*startPending)() = nullptr)
        : QObject(window), startPending_(startPending) {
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

    bool event(QEvent* e) override {
        if (e->type() != kMarker)
            return QObject::event(e);
        marker_ = Marker::Handled;
        return true;
    }

  private:
    static constexpr QEvent::Type kMarker = QEvent::User;
    enum class Marker { None, Posted, Handled };

    static long long NowNs() {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    }

    void Check() {
        if (!painted_ || !active_ || done_)
            return;
        if (startPending_ && startPending_()) {
            marker_ = Marker::None;
            return;
        }
        if (marker_ == Marker::None) {
            marker_ = Marker::Posted;
            QCoreApplication::postEvent(this, new QEvent(kMarker), Qt::LowEventPriority);
            return;
        }
        if (marker_ == Marker::Posted)
            return;
        done_ = true;
        const long long idleNs = NowNs();
        QGuiApplication::sync();
        std::printf("idle %lld\nscreen %lld\npaint %lld\n", idleNs, NowNs(), paintNs_);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    bool (*startPending_)();
    bool painted_ = false;
    bool active_ = false;
    bool done_ = false;
    Marker marker_ = Marker::None;
    long long paintNs_ = 0;
};
