#pragma once
// Watching the vehicle bus that the device passes to its serial port, and
// putting packets on it: what the tool's monitor and send and the window's
// monitor do with the port, once for all. The port is opened with the fixed
// line settings and the device is not asked anything: watching the bus
// never changes the device's configuration.

#include "BusFramer.h"
#include "DeviceLine.h"
#include "LinkFault.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

// A packet or a run of noise, and when its last byte came (seconds since the
// monitor started).
struct TimedItem {
    double seconds = 0;
    bus::BusItem item;
};

class BusMonitor {
  public:
    explicit BusMonitor(HANDLE port);

    // Input is gathered this long before it is taken, by Poll and by a
    // window that is told of input (OnInputArrived): the device passes each
    // byte as it comes off the bus, and a wake-up or a table update for
    // every one of them would cost more than all the rest of the monitor's
    // work. A packet is shown at most this much later than its last byte.
    static constexpr int kBatchMs = 20;
    // Waits at most waitMs for bytes; appends what arrived to raw (when
    // given) and the packets and noise it completes to items. False when
    // the device has failed or is gone. On a busy bus the bytes are taken
    // in batches, kBatchMs apart.
    bool Poll(int waitMs, std::vector<TimedItem>& items, std::vector<uint8_t>* raw = nullptr);
    // Takes what has arrived, without waiting (for a caller that is told of
    // input by the port, OnInputArrived). False when the device has failed
    // or is gone.
    bool Take(std::vector<TimedItem>& items, std::vector<uint8_t>* raw = nullptr);
    // Frames bytes that came from the port by another way (what an exchange
    // read through), as if they had just been taken.
    void Feed(const std::vector<uint8_t>& bytes, std::vector<TimedItem>& items,
              std::vector<uint8_t>* raw = nullptr);
    // At the end: what is held back, read as far as it goes.
    void Finish(std::vector<TimedItem>& items);
    // Puts a packet on the bus while watching it: written as it is, with
    // nothing read and dropped first, so that the monitor misses nothing
    // (the device takes it whole whatever its side of the line is doing).
    // DeviceGone or WriteStalled when it did not all leave.
    LinkFault Put(const std::vector<uint8_t>& packet);
    // Seconds since the monitor started.
    double Seconds() const;
    // Seconds since the last byte arrived (since the start, before any).
    double QuietSeconds() const;

  private:
    HANDLE port_;
    bus::BusFramer framer_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastByte_;
    std::chrono::steady_clock::time_point lastBatch_; // when bytes were last taken
    long long taken_ = 0;                             // bytes framed so far
    long long given_ = 0;                             // bytes of the items given out so far
    double lastItem_ = 0;                             // the time of the latest item
};

// Puts one packet on the bus: brings the line to rest (quiet, or between two
// packets) and sends it. LineBusy when the line did not come to rest,
// DeviceGone or WriteStalled when the packet did not all leave.
LinkFault SendBusPacket(DeviceLine& line, const std::vector<uint8_t>& packet);
