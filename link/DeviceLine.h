#pragma once
// The line to the device over one open port, and its rules: every exchange
// brings it to rest, sends its request and reads its reply through it.
//
// The protocol has no framing, and a device that passes bus data to the
// serial port sends whole bus packets at any moment, before and after its
// reply. So the line
// - is at rest before a request when no byte has come for a quiet time, or
//   when what came last ends a whole bus packet (a bus that never falls
//   quiet is at rest between its packets); after a read that gave up
//   before its reply was whole, it first waits for the rest of that reply
//   to come and go, also when the port is closed and the device opened
//   again;
// - reads a reply as the bytes after the bus packets that came first, up to
//   a whole packet or a quiet line after it (ReplyScan.h);
// - tells what the line did after a reply (Quiet), which the proofs of
//   DeviceProtocol.h go by;
// - keeps the bus traffic it reads through for a bus monitor that has
//   handed the port to an exchange.
//
// The port is the serial port unit's (UComPort.h): the line borrows it
// while it is open and uses only its write and its wait for input.

#include "LinkFault.h"
#include "UComPort.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

namespace bus {
class BusFramer;
}

// The line is at rest when no byte has arrived for this long: longer than
// the pause between two bytes of a bus packet passed on (a byte at 9600
// baud with parity takes 1.15 ms), short enough to cost little on every
// exchange. A reply is settled by a quiet line of the same length.
inline constexpr int kQuietGapMs = 3;
// A line that does not come to rest within this time is not used: the
// exchange or the packet fails instead of waiting for ever.
inline constexpr int kRestLimitMs = 500;

// What the line did in the quiet time after the last byte read.
enum class Quiet {
    Yes,        // nothing came within it
    No,         // more came within it, or had already come
    CannotTell, // more is there, found only after the quiet time: it came
                // later, or this program was kept from running while it
                // came (a busy machine) and when cannot be told
};

// What came after one request.
struct Reading {
    // The reply, when it stood between whole packets and a quiet line or
    // more whole packets; otherwise every byte that came.
    std::vector<uint8_t> bytes;
    Quiet after = Quiet::No; // Yes: the reply in `bytes` is settled
    bool answered = false;   // at least as many bytes came as the reply holds
    // Settled, but a reading in front of it may be the reply
    // (ReplyScan::rivalBefore).
    bool rivalBefore = false;
};

class DeviceLine {
  public:
    DeviceLine() = default;
    // Begin(port, devicePath).
    explicit DeviceLine(HANDLE port, const QString& devicePath = QString());
    ~DeviceLine();
    DeviceLine(const DeviceLine&) = delete;
    DeviceLine& operator=(const DeviceLine&) = delete;

    // Takes the line of a port just opened, with the read time-out of the
    // line settings it was opened with. devicePath names its device: a
    // reply that a line on the same device gave up on before the port was
    // closed is waited for first. Ends the line held before.
    void Begin(HANDLE port, const QString& devicePath = QString());
    // Gives the port up, before it is closed; a reply still on its way is
    // remembered for the device.
    void End();
    HANDLE Port() const { return port_; }

    // Brings the line to rest before a request: reads and drops input
    // until no byte has arrived for quietMs, or until what came last ends a
    // whole bus packet. A line that has been quiet that long already costs
    // no wait. After a read that ended short it first waits, at most twice
    // the read time-out, until the line has been quiet for a read time-out.
    // False when the line has not come to rest within limitMs (a device
    // that never stops sending bytes that frame as no packet) or the device
    // is gone.
    bool BringToRest(int quietMs, int limitMs);
    // Writes the request; false when the port did not take it all.
    bool Send(const void* data, int32_t count);
    // Reads what comes after a request until a reply of `length` bytes
    // stands settled among the bus packets around it, until the bytes can
    // hold no such reply, or until the read time-out has passed since the
    // call. With busWaitsOut, a one-byte answer on a port where the bus is
    // heard is settled only by a whole packet after it or the end of the
    // read's time.
    Reading ReadReply(size_t length, bool busWaitsOut = false);
    // After bytes have been read: waits until quietMs after the last of
    // them, or until more comes. More that has already come is kept for
    // the next read.
    Quiet StaysQuiet(int quietMs);
    // Appends what has come to bytes, waiting at most waitMs when nothing
    // has. False when the device has failed or is gone.
    bool Take(std::vector<uint8_t>& bytes, int waitMs);

    // A bus monitor that hands the port to an exchange gets back the bus
    // traffic the exchange read through: with keep on, the bytes dropped
    // while the line is brought to rest and the bus packets around a reply
    // are kept, in the order they came, until TakeReadThrough takes them
    // with what came after the exchange's last read. Turning it off drops
    // what is kept. The bytes of a reply, and those that may be part of
    // one, are never kept.
    void KeepReadThrough(bool keep);
    std::vector<uint8_t> TakeReadThrough();
    // True once bytes that were no reply have come since the line began:
    // dropped while the line was brought to rest, or read through around a
    // reply. The device passes the bus here, so a one-byte answer may be a
    // bus packet's first byte.
    bool BusHeard() const { return busHeard_; }

  private:
    using Clock = std::chrono::steady_clock;

    void Keep(const uint8_t* data, size_t size);
    void Drop(bus::BusFramer* framer, bool keep);
    bool DropUntilQuiet(std::chrono::milliseconds quiet, Clock::time_point until,
                        Clock::time_point limit, bus::BusFramer* framer, bool keep);
    bool WaitForInput(Clock::time_point until);

    HANDLE port_ = INVALID_HANDLE_VALUE;
    uint64_t device_ = 0;                     // the device, for a late reply
    std::chrono::milliseconds readTimeout_{}; // the port's read time-out
    // After a read that ended short, the rest of that reply may still come:
    // until then BringToRest waits for the line to fall quiet.
    Clock::time_point lateReplyUntil_{};
    // When the port last took input in; the quiet time counts from here.
    Clock::time_point lastByte_{};
    // Taken in from the port while waiting, not yet read.
    std::vector<uint8_t> pending_;
    bool keepReadThrough_ = false;
    std::vector<uint8_t> readThrough_;
    bool busHeard_ = false;
};

// Opens the port that the port box or the command line names, with the
// fixed line settings, and begins the line on it. NotOpened, with the
// system's reason, when it cannot be opened; handle is then
// INVALID_HANDLE_VALUE.
LinkFailure OpenDeviceLine(const QString& portName, HANDLE& handle, DeviceLine& line);
