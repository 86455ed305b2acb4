/*
 * Turns system notices, or a poll timer where there are none, into Check, which compares the port
 * list with the last one known and signals the difference.
 */
#include "PortWatch.h"

#include "PortDiscovery.h"
#include "PortPlatform.h"

namespace {

bool gSystemNotices = true;

QStringList Names(const QList<PortInfo>& ports) {
    QStringList names;
    for (const PortInfo& port : ports)
        names << port.name;
    return names;
}

} // namespace

PortWatch::PortWatch(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &PortWatch::Check);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &PortWatch::Check);
}

void PortWatch::SetSystemNotices(bool on) {
    gSystemNotices = on;
}

bool PortWatch::Start() {
    if (!gSystemNotices)
        return false;
    // Each notice restarts the single-shot timer, so a burst leads to one Check, kSettleMs after
    // its last notice.
    if (portplatform::WatchPorts(this, [this] { settle_.start(); }))
        return true;
    poll_.start();
    return false;
}

void PortWatch::Check() {
    const QList<PortInfo> now = AvailablePorts();
    if (now == known_)
        return;
    const QStringList before = Names(known_), after = Names(now);
    QStringList appeared, vanished;
    for (const QString& name : after)
        if (!before.contains(name))
            appeared << name;
    for (const QString& name : before)
        if (!after.contains(name))
            vanished << name;
    // Stored before the signal, so a slot that calls Known or Check already works with the new
    // list.
    known_ = now;
    Q_EMIT Changed(now, appeared, vanished);
}
