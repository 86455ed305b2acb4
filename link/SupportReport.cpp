/*
 * Builds one plain text about the program, the system, its ports and the device on one port, for a
 * user to pass on. The sections run from what can be seen without opening the port to what needs a
 * connection: version, configuration, then bus traffic. Each later step depends on the one before
 * it, and a failure adds its line to the report instead of ending it, so the caller gets a text in
 * each case. The connection is opened and closed within the one call.
 */
#include "SupportReport.h"

#include "BusSession.h"
#include "BusTexts.h"
#include "ConfigImage.h"
#include "ConfigRows.h"
#include "DeviceSession.h"
#include "PortDiscovery.h"
#include "PortPlatform.h"
#include "PortTrouble.h"
#include "SlotTexts.h"
#include "UsbSysfs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <vector>

namespace {

// The port as the system shows it, looked at without opening it.
QString PortSection(const QString& port) {
    const QString path = DevicePath(port);
    const PortFacts f = portplatform::ExaminePort(path);
    QString text = QCoreApplication::translate("SupportReport", "путь: %1").arg(path);
    const QString target = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath resolves symbolic links and is empty for a path that does not exist. The
    // arrow is therefore shown only for a link, such as a /dev/serial/by-id name that leads to
    // /dev/ttyUSB0.
    if (!target.isEmpty() && target != path)
        text += QStringLiteral(" -> ") + target;
    text += QLatin1Char('\n');
    if (!f.exists)
        return text + QCoreApplication::translate("SupportReport", "порта нет в системе") +
               QLatin1Char('\n');
    if (!f.owner.isEmpty())
        text +=
            QCoreApplication::translate("SupportReport",
                                        "владелец %1, группа %2, права %3; эта программа (%4): %5")
                .arg(f.owner, f.group, QStringLiteral("%1").arg(f.mode, 4, 8, QLatin1Char('0')),
                     f.userName,
                     f.accessible ? QCoreApplication::translate("SupportReport", "доступ есть")
                                  : QCoreApplication::translate("SupportReport", "доступа нет")) +
            QLatin1Char('\n');
    // A holder may be known by its process id alone; its name is then shown as a question mark.
    text += f.holderPid > 0
                ? QCoreApplication::translate("SupportReport", "держит: %1 (процесс %2)")
                      .arg(f.holderProgram.isEmpty() ? QStringLiteral("?") : f.holderProgram)
                      .arg(f.holderPid)
                : QCoreApplication::translate("SupportReport",
                                              "держит: никто из видимых этой программе");
    text += QLatin1Char('\n');
    text += QCoreApplication::translate("SupportReport", "ModemManager: %1")
                .arg(f.modemManagerRunning
                         ? QCoreApplication::translate("SupportReport", "работает")
                         : QCoreApplication::translate("SupportReport", "не работает")) +
            QLatin1Char('\n');
    // The lookup takes the resolved name, ttyUSB0 and not the name of a link to it, since sysfs
    // lists a tty under its kernel name.
    const UsbDevice usb =
        UsbDeviceOfTty(QString::fromLatin1(kSysfsRoot), QFileInfo(target).fileName());
    // Manufacturer and product stand last and may be empty; trimmed then removes the spaces they
    // leave at the end.
    text +=
        usb.found
            ? QCoreApplication::translate("SupportReport", "USB: %1:%2, серийный номер %3, %4 %5")
                  .arg(usb.vendorId, usb.productId,
                       usb.serial.isEmpty() ? QStringLiteral("-") : usb.serial, usb.manufacturer,
                       usb.product)
                  .trimmed()
            : QCoreApplication::translate("SupportReport", "USB: нет USB-устройства за портом");
    return text + QLatin1Char('\n');
}

QString Heading(const QString& title) {
    return QStringLiteral("\n== ") + title + QStringLiteral(" ==\n");
}

// A failed connect in the report's words.
QString FailureText(const LinkFailure& failure) {
    // Only a port that did not open has its reason quoted; the other faults share one sentence.
    if (failure.fault == LinkFault::NotOpened)
        return QCoreApplication::translate("SupportReport", "Не подключено: %1")
            .arg(failure.reason);
    return QCoreApplication::translate("SupportReport",
                                       "От устройства получен не правильный отклик");
}

} // namespace

