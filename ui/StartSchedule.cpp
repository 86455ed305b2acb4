#include "StartSchedule.h"

#include "Toolkit.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Holds the work queued by AfterStart until its main form has been painted
// and activated and the event loop is about to wait for input; a child of
// that form.
class StartWatch : public QObject {
  public:
    explicit StartWatch(QWidget* main) : QObject(main) { main->installEventFilter(this); }

    void Add(QObject* context, std::function<void()> work) {
        if (started_)
            Post(context, std::move(work));
        else
            queue_.push_back({context, std::move(work)});
    }

    bool Pending() const { return !started_ || posted_ > 0; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted_ = true;
        else if (e->type() == QEvent::WindowActivate)
            active_ = true;
        if (painted_ && active_) {
            watched->removeEventFilter(this);
            // The first wait after that: the window is up and takes input, the
            // work follows at once.
            connect(
                QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { Start(); }, Qt::SingleShotConnection);
        }
        return false;
    }

  private:
    void Start() {
        started_ = true;
        for (auto& [context, work] : queue_)
            if (context)
                Post(context, std::move(work));
        queue_.clear();
    }

    // A work whose context goes before it runs is dropped by Qt unrun; the
    // guard counts it as done then too.
    void Post(QObject* context, std::function<void()> work) {
        ++posted_;
        auto done = std::make_shared<Done>(this);
        QTimer::singleShot(0, context, [work = std::move(work), done] {
            done->Now();
            work();
        });
    }

    struct Done {
        explicit Done(StartWatch* watch) : watch_(watch) {}
        ~Done() { Now(); }
        void Now() {
            if (watch_)
                --watch_->posted_;
            watch_ = nullptr;
        }
        QPointer<StartWatch> watch_;
    };

    bool painted_ = false;
    bool active_ = false;
    bool started_ = false;
    int posted_ = 0;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> queue_;
};

QPointer<StartWatch> g_startWatch;

} // namespace

void WatchTheStart(QWidget* main) {
    g_startWatch = new StartWatch(main);
}

void AfterStart(QObject* context, std::function<void()> work) {
    TForm* main = TForm::MainForm();
    if (!main) {
        QTimer::singleShot(0, context, std::move(work));
        return;
    }
    g_startWatch->Add(context, std::move(work));
}

bool StartWorkPending() {
    return g_startWatch && g_startWatch->Pending();
}
