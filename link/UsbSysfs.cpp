#include "UsbSysfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// One attribute's value, without the line end sysfs adds; empty when the
// file is missing or unreadable. Attributes are short: a little is read.
QString Attribute(const QString& folder, const char* name) {
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(4096)).trimmed();
}

} // namespace

UsbDevice UsbDeviceOfTty(const QString& sysRoot, const QString& ttyName) {
    UsbDevice usb;
    // A name with a folder in it is no tty of the class.
    if (ttyName.isEmpty() || ttyName.contains(QLatin1Char('/')) || ttyName.startsWith('.'))
        return usb;
    const QString root = QFileInfo(sysRoot).canonicalFilePath();
    if (root.isEmpty())
        return usb;
    QString folder =
        QFileInfo(root + QStringLiteral("/class/tty/") + ttyName + QStringLiteral("/device"))
            .canonicalFilePath();
    // Upwards from the port's device, never out of the tree.
    while (!folder.isEmpty() && folder.startsWith(root + QLatin1Char('/'))) {
        const QString vendor = Attribute(folder, "idVendor");
        const QString product = Attribute(folder, "idProduct");
        if (!vendor.isEmpty() && !product.isEmpty()) {
            usb.found = true;
            usb.sysPath = folder;
            usb.vendorId = vendor.toLower();
            usb.productId = product.toLower();
            usb.serial = Attribute(folder, "serial");
            usb.manufacturer = Attribute(folder, "manufacturer");
            usb.product = Attribute(folder, "product");
            return usb;
        }
        folder = QFileInfo(folder).path();
    }
    return usb;
}
