#pragma once
// The serial ports the system knows, with what it knows of them, for the
// port chooser and `tavrel ports`, and the device path that a chosen or
// typed name leads to.

#include "PortInfo.h"

#include <QList>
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

// The serial ports the system lists, in its order, with their details.
QList<PortInfo> SystemSerialPorts();
// Their names alone.
QStringList SystemPortNames();

// Where the system's ports come from: SystemSerialPorts unless replaced (tests put
// a fixed list there). An empty function puts SystemSerialPorts back. A source of
// names gives ports of which nothing more is known.
using PortSource = std::function<QList<PortInfo>()>;
void SetPortSource(PortSource source);
using PortNameSource = std::function<QStringList()>;
void SetPortNameSource(PortNameSource source);

// The ports of this platform, from one call of the source: those whose names
// pass the rule of this platform (the COM rule on Windows only).
QList<PortInfo> AvailablePorts();
// Their names: the port entries.
QStringList AvailablePortEntries();

// What is known of a port, in one line for the port box's list ("Maker
// Product, 16c0:05e1, № 1234"); empty when nothing is.
QString PortDetailsText(const PortInfo& port);

// The columns of `tavrel ports --long`: the name, VID:PID, the serial
// number, the maker and the product or description, each "-" when unknown.
QStringList PortColumns(const PortInfo& port);
// The ports as lines of those columns, each column as wide as its widest
// entry; the last column is not padded.
QString PortTable(const QList<PortInfo>& ports);

// The device path of a port name: "\\.\" + name on Windows; elsewhere
// "/dev/" + name, or the name itself when it is an absolute path.
QString DevicePathFor(const QString& name, bool windows);
QString DevicePath(const QString& name);
