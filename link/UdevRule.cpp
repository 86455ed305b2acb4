#include "UdevRule.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A serial number a rule may quote as it is and a file or link may be named
// after: letters, digits and a few marks.
bool Plain(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._:-]{1,64}$"));
    return plain.match(text).hasMatch();
}

} // namespace

UdevRule MakeUdevRule(const QString& sysRoot, const QString& ttyName) {
    UdevRule rule;
    if (ttyName.isEmpty() || ttyName.contains(QLatin1Char('/')) ||
        !QFileInfo::exists(sysRoot + QStringLiteral("/class/tty/") + ttyName)) {
        rule.fault = UdevRule::NoPort;
        return rule;
    }
    rule.usb = UsbDeviceOfTty(sysRoot, ttyName);
    if (!rule.usb.found || !Plain(rule.usb.vendorId) || !Plain(rule.usb.productId)) {
        rule.fault = UdevRule::NotUsb;
        return rule;
    }
    const bool serial = Plain(rule.usb.serial);
    const QString id = serial ? rule.usb.serial
                              : QStringLiteral("%1-%2").arg(rule.usb.vendorId, rule.usb.productId);
    rule.link = QStringLiteral("tavrel-") + id;
    rule.fileName = QStringLiteral("70-tavrel-%1.rules").arg(id);
    QString match = QStringLiteral("SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"%1\", "
                                   "ATTRS{idProduct}==\"%2\"")
                        .arg(rule.usb.vendorId, rule.usb.productId);
    if (serial)
        match += QStringLiteral(", ATTRS{serial}==\"%1\"").arg(rule.usb.serial);
    // The names in the comment are the device's own: kept to one line.
    const QString names =
        (rule.usb.manufacturer + QLatin1Char(' ') + rule.usb.product).simplified().remove('\n');
    rule.text =
        QStringLiteral("# %1 (%2:%3%4), made by tavrel udev-rule %5\n")
            .arg(names.isEmpty() ? QStringLiteral("USB device") : names, rule.usb.vendorId,
                 rule.usb.productId, serial ? QStringLiteral(", ") + rule.usb.serial : QString(),
                 ttyName) +
        match +
        QStringLiteral(", TAG+=\"uaccess\", SYMLINK+=\"%1\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n")
            .arg(rule.link);
    return rule;
}
