#pragma once
// What the window's device buttons and the command-line tool do with the
// device, once for both: connect (open and identify), read and write. How
// each went is told as data (LinkFault.h); the window and the tool word it.

#include "ConfigImage.h"
#include "DeviceLine.h"
#include "DeviceProtocol.h"
#include "LinkFault.h"
#include "PortTrouble.h"

#include <functional>

struct ConnectOutcome {
    bool opened = false; // the port is open (the caller closes it after a failure)
    int version = 0;     // the version the device gave, when it identified itself
    // NotOpened with the system's reason when the port could not be opened,
    // WrongAnswer when the device did not identify itself.
    LinkFailure failure;
    bool ok() const { return !failure.failed(); }
    // Why it failed as far as can be told beyond the fault: the port's
    // trouble when it could not be opened, or what the line brought when
    // the device did not identify itself (Trouble::None otherwise).
    PortTrouble trouble;
};

struct WriteOutcome {
    LinkFault fault = LinkFault::None; // WriteFailed unless the device holds the bytes written
    // The device's configuration as read back after the write, when it could
    // be read: tells where it differs from what was written.
    bool readBack = false;
    ConfigImage device{};
};

// Opens the port that the port box or the command line names, with the fixed
// line settings, into handle, and begins the line on it; calls opened() once
// it is open, before the device answers; then identifies the device.
ConnectOutcome ConnectDevice(const QString& portName, ConfigImage& img, HANDLE& handle,
                             DeviceLine& line, const std::function<void()>& opened = {});

// Reads the device's configuration into the image (only a proven reply
// changes its bytes 4 to 154); ReadFailed when no reply was proven.
LinkFault ReadConfiguration(ConfigImage& img, DeviceLine& line);

// Writes the image; succeeds only when the device answers 00 and holds the
// bytes written.
WriteOutcome WriteConfiguration(ConfigImage& img, DeviceLine& line);
