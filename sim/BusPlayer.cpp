#include "BusPlayer.h"

void BusPlayer::Load(const std::vector<uint8_t>& capture) {
    items_.clear();
    bus::BusFramer framer;
    framer.Feed(capture.data(), capture.size(), &items_);
    framer.Finish(&items_);
    hasPacket_ = false;
    for (const bus::BusItem& item : items_)
        hasPacket_ = hasPacket_ || item.kind == bus::BusItem::Packet;
    item_ = 0;
    offset_ = 0;
}

uint8_t BusPlayer::TakeByte(bool* endsItem) {
    const std::vector<uint8_t>& bytes = items_[item_].bytes;
    const uint8_t byte = bytes[offset_++];
    *endsItem = offset_ == bytes.size();
    if (*endsItem) {
        offset_ = 0;
        item_ = (item_ + 1) % items_.size();
    }
    return byte;
}

std::vector<uint8_t> BusPlayer::TakePacket() {
    std::vector<uint8_t> bytes;
    if (items_.empty())
        return bytes;
    // A capture of noise alone has no packet to end on: one item then.
    for (;;) {
        const bus::BusItem& item = items_[item_];
        bytes.insert(bytes.end(), item.bytes.begin() + static_cast<long>(offset_),
                     item.bytes.end());
        offset_ = 0;
        item_ = (item_ + 1) % items_.size();
        if (item.kind == bus::BusItem::Packet || !hasPacket_)
            return bytes;
    }
}

std::chrono::microseconds BusPlayer::DrawGap(std::mt19937& random, int minMs, int maxMs) {
    const long long low = minMs > 0 ? minMs * 1000LL : 0;
    const long long high = maxMs * 1000LL;
    if (high <= low)
        return std::chrono::microseconds(low);
    return std::chrono::microseconds(std::uniform_int_distribution<long long>(low, high)(random));
}
