#pragma once
// One text for a support forum, about a port and the device on it: the
// program and the platform, the ports with their details, the port's owner,
// group, mode and holder, the device's version and configuration (the
// `show` lines and the bytes in hex) and, with the bus passed to the port,
// some seconds of it as the monitor prints it. Only the identify and read
// requests are sent: nothing is written to the device. A port that does not
// open is described with its reason. The tool's `report` and the window's
// "Сохранить отчёт" write it; it takes as long as the bus is watched.

#include <QString>

// version: the program's; seconds: how long the bus is watched (none at 0).
QString SupportReport(const QString& port, const QString& version, double seconds);
