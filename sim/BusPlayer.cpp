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
    inserted_.clear();
    playingInserted_ = false;
}

void BusPlayer::Insert(const std::vector<uint8_t>& packet) {
    if (!packet.empty())
        inserted_.push_back(packet);
}

void BusPlayer::DropInserted() {
    // The one under way is finished all the same: nothing cuts a packet.
    const bool keepFront = playingInserted_ && offset_ > 0;
    while (inserted_.size() > (keepFront ? 1u : 0u))
        inserted_.pop_back();
}

const std::vector<uint8_t>& BusPlayer::Current() const {
    return playingInserted_ ? inserted_.front() : items_[item_].bytes;
}

void BusPlayer::Next() {
    offset_ = 0;
    if (playingInserted_) {
        inserted_.pop_front();
        playingInserted_ = false;
    } else {
        item_ = (item_ + 1) % items_.size();
    }
}

uint8_t BusPlayer::TakeByte(bool* endsItem) {
    // Between items an inserted packet goes first.
    if (offset_ == 0)
        playingInserted_ = !inserted_.empty();
    const std::vector<uint8_t>& bytes = Current();
    const uint8_t byte = bytes[offset_++];
    *endsItem = offset_ == bytes.size();
    if (*endsItem)
        Next();
    return byte;
}

std::vector<uint8_t> BusPlayer::TakePacket() {
    std::vector<uint8_t> bytes;
    if (items_.empty())
        return bytes;
    // A capture of noise alone has no packet to end on: one item then.
    for (;;) {
        if (offset_ == 0)
            playingInserted_ = !inserted_.empty();
        const std::vector<uint8_t>& item = Current();
        const bool packet = playingInserted_ || items_[item_].kind == bus::BusItem::Packet;
        bytes.insert(bytes.end(), item.begin() + static_cast<long>(offset_), item.end());
        Next();
        if (packet || !hasPacket_)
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

bool BusPlayer::PieceOfTheLoop(const std::vector<uint8_t>& bytes,
                               const std::vector<uint8_t>& capture) {
    for (size_t phase = 0; phase < capture.size(); ++phase) {
        size_t i = 0;
        while (i < bytes.size() && bytes[i] == capture[(phase + i) % capture.size()])
            ++i;
        if (i == bytes.size())
            return true;
    }
    return false;
}
