/*
 * Tries to connect on each distinct port in parallel and turns the outcomes into Russian text.
 * SearchDevices gives every port a thread that opens, identifies and closes it through Try;
 * SearchSummary then sorts the results into found ports, other ports and remedies, taking the
 * short reasons from SearchReason. The threads share the list of names and the list of results,
 * and the results are returned once every thread has ended.
 */
#include "DeviceSearch.h"

#include "ConfigImage.h"
#include "DeviceSession.h"

#include <QCoreApplication>

#include <QThread>

#include <memory>
#include <vector>

namespace {

// One port: open it as connecting does, ask for the version, close it.
SearchResult Try(const QString& port) {
    SearchResult result;
    result.port = port;
    ConfigImage img;
    InitImage(img);
    HANDLE handle = INVALID_HANDLE_VALUE;
    DeviceLine line;
    const ConnectOutcome outcome = ConnectDevice(port, img, handle, line);
    // The line ends before its handle is closed, and also when the open failed. The close depends
    // on opened, not ok(): a port that opened but gave a wrong answer is still open here.
    line.End();
    if (outcome.opened)
        ClosePort(handle);
    result.found = outcome.ok();
    result.version = outcome.version;
    result.failure = outcome.failure;
    result.trouble = outcome.trouble;
    return result;
}

} // namespace

// Ports without USB ids are left out, among them those that come from a source of bare names. A
// repeated name keeps its first place.
QStringList SearchCandidates(const QList<PortInfo>& ports) {
    QStringList names;
    for (const PortInfo& port : ports)
        if (port.hasIds && !names.contains(port.name))
            names << port.name;
    return names;
}

QList<SearchResult> SearchDevices(const QStringList& ports) {
    QStringList unique;
    for (const QString& port : ports)
        if (!unique.contains(port))
            unique << port;
    // Sized before the first thread starts, so each thread fills its own element without a lock
    // and the order of ports is kept. Neither list may be copied or resized while threads run: []
    // on a shared list detaches, and resizing can move the elements.
    QList<SearchResult> results(unique.size());
    // Qt Serial Port's ports want threads that Qt started.
    std::vector<std::unique_ptr<QThread>> threads;
    for (qsizetype i = 0; i < unique.size(); ++i) {
        threads.emplace_back(
            QThread::create([&results, &unique, i] { results[i] = Try(unique[i]); }));
        threads.back()->start();
    }
    // The threads hold references to both local lists, and destroying a QThread that still runs
    // aborts the program, so all must finish before the return.
    for (const auto& thread : threads)
        thread->wait();
    return results;
}

QString SearchSummary(const QList<SearchResult>& results) {
    QStringList found, others, remedies;
    for (const SearchResult& r : results) {
        if (r.found) {
            found << QCoreApplication::translate("DeviceSearch",
                                                 "Устройство найдено: %1, версия %2.")
                         .arg(r.port)
                         .arg(r.version);
            continue;
        }
        // One arg call fills both places, so a "%2" inside the port name is not taken for a
        // marker.
        others << QStringLiteral("%1: %2").arg(r.port, SearchReason(r));
        switch (r.trouble.kind) {
        case Trouble::NoPermission:
        case Trouble::OwnerOnly:
        case Trouble::Held:
        case Trouble::ModemManager:
            remedies << TroubleText(r.trouble);
            break;
        default:
            break;
        }
    }
    QString text = found.isEmpty() ? QCoreApplication::translate(
                                         "DeviceSearch", "Устройство не найдено ни на одном порту.")
                                   : found.join(QLatin1Char('\n'));
    // The heading is needed only below a found device; otherwise the first line has already said
    // that no port has it.
    if (!others.isEmpty())
        text += QStringLiteral("\n\n") +
                (found.isEmpty() ? QString()
                                 : QCoreApplication::translate("DeviceSearch", "Другие порты:") +
                                       QLatin1Char('\n')) +
                others.join(QLatin1Char('\n'));
    for (const QString& remedy : remedies)
        text += QStringLiteral("\n\n") + remedy.trimmed();
    return text;
}

// Meant for results with found unset: a found one has no trouble and no fault, so it would fall
// through to the last text.
QString SearchReason(const SearchResult& r) {
    const PortFacts& f = r.trouble.facts;
    switch (r.trouble.kind) {
    case Trouble::NoPermission:
        return QCoreApplication::translate("DeviceSearch",
                                           "нет доступа: устройство принадлежит группе %1")
            .arg(f.group);
    case Trouble::OwnerOnly:
        return QCoreApplication::translate("DeviceSearch",
                                           "нет доступа: устройство доступно только владельцу %1")
            .arg(f.owner);
    // The holder is told as far as it is known: program and process, the process alone, or neither
    // when holderPid is 0.
    case Trouble::Held:
    case Trouble::ModemManager:
        if (f.holderPid > 0 && !f.holderProgram.isEmpty())
            return QCoreApplication::translate("DeviceSearch",
                                               "занят другой программой: %1 (процесс %2)")
                .arg(f.holderProgram)
                .arg(f.holderPid);
        if (f.holderPid > 0)
            return QCoreApplication::translate("DeviceSearch",
                                               "занят другой программой (процесс %1)")
                .arg(f.holderPid);
        return QCoreApplication::translate("DeviceSearch", "занят другой программой");
    case Trouble::Missing:
        return QCoreApplication::translate("DeviceSearch", "порта нет в системе");
    case Trouble::NoAnswer:
        return QCoreApplication::translate("DeviceSearch", "не отвечает");
    case Trouble::ForeignData:
        return QCoreApplication::translate("DeviceSearch",
                                           "само передаёт данные: это другое устройство");
    case Trouble::None:
        break;
    }
    // Reached when no cause was told. A refused open still has the system's words; what remains is
    // a port that opened but did not identify itself.
    if (r.failure.fault == LinkFault::NotOpened)
        return QCoreApplication::translate("DeviceSearch", "не открывается: %1")
            .arg(r.failure.reason);
    return QCoreApplication::translate("DeviceSearch", "ответ не от устройства");
}
