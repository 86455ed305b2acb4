#pragma once
// Splits the bytes of the bus, as they come in chunks of any size, into
// packets and runs of noise. The result does not depend on how the bytes
// were chunked, and the framer holds back at most one packet's worth of
// bytes and one run of noise of bounded length.

#include "BusFrame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bus {

struct BusItem {
    enum Kind { Packet, Noise } kind = Packet;
    std::vector<uint8_t> bytes;
};

class BusFramer {
  public:
    // A run of noise is given out once it is this long, so that a line that
    // never frames costs bounded memory.
    static constexpr size_t kMaxNoiseRun = 256;

    // Takes the next bytes and appends every packet and run of noise that
    // they complete to *out.
    void Feed(const uint8_t* data, size_t size, std::vector<BusItem>* out);
    // At the end of the input: what is held back is read as far as it goes,
    // and the rest is noise.
    void Finish(std::vector<BusItem>* out);
    // True when the last byte taken ended a whole packet: the bus is between
    // packets.
    bool BetweenPackets() const { return betweenPackets_; }
    // Bytes taken but not yet given out.
    size_t Pending() const { return pending_.size() + noise_.size(); }

  private:
    void Settle(bool atEnd, std::vector<BusItem>* out);
    void FlushNoise(std::vector<BusItem>* out);

    std::vector<uint8_t> pending_; // not yet framed: at most one packet's worth
    size_t start_ = 0;             // where framing goes on in pending_
    std::vector<uint8_t> noise_;   // passed over, not yet given out
    bool betweenPackets_ = false;
};

} // namespace bus
