#pragma once
// Finding a reply among the bus packets that the device passes to the
// serial port around it. A device that passes the vehicle's bus sends whole
// bus packets before and after its reply (SRC LEN DST DATA CK, each with
// its own length and XOR checksum); the reply itself has no framing. The
// bytes that came after a request are read as: whole packets, the reply,
// then whole packets or nothing more.
//
// Why no reply the device did not send can pass this and the proof of
// DeviceProtocol.h: a reading that is not the device's reply, byte for byte
// where it stands, has some of the reply's bytes outside it, or bytes
// inside it that are not the reply's (a packet inside the reply). Those
// bytes of the reply stand right before or right after the reading, where
// only whole packets are allowed: they pass only by framing as packets by
// chance, their length and their own XOR checksum agreeing (1 in 256 at
// best for each packet). A reading followed by nothing must then see a
// quiet line, and the reply's pushed-out bytes come right after it in the
// same burst. On top of that the reading must carry the checksum of a
// write (1 in 256), or be the same as the reading before it, misframed the
// same way. A reading that is wholly packets is bus traffic, never a reply.

#include <cstddef>
#include <cstdint>

enum class ReplyEnd {
    More,      // not settled yet: wait for more bytes
    Open,      // the reply ends where the bytes end: settled if the line stays quiet
    Closed,    // the reply is followed by whole packets: settled
    Misframed, // no reading of the bytes gives a reply between whole packets
};

struct ReplyScan {
    ReplyEnd state = ReplyEnd::More;
    // Where the reply begins (Open, Closed, and More while a reading waits
    // for bytes); otherwise where the leading whole packets end.
    size_t offset = 0;
    // The first byte after the leading whole packets, when it begins no
    // packet: the first byte the device can have sent. `size` when there is
    // none (nothing after the packets, or the start of one more).
    size_t stray = 0;
};

// Reads data[0..size), the bytes that came since a request, for a reply of
// `length` bytes. Every place where the leading whole packets could end is
// a reading; the earliest reading that bytes still to come could settle,
// or that is settled, decides. With lineQuiet (the line stayed quiet after
// these bytes) no more bytes are to come: a reading that needs more is
// passed over, and Open means settled.
ReplyScan ScanReply(const uint8_t* data, size_t size, size_t length, bool lineQuiet = false);
