#include "ReplyScan.h"

#include "BusFrame.h"

namespace {

// What follows a reading that has all its bytes.
ReplyEnd AfterReading(const uint8_t* data, size_t size, size_t at, size_t length, bool lineQuiet) {
    // A reading that is nothing but whole packets is the bus, not a reply.
    const bus::Chain inside = bus::ChainAt(data + at, length);
    if (inside.rest == bus::Frame::Whole && inside.end == length)
        return ReplyEnd::Misframed;
    const size_t end = at + length;
    if (end == size)
        return ReplyEnd::Open;
    const bus::Chain after = bus::ChainAt(data + end, size - end);
    switch (after.rest) {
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
    if (length == 0)
        return scan;
    const bus::Chain leading = bus::ChainAt(data, size);
    scan.offset = leading.end;
    scan.stray = leading.rest == bus::Frame::Not ? leading.end : size;
    // Each packet start may instead be where the reply begins (a reply may
    // begin with bytes that frame as a packet), and so may the end of the
    // packets.
    auto reading = [&](size_t at) {
        if (size - at < length)
            return lineQuiet ? ReplyEnd::Misframed : ReplyEnd::More;
        return AfterReading(data, size, at, length, lineQuiet);
    };
    for (size_t at : leading.starts) {
        const ReplyEnd end = reading(at);
        if (end != ReplyEnd::Misframed) {
            scan.state = end;
            scan.offset = at;
            return scan;
        }
    }
    const ReplyEnd end = reading(leading.end);
    scan.state = end;
    return scan;
}
