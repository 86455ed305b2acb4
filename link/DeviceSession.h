#pragma once
// What the window's device buttons and the command-line tool do with the
// device, once for both: connect (open and identify), read and write, each
// with the text that tells the user how it went. The callers only show it.

#include "ConfigImage.h"
#include "DeviceProtocol.h"

#include <QString>

#include <functional>

struct ConnectOutcome {
    bool opened = false; // the port is open (the caller closes it after a failure)
    bool ok = false;     // opened and the device gave its version
    int version = 0;
    // "Подключено, версия: N" when ok; "Не подключено: " and the system's
    // reason when the port could not be opened; the wrong-reply message
    // when the device did not identify itself.
    QString text;
};

struct ExchangeOutcome {
    bool ok = false;
    QString text; // the success or the error message of the exchange
};

struct WriteOutcome : ExchangeOutcome {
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
// changes its bytes 4 to 154).
ExchangeOutcome ReadConfiguration(ConfigImage& img, DeviceLine& line);

// Writes the image; succeeds only when the device answers 00 and holds the
// bytes written.
WriteOutcome WriteConfiguration(ConfigImage& img, DeviceLine& line);
