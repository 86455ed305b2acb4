// The unit's own reasons for a refused open, and a port's details from Qt
// Serial Port's record of it, shared by every platform.
#include "PortPlatform.h"

#include <QCoreApplication>
#include <QSerialPortInfo>

namespace portplatform {

// A null record, such as the one the Windows port list passes for a name it finds no details for,
// yields a port with only its name set.
PortInfo PortInfoOf(const QString& name, const QSerialPortInfo& info) {
    PortInfo port;
    port.name = name;
    if (info.isNull())
        return port;
    // simplified() trims the ends and collapses inner runs of whitespace, so a blank descriptor
    // becomes an empty string.
    port.manufacturer = info.manufacturer().simplified();
    port.description = info.description().simplified();
    port.serialNumber = info.serialNumber().simplified();
    // A record with just one of the two identifiers counts as having none; vendorId and productId
    // are filled only when hasIds is true.
    port.hasIds = info.hasVendorIdentifier() && info.hasProductIdentifier();
    if (port.hasIds) {
        port.vendorId = info.vendorIdentifier();
        port.productId = info.productIdentifier();
    }
    return port;
}

QString NotSerialText(const QString& path, const QString& kind) {
    QString text =
        QCoreApplication::translate("PortTexts", "%1 не является последовательным портом")
            .arg(path);
    // The suffix is built apart from the path, so a "%1" within the path is not replaced by the
    // kind.
    if (!kind.isEmpty())
        text += QStringLiteral(" (%1)").arg(kind);
    return text;
}

QString HeldByThisProgramText() {
    return QCoreApplication::translate("PortTexts", "Порт уже открыт этой программой");
}

QString HeldByProcessText(qint64 pid, const QString& program) {
    // The name may be unreadable although the process is known; its id is then given alone.
    if (program.isEmpty())
        return QCoreApplication::translate("PortTexts", "Порт занят другой программой (процесс %1)")
            .arg(pid);
    return QCoreApplication::translate("PortTexts", "Порт занят другой программой (%1, процесс %2)")
        .arg(program)
        .arg(pid);
}

QString PermissionText(const QString& systemText, const QString& group) {
    if (group.isEmpty())
        return systemText;
    // Both values go in with one arg() call, so a "%2" inside the system's text stays as it is.
    return QCoreApplication::translate("PortTexts", "%1 (устройство принадлежит группе %2)")
        .arg(systemText, group);
}

QString OwnerOnlyText(const QString& systemText, const QString& owner) {
    return QCoreApplication::translate("PortTexts", "%1 (устройство доступно только владельцу %2)")
        .arg(systemText, owner);
}

} // namespace portplatform
