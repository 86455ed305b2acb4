#pragma once
// Windows on small screens (a car's 800 by 480 screen with its panel, a
// tablet at 150 %): a window whose designed client area does not fit the
// room its screen has (the screen less its panels, less the window's frame)
// takes that room, and its content scrolls instead of lying beyond the
// screen's edge. Nothing is scaled below its design size. A window that
// fits is left exactly as designed: no scroll area is made for it, so it
// looks and starts as it always did.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QScreen;
class QWindow;
class QScrollArea;
class QWidget;

// The client size that a window of design size gets in room: the design
// where it fits; where not, as much of the room as the content and the
// scroll bars it then needs take (a bar needed in one direction takes room
// in the other, which may make that bar needed too).
QSize FittedClientSize(QSize design, QSize room, int scrollBarExtent);

// Keeps a window of fixed design content within its screen. Made with the
// window (as its child), it does nothing until Prepare or Fit finds the
// design too big for the screen; then it puts the window's controls, as they
// are placed, into a scroll area that fills the window, and sizes the window
// to the room. From then on it follows the screen: another screen, a panel that
// comes or goes, the real frame once the window manager has put it on.
// The content scrolls by the mouse wheel, the scroll bars, a finger's drag,
// and the keyboard focus moving to a control out of view.
class ScreenFit : public QObject {
  public:
    // fixedSize: the window has a fixed size (the design, or what Fit gives
    // it); otherwise the user may resize it and Fit only resizes it where it
    // does not fit.
    ScreenFit(QWidget* window, QSize design, bool fixedSize);

    // Where the design will not fit screen, makes the scroll area at once,
    // so that the controls made next are made in it rather than moved there
    // at the first show.
    void Prepare(QScreen* screen);
    // Fits the window to screen (its own when null); before it is shown.
    void Fit(QScreen* screen = nullptr);

    // Where the window's controls belong: the scroll area's content once
    // there is one, else the window itself.
    QWidget* Client() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The client size for screen, with the frame as now known.
    QSize Wanted(QScreen* screen);
    void Wrap();
    void Apply(QSize client);
    // The frame or the screen changed after the window was fitted: fits it
    // again where the size is still the one Fit gave, and keeps its frame
    // within the screen's available area.
    void Refit();
    void QueueRefit();
    // Refits when the window moves to another screen or its screen's
    // available area changes.
    void FollowScreen();

    QWidget* window_;
    QSize design_;
    bool fixed_;
    QScrollArea* area_ = nullptr;
    QWidget* content_ = nullptr;
    QSize applied_;      // the client size Fit last gave, when it gave one
    QMargins usedFrame_; // the frame Fit reckoned with
    QPointer<QScreen> followed_;
    QPointer<QWindow> followedWindow_;
    bool refitQueued_ = false;
    bool roomy_ = false; // the screen holds the design with room to spare
};

// The rectangle, in global coordinates, of the part of widget that its
// window shows (a widget scrolled out of view has none).
QRect ShownRect(const QWidget* widget);

// Places window (not yet shown, or shown) on main's screen: beside main
// where there is room for it (narrowed down to its minimum width if need
// be); else where it leaves keepClear (a part of main, global coordinates)
// uncovered; else anywhere within the screen's available area. Its size is
// bounded to that area.
void PlaceBeside(QWidget* window, const QWidget* main, const QRect& keepClear);
