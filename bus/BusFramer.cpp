#include "BusFramer.h"

namespace bus {

void BusFramer::Feed(const uint8_t* data, size_t size, std::vector<BusItem>* out) {
    if (size == 0)
        return;
    betweenPackets_ = false;
    // Taken in slices no longer than a packet, so that what is held back
    // never grows past a packet and the noise run limit is kept.
    while (size > 0) {
        const size_t slice = size < kMaxPacketSize ? size : kMaxPacketSize;
        pending_.insert(pending_.end(), data, data + slice);
        data += slice;
        size -= slice;
        Settle(false, out);
    }
}

void BusFramer::Finish(std::vector<BusItem>* out) {
    Settle(true, out);
    FlushNoise(out);
}

void BusFramer::Settle(bool atEnd, std::vector<BusItem>* out) {
    while (start_ < pending_.size()) {
        size_t length = 0;
        const Frame frame = FrameAt(pending_.data() + start_, pending_.size() - start_, &length);
        if (frame == Frame::Incomplete && !atEnd)
            break;
        if (frame == Frame::Whole) {
            FlushNoise(out);
            out->push_back(
                BusItem{BusItem::Packet, std::vector<uint8_t>(pending_.begin() + start_,
                                                              pending_.begin() + start_ + length)});
            start_ += length;
            betweenPackets_ = start_ == pending_.size();
            continue;
        }
        // This byte starts no packet: it is noise, and the next one is tried.
        noise_.push_back(pending_[start_++]);
        betweenPackets_ = false;
        if (noise_.size() >= kMaxNoiseRun)
            FlushNoise(out);
    }
    // Bytes held back after the last packet: the bus is inside the next one.
    if (start_ < pending_.size())
        betweenPackets_ = false;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(start_));
    start_ = 0;
}

void BusFramer::FlushNoise(std::vector<BusItem>* out) {
    if (noise_.empty())
        return;
    out->push_back(BusItem{BusItem::Noise, std::move(noise_)});
    noise_.clear();
}

} // namespace bus
