#include "ReplyScan.h"

#include "BusFrame.h"

#include <algorithm>
#include <vector>

namespace {

// How many of the bytes are whole packets, as a reader of the bus finds
// them (trying each next byte where none begins).
size_t PacketBytes(const uint8_t* data, size_t size) {
    size_t inPackets = 0;
    for (size_t at = 0; at < size;) {
        size_t length = 0;
        if (bus::FrameAt(data + at, size - at, &length) == bus::Frame::Whole) {
            inPackets += length;
            at += length;
        } else {
            ++at;
        }
    }
    return inPackets;
}

// What follows a reading that has all its bytes.
ReplyEnd AfterReading(const uint8_t* data, size_t size, size_t at, size_t length, bool lineQuiet) {
    // A reading that is mostly whole packets is the bus, not a reply: a
    // configuration frames as a packet only here and there, by chance.
    if (length > 1 && 2 * PacketBytes(data + at, length) >= length)
        return ReplyEnd::Misframed;
    const size_t end = at + length;
    if (end == size)
        return ReplyEnd::Open;
    // A whole packet right after it; what follows that packet is the bus's
    // own affair (it may hold noise).
    switch (bus::FrameAt(data + end, size - end)) {
    case bus::Frame::Whole:
        return ReplyEnd::Closed;
    case bus::Frame::Incomplete:
        return lineQuiet ? ReplyEnd::Misframed : ReplyEnd::More;
    case bus::Frame::Not:
        break;
    }
    return ReplyEnd::Misframed;
}

} // namespace

ReplyScan ScanReply(const uint8_t* data, size_t size, size_t length, bool lineQuiet) {
    ReplyScan scan;
    scan.stray = size;
    if (length == 0)
        return scan;
    // Where the reply may begin: at the first byte, at every whole packet (a
    // reply may begin with bytes that frame as one) and right after it.
    // Bytes between packets that frame as none are the bus's noise (a byte
    // lost on the bus) and are passed over, as a reader of the bus does.
    std::vector<size_t> readings;
    auto add = [&](size_t at) {
        if (readings.empty() || readings.back() != at)
            readings.push_back(at);
    };
    bool underWay = false; // a packet is still coming at the end
    bool boundary = true;  // at the first byte or right after a packet
    size_t at = 0;
    while (at < size) {
        size_t packet = 0;
        bus::Frame frame = bus::FrameAt(data + at, size - at, &packet);
        if (frame == bus::Frame::Incomplete && lineQuiet)
            frame = bus::Frame::Not;
        if (frame == bus::Frame::Whole) {
            // A one-byte answer is the byte after the packets; a longer reply
            // may itself begin with bytes that frame as a packet, right
            // after the bus traffic in front of it (not after noise, where a
            // packet that frames by chance inside a reply would begin).
            if (boundary && (length > 1 || at == 0))
                add(at);
            at += packet;
            add(at);
            boundary = true;
            continue;
        }
        if (boundary)
            add(at);
        if (frame == bus::Frame::Incomplete) {
            underWay = true;
            break;
        }
        if (boundary && scan.stray == size)
            scan.stray = at;
        boundary = false;
        ++at;
    }
    // Right after a packet the reply may still be on its way; after noise
    // it cannot begin (noise is not a packet boundary).
    if (!underWay && boundary)
        add(size);
    bool passedOver = false;
    for (size_t start : readings) {
        scan.answered =
            scan.answered || (size - start >= length &&
                              (length == 1 || 2 * PacketBytes(data + start, length) < length));
        const ReplyEnd end = size - start < length
                                 ? (lineQuiet ? ReplyEnd::Misframed : ReplyEnd::More)
                                 : AfterReading(data, size, start, length, lineQuiet);
        if (end != ReplyEnd::Misframed) {
            // A reading that begins with a whole packet may be that packet
            // in front of the reply, the reply cut short. The bytes after
            // the packet, but for the packets that stand right after the
            // reading, are then the reply's: with as many as a reply holds,
            // the reply may stand there with a packet inside it, and this
            // reading is not it; with fewer, its tail may still come.
            size_t packet = 0;
            if (bus::FrameAt(data + start, size - start, &packet) == bus::Frame::Whole) {
                const size_t readEnd = std::min(size, start + length);
                const size_t after = bus::ChainAt(data + readEnd, size - readEnd).end;
                const size_t tail = size - start - packet - after;
                if (tail >= length) {
                    passedOver = true;
                    continue;
                }
                scan.replyMayFollow = true;
            }
            scan.state = end;
            scan.offset = start;
            scan.rivalBefore = passedOver;
            // Its length byte came and is plausible: a packet, not one stray byte.
            scan.packetAfter = end == ReplyEnd::More && size - start >= length + 2;
            return scan;
        }
    }
    scan.state = underWay ? ReplyEnd::More : ReplyEnd::Misframed;
    scan.offset = readings.empty() ? 0 : readings.back();
    return scan;
}
