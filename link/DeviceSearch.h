#pragma once
// The search for the device: each candidate port is asked for its version,
// all at once, and each answers as the device (its version) or with the
// reason it is not the device's port. Only the identify request is sent.
// Shared by "Найти устройство" in the window and `tavrel find`.

#include "LinkFault.h"
#include "PortInfo.h"
#include "PortTrouble.h"

#include <QList>
#include <QString>
#include <QStringList>

struct SearchResult {
    QString port;
    bool found = false; // the device answered with its version
    int version = 0;
    LinkFailure failure; // otherwise: how connecting failed
    PortTrouble trouble; // and its cause, where one is told
};

// The ports a search tries when none are named: those with a USB device
// behind them, in the system's order. A port that a program holds is tried
// all the same: its reason says who holds it.
QStringList SearchCandidates(const QList<PortInfo>& ports);

// Asks every port at once, each from a thread of its own, and gives the
// results in the order of the ports (each port once). The whole search
// takes about as long as one identify.
QList<SearchResult> SearchDevices(const QStringList& ports);

// What a search found, as the window says it: the device's port and
// version (or that none answered), each other port with its reason, and the
// whole reason of each port a user can act on (permission, a program that
// holds it).
QString SearchSummary(const QList<SearchResult>& results);

// The reason of a port that is not the device's, in one short line: the
// cause where one is told ("занят другой программой: minicom (процесс 812)",
// "не отвечает", "само передаёт данные"), else the failure.
QString SearchReason(const SearchResult& result);