QString SupportReport(const QString& port, const QString& version, double seconds) {
    QString report = QCoreApplication::translate("SupportReport", "Отчёт tavrel %1, %2")
                         .arg(version, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)) +
                     QLatin1Char('\n');
    report +=
        QCoreApplication::translate("SupportReport", "Система: %1, ядро %2 %3, %4; Qt %5")
            .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
                 QSysInfo::currentCpuArchitecture(), QString::fromLatin1(qVersion())) +
        QLatin1Char('\n');
    report += Heading(QCoreApplication::translate("SupportReport", "Порты"));
    const QList<PortInfo> ports = AvailablePorts();
    report += ports.isEmpty()
                  ? QCoreApplication::translate("SupportReport", "нет ни одного порта") +
                        QLatin1Char('\n')
                  : PortTable(ports);
    report += Heading(QCoreApplication::translate("SupportReport", "Порт %1").arg(port));
    // This must come before ConnectDevice: once the report itself has the port open, a look at its
    // holder could find this program instead of the one in the way.
    report += PortSection(port);

    // The device: its version and its configuration, read; nothing is written.
    report += Heading(QCoreApplication::translate("SupportReport", "Устройство"));
    ConfigImage img;
    InitImage(img);
    HANDLE handle = INVALID_HANDLE_VALUE;
    DeviceLine line;
    const ConnectOutcome outcome = ConnectDevice(port, img, handle, line);
    if (!outcome.ok()) {
        report += FailureText(outcome.failure) + QLatin1Char('\n');
        // Empty when the failure line already says enough, as for a silent device.
        const QString advice = ConnectAdvice(outcome.trouble);
        if (!advice.isEmpty())
            report += advice + QLatin1Char('\n');
    } else {
        report += QCoreApplication::translate("SupportReport", "версия %1").arg(outcome.version) +
                  QLatin1Char('\n');
        report += Heading(QCoreApplication::translate("SupportReport", "Конфигурация"));
        if (ReadConfiguration(img, line) != LinkFault::None) {
            report +=
                QCoreApplication::translate("SupportReport", "Ошибка при считывании конфигурации") +
                QLatin1Char('\n');
        } else {
            for (int r = 0; r < kRowCount; ++r)
                report += RowLine(img, r);
            report += SwitchLines(img);
            // The raw image follows the readable rows, 16 bytes to a line in hex. mid stops at the
            // end of the data, so a last line may be shorter.
            const QByteArray bytes(reinterpret_cast<const char*>(ImageBytes(img)), kImageSize);
            for (qsizetype at = 0; at < bytes.size(); at += 16)
                report += QString::fromLatin1(bytes.mid(at, 16).toHex(' ')) + QLatin1Char('\n');
            // With the bus passed to the port: the bus as the monitor prints it.
            if (SwitchOn(img, 0) && seconds > 0) {
                // Reached only when switch 0 is on in the configuration just read and the caller
                // asked for more than 0 seconds.
                report += Heading(
                    QCoreApplication::translate("SupportReport", "Шина, %1 с").arg(seconds));
                // The monitor reads from the same handle, so the line is ended before the monitor
                // is made.
                line.End();
                BusMonitor monitor(handle);
                std::vector<TimedItem> items;
                bool gone = false;
                // Each wait is at most 201 ms and shrinks near the end: with 0.05 s left it is
                // about 51 ms. The added 1 keeps it from being cut to 0 when less than a
                // millisecond remains. A failed Poll ends the loop early.
                while (!gone && monitor.Seconds() < seconds)
                    gone = !monitor.Poll(
                        int(std::min(200.0, (seconds - monitor.Seconds()) * 1000) + 1), items);
                // Runs after a lost device as well as after a full listen, and before items is
                // printed or tested for being empty, so whatever it adds is counted.
                monitor.Finish(items);
                for (const TimedItem& t : items)
                    report +=
                        QString::fromStdString(ItemLineText(t.seconds, t.item)) + QLatin1Char('\n');
                if (items.empty())
                    report += QCoreApplication::translate("SupportReport",
                                                          "за это время с шины ничего не пришло") +
                              QLatin1Char('\n');
                // Items that came before the loss are already printed above, so this line marks
                // where the listening broke off.
                if (gone)
                    report += QCoreApplication::translate("SupportReport", "устройство пропало") +
                              QLatin1Char('\n');
            }
        }
    }
    // The success and failure paths meet here, with the line ended before its handle is closed.
    // After a bus section this is the second End on the same line. The handle is still
    // INVALID_HANDLE_VALUE if connecting never set it, and then there is nothing to close.
    line.End();
    if (handle != INVALID_HANDLE_VALUE)
        ClosePort(handle);

    return report;
}
