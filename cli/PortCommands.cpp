// The tool's commands that find the device among the ports and explain why
// a port cannot be used.

#include "PortCommands.h"

#include "BusSession.h"
#include "BusTexts.h"
#include "ConfigCommands.h"
#include "ConfigRows.h"
#include "DeviceSearch.h"
#include "DeviceSession.h"
#include "HexText.h"
#include "LinkTexts.h"
#include "PortDiscovery.h"
#include "PortPlatform.h"
#include "UdevRule.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSysInfo>

#include <algorithm>
#ifndef _WIN32
#include <unistd.h>
#endif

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

namespace {

// Runs udevadm with args; false, with what it said, when it failed.
bool Udevadm(const QStringList& args, QString& said) {
    QProcess udevadm;
    udevadm.setProcessChannelMode(QProcess::MergedChannels);
    udevadm.start(QStringLiteral("udevadm"), args);
    if (!udevadm.waitForStarted(5000)) {
        said = udevadm.errorString();
        return false;
    }
    udevadm.waitForFinished(30000);
    said = QString::fromLocal8Bit(udevadm.readAll()).trimmed();
    return udevadm.exitStatus() == QProcess::NormalExit && udevadm.exitCode() == 0;
}

} // namespace

int CmdUdevRule(Words args) {
    const bool install = args.Take(QStringLiteral("--install"));
    const QByteArray& name = args.names[0];
#ifdef _WIN32
    Q_UNUSED(install);
    return FailAbout(name, Cli::tr("правила udev есть только в Linux"));
#else
    // The port's own name in sysfs is that of its node, links followed.
    const QString path = DevicePath(args.text[0]);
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
    if (!out.open(QIODevice::WriteOnly) || out.write(rule.text.toUtf8()) < 0 || !out.commit())
        return Fail(Cli::tr("%1: не удалось записать: %2").arg(file, out.errorString()));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    Out(Cli::tr("Записано: %1").arg(file) + QLatin1Char('\n'));
    // udev reads the rules again, and applies them to the device now.
    QString said;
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

namespace {

// The port as the system shows it, looked at without opening it.
QString PortSection(const QString& port) {
    const QString path = DevicePath(port);
    const PortFacts f = portplatform::ExaminePort(path);
    QString text = Cli::tr("путь: %1").arg(path);
    const QString target = QFileInfo(path).canonicalFilePath();
    if (!target.isEmpty() && target != path)
        text += QStringLiteral(" -> ") + target;
    text += QLatin1Char('\n');
    if (!f.exists)
        return text + Cli::tr("порта нет в системе") + QLatin1Char('\n');
    if (!f.owner.isEmpty())
        text +=
            Cli::tr("владелец %1, группа %2, права %3; эта программа (%4): %5")
                .arg(f.owner, f.group, QStringLiteral("%1").arg(f.mode, 4, 8, QLatin1Char('0')),
                     f.userName, f.accessible ? Cli::tr("доступ есть") : Cli::tr("доступа нет")) +
            QLatin1Char('\n');
    text += f.holderPid > 0
                ? Cli::tr("держит: %1 (процесс %2)")
                      .arg(f.holderProgram.isEmpty() ? QStringLiteral("?") : f.holderProgram)
                      .arg(f.holderPid)
                : Cli::tr("держит: никто из видимых этой программе");
    text += QLatin1Char('\n');
    text += Cli::tr("ModemManager: %1")
                .arg(f.modemManagerRunning ? Cli::tr("работает") : Cli::tr("не работает")) +
            QLatin1Char('\n');
    const UsbDevice usb =
        UsbDeviceOfTty(QString::fromLatin1(kSysfsRoot), QFileInfo(target).fileName());
    text += usb.found ? Cli::tr("USB: %1:%2, серийный номер %3, %4 %5")
                            .arg(usb.vendorId, usb.productId,
                                 usb.serial.isEmpty() ? QStringLiteral("-") : usb.serial,
                                 usb.manufacturer, usb.product)
                            .trimmed()
                      : Cli::tr("USB: нет USB-устройства за портом");
    return text + QLatin1Char('\n');
}

QString Heading(const QString& title) {
    return QStringLiteral("\n== ") + title + QStringLiteral(" ==\n");
}

} // namespace

int CmdReport(Words args) {
    QList<QByteArray> secondsValues;
    args.TakeValues(QStringLiteral("--seconds"), secondsValues);
    double seconds = 10;
    if (!secondsValues.isEmpty()) {
        bool ok = false;
        seconds = secondsValues.last().toDouble(&ok);
        if (!ok || seconds < 0 || seconds > 3600)
            return UsageError("report", Cli::tr("--seconds: нужно число секунд от 0 до 3600"));
    }
    const QString port = args.text[0];
    const QByteArray file = args.size() > 1 ? args.names[1] : QByteArray("-");
    QString report = Cli::tr("Отчёт tavrel %1, %2")
                         .arg(QStringLiteral(TAVREL_VERSION),
                              QDateTime::currentDateTimeUtc().toString(Qt::ISODate)) +
                     QLatin1Char('\n');
    report +=
        Cli::tr("Система: %1, ядро %2 %3, %4; Qt %5")
            .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
                 QSysInfo::currentCpuArchitecture(), QString::fromLatin1(qVersion())) +
        QLatin1Char('\n');
    report += Heading(Cli::tr("Порты"));
    const QList<PortInfo> ports = AvailablePorts();
    report +=
        ports.isEmpty() ? Cli::tr("нет ни одного порта") + QLatin1Char('\n') : PortTable(ports);
    report += Heading(Cli::tr("Порт %1").arg(port));
    report += PortSection(port);

    // The device: its version and its configuration, read; nothing is written.
    report += Heading(Cli::tr("Устройство"));
    ConfigImage img;
    InitImage(img);
    HANDLE handle = INVALID_HANDLE_VALUE;
    DeviceLine line;
    const ConnectOutcome outcome = ConnectDevice(port, img, handle, line);
    if (!outcome.ok()) {
        report += LinkText(outcome.failure) + QLatin1Char('\n');
        const QString advice = ConnectAdvice(outcome.trouble);
        if (!advice.isEmpty())
            report += advice + QLatin1Char('\n');
    } else {
        report += Cli::tr("версия %1").arg(outcome.version) + QLatin1Char('\n');
        report += Heading(Cli::tr("Конфигурация"));
        if (ReadConfiguration(img, line) != LinkFault::None) {
            report += LinkText(LinkFailure{LinkFault::ReadFailed, {}}) + QLatin1Char('\n');
        } else {
            for (int r = 0; r < kRowCount; ++r)
                report += RowLine(img, r);
            report += SwitchLines(img);
            const QByteArray bytes(reinterpret_cast<const char*>(ImageBytes(img)), kImageSize);
            for (qsizetype at = 0; at < bytes.size(); at += 16)
                report += QString::fromLatin1(bytes.mid(at, 16).toHex(' ')) + QLatin1Char('\n');
            // With the bus passed to the port: the bus as the monitor prints it.
            if (SwitchOn(img, 0) && seconds > 0) {
                report += Heading(Cli::tr("Шина, %1 с").arg(seconds));
                line.End();
                BusMonitor monitor(handle);
                std::vector<TimedItem> items;
                bool gone = false;
                while (!gone && monitor.Seconds() < seconds)
                    gone = !monitor.Poll(
                        int(std::min(200.0, (seconds - monitor.Seconds()) * 1000) + 1), items);
                monitor.Finish(items);
                for (const TimedItem& t : items)
                    report +=
                        QString::fromStdString(ItemLineText(t.seconds, t.item)) + QLatin1Char('\n');
                if (items.empty())
                    report += Cli::tr("за это время с шины ничего не пришло") + QLatin1Char('\n');
                if (gone)
                    report += Cli::tr("устройство пропало") + QLatin1Char('\n');
            }
        }
    }
    line.End();
    if (handle != INVALID_HANDLE_VALUE)
        ClosePort(handle);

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
