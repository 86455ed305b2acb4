#pragma once
// The port a bench opens: the line's default settings, at the path given.
#include "UComPort.h"

#include <QString>

#include <string>

// INVALID_HANDLE_VALUE, with LastPortError set, when it cannot be opened.
inline HANDLE OpenBenchPort(const std::string& path) {
    SetDefaultSettings();
    PortSettings.PortName = QString::fromStdString(path);
    return OpenPort();
}
