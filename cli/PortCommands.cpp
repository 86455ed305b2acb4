// The tool's commands that find the device among the ports and explain why
// a port cannot be used.

#include "PortCommands.h"

#include "DeviceSearch.h"
#include "PortDiscovery.h"

#include <algorithm>

int CmdFind(Words args) {
    // Ports named are tried as named; otherwise every USB serial port.
    const QStringList ports = args.size() > 0 ? args.text : SearchCandidates(AvailablePorts());
    if (ports.isEmpty())
        return Fail(Cli::tr("нет ни одного USB-порта: устройство не подключено, или его кабель "
                            "передаёт только питание, без данных"));
    const QList<SearchResult> results = SearchDevices(ports);
    qsizetype width = 0;
    for (const SearchResult& r : results)
        width = std::max(width, Shown(r.port).size());
    bool found = false;
    // The device's ports first, then each other port with its reason.
    for (const bool device : {true, false}) {
        for (const SearchResult& r : results) {
            if (r.found != device)
                continue;
            found = found || r.found;
            const QString what =
                r.found ? Cli::tr("устройство, версия %1").arg(r.version) : SearchReason(r);
            Out(Shown(r.port).leftJustified(width + 2) + Shown(what) + QLatin1Char('\n'));
        }
    }
    if (!found)
        return Fail(Cli::tr("устройство не найдено"));
    return kOk;
}
