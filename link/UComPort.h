#pragma once
// The serial port unit: the line settings, opening and configuring a port by
// its device path, writing bytes, reading with a time-out, and closing.
//
// OpenPort keeps the open port inside the unit and hands the caller its
// handle, which the caller passes back to every other routine and gives up
// with ClosePort. Every call blocks until it is done. A failed open is reported only through an
// invalid handle and the text in LastPortError.
//
// Underneath is Qt Serial Port. Programs that use the unit need a
// QCoreApplication (or QApplication). A port belongs to the thread that
// opened it: every other routine works on it only from that thread, and
// from any other thread acts as if the handle were not open. Several
// threads may each use ports of their own at the same time; opening, which
// reads PortSettings and sets LastPortError, is done by one at a time.

#include <QString>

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

// The line settings that OpenPort and ConfigurePort apply.
extern TPortSettings PortSettings;

// Why the last OpenPort failed; empty after a successful one.
extern QString LastPortError;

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
// the number of bytes read (0 on failure or when nothing arrived).
int32_t ReadBuffer(HANDLE handle, void* buffer, int32_t count);

// Brings the line to rest before a request: reads and drops input until no
// byte has arrived for quietMs, or until what came last ends a whole bus
// packet (a bus that never falls quiet is at rest between its packets). A
// line that has been quiet that long already costs no wait: the unit notes
// when each byte arrives. After a read that ended short it first waits, at
// most twice the read time-out, until the line has been quiet for a read
// time-out, so that the rest of a late reply is dropped too. Returns false
// when the line has not come to rest within limitMs (a device that never
// stops sending bytes that frame as no packet) or the device is gone.
bool BringLineToRest(HANDLE handle, int quietMs, int limitMs);

// Waits at most waitMs until input has arrived, then appends all that has
// arrived to bytes. Returns false when the device has failed or is gone
// (told also with a waitMs of 0).
bool TakeInput(HANDLE handle, std::vector<uint8_t>& bytes, int waitMs);

// The total time-out of one read for this port, in milliseconds.
int ReadTimeoutMs(HANDLE handle);

// A reply that was not whole when its read gave up may still come: the next
// BringLineToRest waits for it first, as after a ReadBuffer that ended short.
void ExpectLateInput(HANDLE handle);

// What the line did in the quiet time after the last byte read.
enum class Quiet {
    Yes,        // nothing came within it
    No,         // more came within it, or had already come
    CannotTell, // more is there, found only after the quiet time: it came
                // later, or this program was kept from running while it
                // came (a busy machine) and when cannot be told
};

// After a reply has been read: waits until quietMs after its last byte, or
// until more comes. Returns at once when more has already arrived.
Quiet LineStaysQuiet(HANDLE handle, int quietMs);

// A bus monitor that hands the port to an exchange gets back the bus
// traffic the exchange read through: with keep on, the bytes dropped while
// the line is brought to rest and those an exchange gives back with
// NoteReadThrough (the bus packets around its reply) are kept, in the order
// they came, until TakeReadThrough takes them. Turning it off drops what is
// kept. The bytes of a reply, and those that may be part of one, are never
// kept.
void KeepReadThrough(HANDLE handle, bool keep);
void NoteReadThrough(HANDLE handle, const uint8_t* data, size_t size);
std::vector<uint8_t> TakeReadThrough(HANDLE handle);

// True once bytes that were no reply have come on this port since it was
// opened: dropped while the line was brought to rest, or read through
// around a reply. The device passes the bus here, so a one-byte answer may
// be a bus packet's first byte.
bool BusHeard(HANDLE handle);

// Calls arrived from the event loop of the port's thread whenever input has
// come or the port has failed (a device unplugged), until context is
// destroyed or the port is closed. What came is then read with TakeInput,
// which also tells a failed port. False when the handle is not open.
bool OnInputArrived(HANDLE handle, QObject* context, std::function<void()> arrived);

// Closes the port; the variable holds INVALID_HANDLE_VALUE afterwards.
void ClosePort(HANDLE& handle);
