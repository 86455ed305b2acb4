#pragma once
// What the serial port unit and port discovery need from the operating
// system beyond Qt Serial Port: the system's list of port names, checking
// that a device path leads to a serial device, telling why an open failed,
// and noticing a device that has gone. One implementation per platform
// (PortPlatform_unix.cpp, PortPlatform_win.cpp).

#include "PortFacts.h"
#include "PortInfo.h"
#include "UComPort.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QObject;
class QSerialPort;
class QSerialPortInfo;

namespace portplatform {

// The system's serial ports, in the system's order, with what it knows of
// them. On Windows: every name of the system's device list (port discovery
// keeps the COM names), with the details Qt Serial Port finds for it;
// elsewhere: the serial ports Qt Serial Port finds.
QList<PortInfo> DevicePorts();

// A device path looked at before anything is opened.
struct PathInfo {
    bool ok = false;       // leads to a device that may be a serial port
    QString reason;        // why not, when ok is false
    QString openPath;      // the path to hand to the open call, links resolved
    uint64_t deviceId = 0; // the same for every path that leads to one device
};
PathInfo ExaminePath(const QString& devicePath);

// Marks the device as used by this program until ReleaseDevice, where the
// system's exclusive open alone does not keep a second program out. False,
// with the reason, when another program has it.
bool ClaimDevice(const PathInfo& info, QString* reason);
void ReleaseDevice(uint64_t deviceId);

// After a successful open: true when the handle is a serial (terminal)
// device. Otherwise reason says what it is instead.
bool HandleIsSerial(HANDLE handle, const QString& path, QString* reason);

// The reason for an open that Qt Serial Port refused, in the system's words
// where it has them.
QString OpenFailureReason(const QString& openPath, const QSerialPort& port);

// True when the device behind an open handle has gone away.
bool DeviceGone(HANDLE handle);

// Calls notice (from the event loop of the calling thread, for as long as
// owner lives) whenever the system says that its devices may have changed.
// False when it gives no such notice here; the caller then polls.
bool WatchPorts(QObject* owner, std::function<void()> notice);

// What the system shows of a port, looked at without opening it.
PortFacts ExaminePort(const QString& devicePath);

// A port's details as Qt Serial Port found them (none for a null info).
PortInfo PortInfoOf(const QString& name, const QSerialPortInfo& info);

// Texts of the unit's own reasons.
QString NotSerialText(const QString& path, const QString& kind);
QString HeldByThisProgramText();
QString HeldByProcessText(qint64 pid, const QString& program);
QString PermissionText(const QString& systemText, const QString& group);
QString OwnerOnlyText(const QString& systemText, const QString& owner);

} // namespace portplatform
