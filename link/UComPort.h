#pragma once
// The serial port unit: the line settings, opening and configuring a port by
// its device path, writing bytes, reading with a time-out, and closing; and
// the wait for input that a bus monitor needs. It knows nothing of the
// device's protocol: the line to the device (DeviceLine.h) is built on it.
//
// OpenPort keeps the open port inside the unit and hands the caller its
// handle, which the caller passes back to every other routine and gives up
// with ClosePort. Every call blocks until it is done. A failed open is
// reported through an invalid handle and the text in LastPortError, a
// failed write through the write's result.
//
// Underneath is Qt Serial Port. Programs that use the unit need a
// QCoreApplication (or QApplication). A port belongs to the thread that
// opened it: every other routine works on it only from that thread, and
// from any other thread acts as if the handle were not open. Several
// threads may each open and use ports of their own at the same time (a
// search asks many ports at once): each thread has its own PortSettings and
// LastPortError.

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class QObject;

// The port handle: the system's own handle of the open port. The system's
// headers are not pulled in here, so that the names they define stay out of
// every user of the unit.
#ifdef _WIN32
using HANDLE = void*; // the same type as the system's HANDLE
#ifndef INVALID_HANDLE_VALUE
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
#endif
#else
using HANDLE = int; // the port's file descriptor
inline constexpr HANDLE INVALID_HANDLE_VALUE = -1;
#endif

struct TPortSettings {
    QString PortName;      // device path handed to the open call
    uint8_t BaudIndex;     // index into BaudRates (8 = 19200)
    uint8_t DataBitsIndex; // data bits minus 5 (3 = 8 data bits)
    uint8_t StopBits;      // 0 = one, 1 = one and a half, 2 = two stop bits
    uint8_t Parity;        // 0 none, 1 odd, 2 even, 3 mark, 4 space
    bool HwHandshake;      // RTS/CTS flow control
    bool SwHandshake;      // XON/XOFF flow control
    uint16_t InQueue;      // input queue size in bytes
    uint16_t OutQueue;     // output queue size in bytes; kept with the line settings,
                           // though Qt's port has no output queue to size
    uint32_t ReadTimeout;  // total time-out of one read, in milliseconds
};

inline constexpr int kBaudRateCount = 13;
extern const uint32_t BaudRates[kBaudRateCount];

// The line settings that OpenPort and ConfigurePort apply, this thread's.
extern thread_local TPortSettings PortSettings;

// Why this thread's last OpenPort failed; empty after a successful one.
extern thread_local QString LastPortError;

// Writes every field of PortSettings with its default: "COM1", 19200 baud,
// 8 data bits, no parity, one stop bit, no flow control, queues of 2048
// bytes, a read time-out of 500 ms.
void SetDefaultSettings();

// Opens PortSettings.PortName for reading and writing, for this program
// alone, and configures it. Returns INVALID_HANDLE_VALUE and sets
// LastPortError when the path leads to no serial device, the port is held
// by another program or by this one, or the system refuses the open.
// Nothing is written to a path that is not a serial device.
HANDLE OpenPort();

// Applies PortSettings to an open port: line settings, DTR off, RTS on.
// Settings the driver refuses are ignored.
void ConfigurePort(HANDLE handle);

// Writes one byte; blocks until the driver has taken it. False as for
// WriteBuffer.
bool WriteByte(HANDLE handle, uint8_t value);

// Writes count bytes; blocks until the driver has taken them all. False
// when they were not all taken: the write failed, the device is gone, or
// the driver took nothing for 3 s (a device that stopped reading), after
// which what is left is dropped. A caller that reports a write as done
// goes by this.
bool WriteBuffer(HANDLE handle, const void* data, int32_t count);

// Reads up to count bytes into buffer. Returns when count bytes have
// arrived, when the read time-out has passed since the call, when 500 ms
// pass between two bytes, or at once when the device is gone; the result is
// the number of bytes read (0 on failure or when nothing arrived). The
// caller decides what a short result means.
int32_t ReadBuffer(HANDLE handle, void* buffer, int32_t count);

// The wait for input of a bus monitor, and of an exchange that reads up to
// a quiet line: waits at most waitMs until input has arrived (none with a
// waitMs of 0, though what the system holds is taken in), then appends all
// that has arrived to bytes. lastArrival, when given, is set to when the
// unit last took input in for the port (at the open, before any). False
// when the device has failed or is gone.
bool TakeInput(HANDLE handle, std::vector<uint8_t>& bytes, int waitMs,
               std::chrono::steady_clock::time_point* lastArrival = nullptr);

// Calls arrived from the event loop of the port's thread whenever input has
// come or the port has failed (a device unplugged), until context is
// destroyed or the port is closed. What came is then read with TakeInput,
// which also tells a failed port. False when the handle is not open.
bool OnInputArrived(HANDLE handle, QObject* context, std::function<void()> arrived);

// Closes the port; the variable holds INVALID_HANDLE_VALUE afterwards.
void ClosePort(HANDLE& handle);
