#pragma once
// Follows the system's serial ports while the window is open: a port that
// appears or goes is noticed within a second, without a click, and without
// anything being sent to any port. The system's own notice is used where it
// gives one cheaply (udev's monitor on Linux, read through a socket
// notifier, or where udev does not run a watch on /dev; the device-change
// message on Windows), otherwise the port list is looked at a little more
// often than once a second. Either way the list
// is read only when it may have changed.

#include "PortInfo.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

class PortWatch : public QObject {
    Q_OBJECT
  public:
    explicit PortWatch(QObject* parent = nullptr);

    // Starts following the system. False when it gives no notice and the
    // list is polled instead. Tests turn both off (SetSystemNotices) and
    // call Check themselves.
    bool Start();
    bool Polling() const { return poll_.isActive(); }

    // The ports as last seen; what a later Check compares with. The window
    // sets them after each search of its own, which reads the list anyway.
    void SetKnown(const QList<PortInfo>& ports) { known_ = ports; }
    const QList<PortInfo>& Known() const { return known_; }

    // Reads the list (AvailablePorts) and tells Changed when it differs from
    // the ports known.
    void Check();

    // Off: Start neither listens to the system nor polls (the tests' switch,
    // set before the window is made). On by default.
    static void SetSystemNotices(bool on);

    // How long a notice waits before the list is read: the system sends
    // several for one device (its USB device, interface and port).
    static constexpr int kSettleMs = 250;
    // The poll's period where the system gives no notice.
    static constexpr int kPollMs = 700;

  Q_SIGNALS:
    // The ports now, and the names that appeared and that went since the
    // last look, in the list's order.
    void Changed(const QList<PortInfo>& ports, const QStringList& appeared,
                 const QStringList& vanished);

  private:
    QList<PortInfo> known_;
    QTimer settle_;
    QTimer poll_;
};
