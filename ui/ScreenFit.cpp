#include "ScreenFit.h"

#include "TouchScroll.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScrollPrepareEvent>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

// A window manager's usual frame, taken before any window of the program
// has been framed: a title bar and a thin border. Too much costs a few
// pixels of a window that needs scrolling anyway; the real frame replaces
// it as soon as the window is on the screen.
const QMargins kUsualFrame(4, 28, 4, 4);

// A screen with this much room beside and under a window's design holds it
// with any window manager's frame.
constexpr int kRoomyMargin = 96;

// A control that gets the keyboard focus is brought this far into view.
constexpr int kFocusMargin = 8;

std::optional<QMargins> KnownFrame(const QWidget* window) {
    if (!window->isVisible())
        return std::nullopt;
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->isExposed())
        return std::nullopt;
    return handle->frameMargins();
}

// The frame that the window manager puts around window: its own where it is
// known, another shown window's where that is, else a usual title bar and
// border.
QMargins FrameOf(const QWidget* window) {
    if (const auto own = KnownFrame(window))
        return *own;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* other : windows)
        if (other != window && !(other->windowFlags() & Qt::FramelessWindowHint))
            if (const auto frame = KnownFrame(other))
                return *frame;
    return kUsualFrame;
}

} // namespace

QSize FittedClientSize(QSize design, QSize room, int bar) {
    bool wide = design.width() > room.width();
    bool tall = design.height() > room.height();
    if (!wide && !tall)
        return design;
    // A bar in one direction takes room in the other.
    for (int i = 0; i < 2; ++i) {
        wide = wide || design.width() + (tall ? bar : 0) > room.width();
        tall = tall || design.height() + (wide ? bar : 0) > room.height();
    }
    // However small the screen, the scroll bars stay usable.
    const int least = 4 * bar;
    const int w = std::min(design.width() + (tall ? bar : 0), room.width());
    const int h = std::min(design.height() + (wide ? bar : 0), room.height());
    return QSize(std::max(w, least), std::max(h, least));
}

ScreenFit::ScreenFit(QWidget* window, QSize design, bool fixedSize)
    : QObject(window), window_(window), design_(design), fixed_(fixedSize) {
    window->installEventFilter(this);
}

QWidget* ScreenFit::Client() const {
    return content_ ? content_ : window_;
}

QSize ScreenFit::Wanted(QScreen* screen) {
    usedFrame_ = FrameOf(window_);
    const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window_);
    const QSize room = screen->availableGeometry().size().shrunkBy(usedFrame_);
    const QSize spare = room - design_;
    roomy_ = spare.width() >= kRoomyMargin && spare.height() >= kRoomyMargin;
    return FittedClientSize(design_, room, bar);
}

void ScreenFit::Prepare(QScreen* screen) {
    if (!area_ && screen && Wanted(screen) != design_)
        Wrap();
}

void ScreenFit::Fit(QScreen* screen) {
    if (!screen)
        screen = window_->screen();
    if (!screen)
        return;
    const QSize want = Wanted(screen);
    if (!area_ && want == design_)
        return; // as designed, untouched
    if (!area_)
        Wrap();
    Apply(want);
}

void ScreenFit::Apply(QSize client) {
    if (fixed_) {
        window_->setFixedSize(client);
    } else if (window_->size() == (applied_.isValid() ? applied_ : design_) ||
               window_->width() > client.width() || window_->height() > client.height()) {
        // A size the user chose is kept where it fits.
        window_->resize(client);
    }
    applied_ = client;
}

void ScreenFit::Wrap() {
    QWidget* focus = window_->focusWidget();
    area_ = new QScrollArea(window_);
    area_->setObjectName(QStringLiteral("ScreenFitArea"));
    area_->setFrameShape(QFrame::NoFrame);
    area_->setFocusPolicy(Qt::NoFocus);
    area_->setGeometry(window_->rect());
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("ScreenFitContent"));
    content_->setFixedSize(design_);
    // The content joins the window before the controls move into it, so
    // that they stay in the window's tab order.
    area_->setWidget(content_);
    const QObjectList children = window_->children();
    // In their order, so that they keep the order in which they overlap.
    for (QObject* child : children) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control == area_ || control->isWindow())
            continue;
        const QRect place = control->geometry();
        control->setParent(content_);
        control->setGeometry(place);
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    if (window_->isVisible())
        area_->show();
    ScrollByTouch(area_);
    area_->viewport()->installEventFilter(this);
    // The keyboard's focus brings its control into view, however it came.
    // (The whole control, where Qt's own would bring only an edit box's
    // text cursor into view.)
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !content_->isAncestorOf(now))
            return;
        const QRect place(now->mapTo(content_, QPoint()), now->size());
        const QSize view = area_->viewport()->size();
        area_->ensureVisible(place.center().x(), place.center().y(),
                             std::min(place.width() / 2 + kFocusMargin, view.width() / 2),
                             std::min(place.height() / 2 + kFocusMargin, view.height() / 2));
    });
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (area_ && watched == area_->viewport() && event->type() == QEvent::ScrollPrepare) {
        // A finger on a list that can scroll moves the list, not the window's
        // content around it.
        const auto* prepare = static_cast<QScrollPrepareEvent*>(event);
        QWidget* under = area_->viewport()->childAt(prepare->startPos().toPoint());
        for (QWidget* w = under; w && w != content_; w = w->parentWidget()) {
            const auto* inner = qobject_cast<QAbstractScrollArea*>(w);
            if (inner && (inner->verticalScrollBar()->maximum() > 0 ||
                          inner->horizontalScrollBar()->maximum() > 0)) {
                event->ignore();
                return true;
            }
        }
        return false;
    }
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Resize:
            if (area_)
                area_->setGeometry(window_->rect());
            break;
        case QEvent::Show:
            FollowScreen();
            // On a screen with room to spare no frame can make the window
            // too big: nothing to ask the window system.
            if (roomy_ && !area_)
                break;
            if (QWindow* handle = window_->windowHandle())
                handle->installEventFilter(this);
            QueueRefit();
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::Expose && usedFrame_ != FrameOf(window_)) {
        // The window manager has framed the window: its real frame counts,
        // before the window is first drawn at the size reckoned without it.
        Refit();
    }
    return false;
}

