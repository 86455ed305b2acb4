// The tool's commands that find the device among the ports and explain why
// a port cannot be used.

#include "PortCommands.h"

#include "DeviceSearch.h"
#include "PortDiscovery.h"
#include "SupportReport.h"
#include "UdevRule.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <algorithm>
#ifndef _WIN32
#include <unistd.h>
#endif

// Prints a line for each result, the device's ports first, and succeeds if at least one port
// answered as the device. The reasons for the other ports are already printed when the search
// fails, so the failure message comes after them.
int CmdFind(Words args) {
    // Ports named are tried as named; otherwise every USB serial port.
    const QStringList ports = args.size() > 0 ? args.text : SearchCandidates(AvailablePorts());
    // Only the search without named ports can get here with an empty list, since named ports are
    // passed on unfiltered.
    if (ports.isEmpty())
        return Fail(Cli::tr("нет ни одного USB-порта: устройство не подключено, или его кабель "
                            "передаёт только питание, без данных"));
    const QList<SearchResult> results = SearchDevices(ports);
    // The width is measured on the shown form of the names because that is what gets padded. With
    // ttyACM0 and ttyS0 the width is 7, so both are padded to 9 columns and ttyS0 is followed by
    // four blanks.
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

#ifndef _WIN32
namespace {

// Runs udevadm with args; false, with what it said, when it failed.
bool Udevadm(const QStringList& args, QString& said) {
    QProcess udevadm;
    // Merging the channels lets one readAll pick up the error output too, which becomes the reason
    // shown to the user.
    udevadm.setProcessChannelMode(QProcess::MergedChannels);
    udevadm.start(QStringLiteral("udevadm"), args);
    if (!udevadm.waitForStarted(5000)) {
        said = udevadm.errorString();
        return false;
    }
    udevadm.waitForFinished(30000);
    said = QString::fromLocal8Bit(udevadm.readAll()).trimmed();
    // Both checks are needed: the exit code means something only when the process ended normally.
    return udevadm.exitStatus() == QProcess::NormalExit && udevadm.exitCode() == 0;
}

} // namespace
#endif

// Builds the rule first and asks for root only for --install, so a port that can have no rule is
// refused the same way for every user, and printing the rule needs no privileges.
int CmdUdevRule(Words args) {
    const bool install = args.Take(QStringLiteral("--install"));
    const QByteArray& name = args.names[0];
#ifdef _WIN32
    Q_UNUSED(install);
    return FailAbout(name, Cli::tr("правила udev есть только в Linux"));
#else
    // The port's own name in sysfs is that of its node, links followed.
    const QString path = DevicePath(args.text[0]);
    // canonicalFilePath gives an empty string for a path that does not exist, so this also tests
    // whether the port is present.
    const QString node = QFileInfo(path).canonicalFilePath();
    if (node.isEmpty())
        return FailAbout(name, Cli::tr("порта нет в системе: устройство не подключено, или его "
                                       "кабель передаёт только питание, без данных"));
    const QString tty = QFileInfo(node).fileName();
    const UdevRule rule = MakeUdevRule(QString::fromLatin1(kSysfsRoot), tty);
    switch (rule.fault) {
    case UdevRule::NoPort:
    case UdevRule::NotUsb:
        return FailAbout(name, Cli::tr("за портом нет USB-устройства (встроенный порт или "
                                       "псевдотерминал): правило udev по производителю и "
                                       "серийному номеру к нему не применить"));
    case UdevRule::None:
        break;
    }
    if (!install) {
        Out(rule.text);
        return kOk;
    }
    if (::geteuid() != 0)
        return FailAbout(name, Cli::tr("записать правило может только root: sudo tavrel "
                                       "udev-rule %1 --install")
                                   .arg(Shown(args.text[0])));
    const QString file = QDir(QString::fromLatin1(kUdevRulesFolder)).filePath(rule.fileName);
    QSaveFile out(file);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure in any
    // of the three steps leaves an existing rule file as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(rule.text.toUtf8()) < 0 || !out.commit())
        return Fail(Cli::tr("%1: не удалось записать: %2").arg(file, out.errorString()));
    // This is mode 0644, set after the commit because the file has its final name only then.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    Out(Cli::tr("Записано: %1").arg(file) + QLatin1Char('\n'));
    // udev reads the rules again, and applies them to the device now.
    QString said;
    // The order matters: the trigger replays the add event against the rules just loaded, and the
    // short circuit skips it when reloading failed. The rule file stays in place either way.
    if (!Udevadm({QStringLiteral("control"), QStringLiteral("--reload-rules")}, said) ||
        !Udevadm({QStringLiteral("trigger"), QStringLiteral("--action=add"),
                  QStringLiteral("/sys/class/tty/") + tty},
                 said))
        return Fail(Cli::tr("правило записано, но udev не перечитал правила (%1): выполните "
                            "«sudo udevadm control --reload-rules» и подключите устройство "
                            "заново")
                        .arg(said));
    Out(Cli::tr("udev перечитал правила: порт доступен как /dev/%1, ModemManager его не трогает")
            .arg(rule.link) +
        QLatin1Char('\n'));
    return kOk;
#endif
}

// Writes out whatever text SupportReport returns, with no failure branch for the port itself. Only
// a bad --seconds or an unwritable file makes the command fail.
int CmdReport(Words args) {
    QList<QByteArray> secondsValues;
    args.TakeValues(QStringLiteral("--seconds"), secondsValues);
    double seconds = 10;
    if (!secondsValues.isEmpty()) {
        bool ok = false;
        // When the option is repeated the last value counts: 5 and then 20 gives 20.
        seconds = secondsValues.last().toDouble(&ok);
        if (!ok || !(seconds >= 0 && seconds <= 3600)) // NaN included
            return UsageError("report", Cli::tr("--seconds: нужно число секунд от 0 до 3600"));
    }
    const QString port = args.text[0];
    // A missing FILE becomes "-", so it takes the same path as an explicit request for standard
    // output.
    const QByteArray file = args.size() > 1 ? args.names[1] : QByteArray("-");
    const QString report = SupportReport(port, QStringLiteral(TAVREL_VERSION), seconds);
    if (IsStandardStream(file)) {
        Out(report);
        return kOk;
    }
    QSaveFile out(QFile::decodeName(file));
    if (!out.open(QIODevice::WriteOnly) || out.write(report.toUtf8()) < 0 || !out.commit())
        return FailAbout(file, out.errorString());
    Out(Cli::tr("Отчёт записан: %1").arg(QFile::decodeName(file)) + QLatin1Char('\n'));
    return kOk;
}
