// Device checks and failure reasons on Windows.

// The system's declarations first: they define INVALID_HANDLE_VALUE, which
// the unit's header then leaves alone.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "PortPlatform.h"

#include <QHash>
#include <QSerialPort>

#include <string>

namespace portplatform {

PathInfo InspectPath(const QString& devicePath) {
    PathInfo info;
    const std::wstring path = devicePath.toStdWString();
    // A path that leads to a file or a folder is refused before it is
    // opened; ports themselves have no attributes to read.
    const DWORD attrs = GetFileAttributesW(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DEVICE)) {
        const bool folder = (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
        info.reason = NotSerialText(devicePath, folder ? QStringLiteral("это каталог")
                                                       : QStringLiteral("это обычный файл"));
        return info;
    }
    info.openPath = devicePath;
    info.deviceId = qHash(devicePath.toUpper());
    info.ok = true;
    return info;
}

bool HandleIsSerial(HANDLE handle, const QString& path, QString* reason) {
    if (GetFileType(handle) != FILE_TYPE_CHAR) {
        *reason = NotSerialText(path, QString());
        return false;
    }
    return true;
}

QString OpenFailureReason(const QString&, const QSerialPort& port) {
    // The port is opened without sharing, so a port held elsewhere gives
    // the system's own "access denied".
    return port.errorString();
}

bool DeviceGone(HANDLE) {
    // An unplugged port makes the read itself fail, which ends it.
    return false;
}

} // namespace portplatform