void ScreenFit::FollowScreen() {
    QWindow* handle = window_->windowHandle();
    if (!handle)
        return;
    if (handle != followedWindow_) {
        followedWindow_ = handle;
        connect(handle, &QWindow::screenChanged, this, [this] {
            FollowScreen();
            QueueRefit();
        });
    }
    QScreen* screen = handle->screen();
    if (screen == followed_)
        return;
    if (followed_)
        disconnect(followed_, nullptr, this, nullptr);
    followed_ = screen;
    if (screen)
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { QueueRefit(); });
}

void ScreenFit::QueueRefit() {
    if (refitQueued_)
        return;
    refitQueued_ = true;
    QTimer::singleShot(0, this, [this] { Refit(); });
}

void ScreenFit::Refit() {
    refitQueued_ = false;
    if (!window_->isVisible() || !KnownFrame(window_))
        return;
    QScreen* screen = window_->screen();
    if (!screen)
        return;
    const QSize before = window_->size();
    Fit(screen);
    if (window_->size() == before && !area_)
        return;
    // A window that was made to fit stays within the screen as a whole.
    const QRect avail = screen->availableGeometry();
    const QRect frame = window_->frameGeometry();
    const int x = std::max(avail.left(), std::min(frame.left(), avail.right() + 1 - frame.width()));
    const int y = std::max(avail.top(), std::min(frame.top(), avail.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        window_->move(x, y);
}

QRect ShownRect(const QWidget* widget) {
    const QRect shown = widget->visibleRegion().boundingRect();
    if (shown.isEmpty())
        return QRect();
    return QRect(widget->mapToGlobal(shown.topLeft()), shown.size());
}

void PlaceBeside(QWidget* window, const QWidget* main, const QRect& keepClear) {
    QScreen* screen = main->screen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    const QMargins frame = FrameOf(window);
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    const QSize room = avail.size() - extra;
    QSize size = window->size().boundedTo(room).expandedTo(least.boundedTo(room));
    const QRect mainFrame = main->frameGeometry();

    // Where the window's frame goes: a place and the width it has there.
    auto clampY = [&](int y, int h) {
        return std::max(avail.top(), std::min(y, avail.bottom() + 1 - (h + extra.height())));
    };
    const int rightRoom = avail.right() - mainFrame.right() - extra.width();
    const int leftRoom = mainFrame.left() - avail.left() - extra.width();
    QPoint place;
    bool placed = false;
    const int y = clampY(mainFrame.top(), size.height());
    if (rightRoom >= size.width()) {
        place = QPoint(mainFrame.right() + 1, y);
        placed = true;
    } else if (leftRoom >= size.width()) {
        place = QPoint(mainFrame.left() - size.width() - extra.width(), y);
        placed = true;
    } else if (std::max(rightRoom, leftRoom) >= least.width()) {
        size.setWidth(std::max(rightRoom, leftRoom));
        place = rightRoom >= leftRoom ? QPoint(mainFrame.right() + 1, y) : QPoint(avail.left(), y);
        placed = true;
    }
    if (!placed && keepClear.isValid()) {
        // Over main, beside, under or above the part of it kept clear.
        const int leftOf = keepClear.left() - avail.left() - extra.width();
        const int rightOf = avail.right() - keepClear.right() - extra.width();
        const int above = keepClear.top() - avail.top() - extra.height();
        const int below = avail.bottom() - keepClear.bottom() - extra.height();
        if (std::max(leftOf, rightOf) >= least.width()) {
            size.setWidth(std::min(size.width(), std::max(leftOf, rightOf)));
            place = leftOf >= rightOf ? QPoint(keepClear.left() - size.width() - extra.width(), y)
                                      : QPoint(keepClear.right() + 1, y);
            placed = true;
        } else if (std::max(above, below) >= least.height()) {
            size.setHeight(std::min(size.height(), std::max(above, below)));
            const int x = avail.left() + (avail.width() - size.width() - extra.width()) / 2;
            place = below >= above ? QPoint(x, keepClear.bottom() + 1)
                                   : QPoint(x, keepClear.top() - size.height() - extra.height());
            placed = true;
        }
    }
    if (!placed)
        place = QPoint(avail.left() + (avail.width() - size.width() - extra.width()) / 2,
                       avail.top() + (avail.height() - size.height() - extra.height()) / 2);
    place.setX(std::max(avail.left(),
                        std::min(place.x(), avail.right() + 1 - size.width() - extra.width())));
    place.setY(clampY(place.y(), size.height()));
    window->resize(size);
    window->move(place);
}
