#pragma once
// The USB device behind a serial port, as Linux's sysfs shows it: its
// vendor and product numbers, serial number and names. Plain file reads
// under a root folder ("/sys" on a running system; a tree made by a test
// elsewhere), so it builds and can be tested on every platform.

#include <QString>

struct UsbDevice {
    bool found = false;
    QString sysPath;  // the USB device's folder
    QString vendorId; // four hex digits, as sysfs writes them
    QString productId;
    QString serial; // empty when the device gives none
    QString manufacturer;
    QString product;
};

// The default root of sysfs.
inline const char* const kSysfsRoot = "/sys";

// The USB device of the tty named ttyName ("ttyACM0"): ROOT/class/tty/NAME/
// device leads into the device tree, and the USB device is the nearest
// folder at or above it that holds idVendor and idProduct. Not found for a
// port with no device (a pseudo-terminal) or one on another bus (ttyS0).
UsbDevice UsbDeviceOfTty(const QString& sysRoot, const QString& ttyName);
