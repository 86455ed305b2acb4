/*
 * Tells whether bytes form a packet, builds packets, and cuts a buffer into packets by running the
 * same test again at each packet's end.
 */
#include "BusFrame.h"

#include "Checksum.h"

namespace bus {

Frame FrameAt(const uint8_t* data, size_t size, size_t* length) {
    if (size < 2)
        return Frame::Incomplete;
    const int len = data[1];
    // Judged before the size, so an impossible length is refused at once instead of being waited
    // on as incomplete.
    if (len < kMinLength || len > kMaxLength)
        return Frame::Not;
    // LEN leaves out SRC and itself, hence the 2: LEN 4 makes 6 bytes, with CK at index 5.
    const size_t total = static_cast<size_t>(len) + 2;
    if (size < total)
        return Frame::Incomplete;
    if (XorChecksum(data, static_cast<int32_t>(total - 1)) != data[total - 1])
        return Frame::Not;
    if (length)
        *length = total;
    return Frame::Whole;
}

std::vector<uint8_t> MakePacket(uint8_t src, uint8_t dst, const std::vector<uint8_t>& data) {
    // LEN counts DST, the data and CK.
    if (data.empty() || data.size() + 2 > static_cast<size_t>(kMaxLength))
        return {};
    std::vector<uint8_t> packet;
    packet.reserve(data.size() + 4);
    packet.push_back(src);
    packet.push_back(static_cast<uint8_t>(data.size() + 2));
    packet.push_back(dst);
    packet.insert(packet.end(), data.begin(), data.end());
    packet.push_back(XorChecksum(packet.data(), static_cast<int32_t>(packet.size())));
    return packet;
}

Chain ChainAt(const uint8_t* data, size_t size) {
    Chain chain;
    while (chain.end < size) {
        size_t length = 0;
        // A broken or unfinished frame ends the walk; no later byte is tried as SRC here.
        chain.rest = FrameAt(data + chain.end, size - chain.end, &length);
        if (chain.rest != Frame::Whole)
            return chain;
        chain.starts.push_back(chain.end);
        chain.end += length;
    }
    chain.rest = Frame::Whole;
    return chain;
}

} // namespace bus
