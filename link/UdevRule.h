#pragma once
// A udev rule for the USB device behind a serial port: access for the user
// at the seat, a stable name, and a modem manager kept away. Made from what
// sysfs tells of the device (UsbSysfs.h), as text; `tavrel udev-rule` prints
// or installs it.

#include "UsbSysfs.h"

#include <QString>

struct UdevRule {
    enum Fault {
        None,
        NoPort, // sysfs knows no tty of that name
        NotUsb, // the port has no USB device behind it (ttyS0, a pseudo-terminal)
    } fault = None;
    UsbDevice usb;    // the device it is for
    QString link;     // the stable name, under /dev ("tavrel-TV0042")
    QString fileName; // its file under /etc/udev/rules.d ("70-tavrel-TV0042.rules")
    QString text;     // the file's content: a comment line and the rule
};

// Where the rules go, and the number that orders them: before the rules that
// act on the uaccess tag (73) and before a modem manager's (77).
inline const char* const kUdevRulesFolder = "/etc/udev/rules.d";

// The rule for the tty named ttyName ("ttyACM0"), from sysfs under sysRoot.
// The device is matched by its vendor and product numbers and, when it has
// one that a rule can carry, its serial number; the stable name carries the
// serial number (or the numbers, without one).
UdevRule MakeUdevRule(const QString& sysRoot, const QString& ttyName);
