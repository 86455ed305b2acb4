#include "TouchScroll.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// Between the finger's pixels and the steps of an item view that scrolls by
// whole items: the scroller moves in pixels, the view's scroll bars count
// items. Watches the view's viewport, where the scroller sends its events.
class ItemSteps : public QObject {
  public:
    explicit ItemSteps(QAbstractItemView* view) : QObject(view), view_(view) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ScrollPrepare) {
            auto* prepare = static_cast<QScrollPrepareEvent*>(event);
            const QSizeF unit = Unit();
            const QScrollBar* h = view_->horizontalScrollBar();
            const QScrollBar* v = view_->verticalScrollBar();
            prepare->setViewportSize(QSizeF(view_->viewport()->size()));
            prepare->setContentPosRange(
                QRectF(0, 0, h->maximum() * unit.width(), v->maximum() * unit.height()));
            prepare->setContentPos(QPointF(h->value() * unit.width(), v->value() * unit.height()));
            prepare->accept();
            return true;
        }
        if (event->type() == QEvent::Scroll) {
            const auto* scroll = static_cast<QScrollEvent*>(event);
            const QSizeF unit = Unit();
            view_->horizontalScrollBar()->setValue(
                int(std::lround(scroll->contentPos().x() / unit.width())));
            view_->verticalScrollBar()->setValue(
                int(std::lround(scroll->contentPos().y() / unit.height())));
            return true;
        }
        return false;
    }

  private:
    // The pixels of one scroll step in each direction.
    QSizeF Unit() const {
        double across = 1;
        double down = 1;
        if (view_->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
            down = std::max(1, view_->sizeHintForRow(0));
        if (view_->horizontalScrollMode() == QAbstractItemView::ScrollPerItem) {
            const auto* table = qobject_cast<const QTableView*>(view_);
            const int columns = view_->model() ? view_->model()->columnCount() : 0;
            if (table && columns > 0)
                across = std::max(1.0, double(table->horizontalHeader()->length()) / columns);
            else
                across = std::max(1, view_->sizeHintForColumn(0));
        }
        return QSizeF(across, down);
    }

    QAbstractItemView* view_;
};

// Keeps a finger's drag from clicking. Qt turns a touch that no control
// takes into mouse events for the control under the finger, and the press
// has reached that control before anyone can tell a tap from a drag. When a
// scroller begins to drag, the control pressed gets a release far away from
// it (a button is not clicked, an edit box opens nothing, a list chooses no
// row), and the touch's further mouse events go to no control.
class DragGuard : public QObject {
  public:
    static DragGuard* Instance() {
        static DragGuard* guard = [] {
            auto* g = new DragGuard;
            g->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(g);
            return g;
        }();
        return guard;
    }

    void Watch(QScroller* scroller) {
        connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
            if (state == QScroller::Dragging)
                Dragging();
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (sending_ || !IsTouch(event))
            return false;
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The first to see the press is the control under the finger;
            // the press goes on to its parents from there.
            if (!pressed_) {
                pressed_ = true;
                dragged_ = false;
                target_ = qobject_cast<QWidget*>(watched);
                device_ = mouse->pointingDevice();
                button_ = mouse->button();
            }
            return false;
        case QEvent::MouseButtonRelease:
            pressed_ = false;
            return dragged_;
        default:
            return dragged_;
        }
    }

  private:
    void Dragging() {
        if (!pressed_ || dragged_)
            return;
        dragged_ = true;
        if (!target_)
            return;
        const QPointF away(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
        QMouseEvent release(QEvent::MouseButtonRelease, away, away, away, button_, Qt::NoButton,
                            Qt::NoModifier, device_);
        sending_ = true;
        QCoreApplication::sendEvent(target_, &release);
        sending_ = false;
    }

    bool pressed_ = false;
    bool dragged_ = false;
    bool sending_ = false;
    QPointer<QWidget> target_;
    const QPointingDevice* device_ = nullptr;
    Qt::MouseButton button_ = Qt::LeftButton;
};

} // namespace

bool IsTouch(const QEvent* event) {
    if (!event)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const QPointingDevice* device = static_cast<const QMouseEvent*>(event)->pointingDevice();
        return device && device->type() == QInputDevice::DeviceType::TouchScreen;
    }
    default:
        return false;
    }
}

void ScrollByTouch(QAbstractScrollArea* area) {
    if (auto* view = qobject_cast<QAbstractItemView*>(area))
        view->viewport()->installEventFilter(new ItemSteps(view));
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
    QScroller* scroller = QScroller::scroller(area->viewport());
    // No pulling past the ends: released there, Qt's spring throws a short
    // content (a window that scrolls by a few rows) back past its other end.
    QScrollerProperties properties = scroller->scrollerProperties();
    const QVariant off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, off);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, off);
    scroller->setScrollerProperties(properties);
    DragGuard::Instance()->Watch(scroller);
}
