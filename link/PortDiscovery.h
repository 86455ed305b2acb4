#pragma once
// The serial ports the system knows, for the port chooser, and the device
// path that a chosen or typed name leads to.

#include <QString>
#include <QStringList>

#include <functional>

// The Windows rule for a port entry: the first three characters are exactly
// "COM" (case-sensitive), and the name has at most 5 characters ("COM",
// "COM7", "COM99", "COMX") or is COM followed by digits only ("COM100",
// "COM1234").
bool IsComPortName(const QString& name);

// The port entries among the system's device names, in the system's order;
// nothing is sorted or merged. With comRule (Windows) only the names that
// pass IsComPortName are kept; otherwise every name is.
QStringList PortEntries(const QStringList& systemNames, bool comRule);

// Whether this platform's port list keeps only COM names.
#ifdef _WIN32
inline constexpr bool kPlatformComRule = true;
#else
inline constexpr bool kPlatformComRule = false;
#endif

// The entries of a device list as the system hands it over: names, each
// ended by a NUL, one after another; the list ends at the first empty name
// or after length characters.
QStringList SplitDeviceList(const char16_t* list, qsizetype length);

// The names of the serial ports the system lists, in its order.
QStringList SystemPortNames();

// Where the system's port names come from: SystemPortNames unless replaced
// (tests put a fixed list there). An empty function puts SystemPortNames back.
using PortNameSource = std::function<QStringList()>;
void SetPortNameSource(PortNameSource source);

// The port entries of this platform: PortEntries of the source's names with
// the rule of this platform (the COM rule on Windows only).
QStringList AvailablePortEntries();

// The device path of a port name: "\\.\" + name on Windows; elsewhere
// "/dev/" + name, or the name itself when it is an absolute path.
QString DevicePathFor(const QString& name, bool windows);
QString DevicePath(const QString& name);
