#pragma once
// Finding a reply among the bus packets that the device passes to the
// serial port around it. A device that passes the vehicle's bus sends whole
// bus packets before and after its reply (SRC LEN DST DATA CK, each with
// its own length and XOR checksum); the reply itself has no framing. The
// bytes that came after a request are read as: bus traffic (whole packets,
// with the bus's own noise between them), the reply, then a whole packet or
// nothing more.
//
// Why no reply the device did not send can pass this and the proof of
// DeviceProtocol.h. A reading that is not the device's reply, byte for byte
// where it stands, either lies wholly in the bus traffic, or has some of
// the reply's bytes outside it or foreign bytes inside it (a packet inside
// the reply).
// - Bus traffic is mostly whole packets, which a configuration is not: a
//   reading that is half packets or more is never a reply. So the bus,
//   however often it repeats itself, never gives two readings that agree.
// - A reading begins only at the first byte, after a packet or at a
//   packet right after another (noise then a packet that frames by chance
//   inside a reply begins none), and ends
//   before a whole packet or a quiet line. The reply's bytes outside it
//   stand right before or right after it: after it they must frame as a
//   packet by chance, their length and their own XOR checksum agreeing (at
//   most 1 in 256), or be quiet, which they are not in the same burst
//   (but a busy machine may stall the burst, and a packet the device passes
//   inside its reply may stand right there); before it they must end a
//   packet, by the same chance.
// - A reading that begins with a packet may be that packet in front of the
//   reply, cut short where a stall of the line or another packet (one the
//   device passes inside its reply) holds back the reply's tail. While the
//   bytes after the packet, but for the packets right after the reading,
//   are fewer than a reply, neither a quiet line nor a packet after it
//   settles it: it stands only when the read's time is over. Once they are
//   as many, the reply may stand after the packet with a packet inside it,
//   and the reading is passed over.
// - A reading passed over so may itself be the reply, its first bytes
//   framing as a packet by chance (1 in 256 for the checksum) and the bus
//   packets after it standing where the reading after its packet ends. Two
//   readings after it that agree then prove nothing, as the bus may repeat
//   around the same reply.
// - On top of that the reading must carry the checksum of a write (1 in
//   256) and not begin like a packet (which may be one in front of the
//   reply, its tail then cut off by such a stall or packet), or be the same
//   as the reading before it, misframed the same way, where no reading
//   passed over in front of it may be the reply.
// A one-byte answer (the version, a write's status) is the byte after the
// packets in front of it. The version has no checksum, so where the bus is
// heard a quiet line after it does not settle it (it may be a packet's
// first byte and the line stalled): a whole packet after it does, or the
// end of the read's time.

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
    // for bytes); with Misframed, the last place where it could have begun.
    size_t offset = 0;
    // Some reading has all its bytes and is no bus traffic: the device's
    // answer has come, whether it stands settled or not.
    bool answered = false;
    // More because the reply has come and the packet after it is under way.
    bool packetAfter = false;
    // The reading begins with a whole packet, and the bytes after that
    // packet (but for the packets right after the reading) are fewer than a
    // reply: the packet may be bus traffic in front of a reply whose tail a
    // stall of the line or another packet holds back. Neither a quiet line
    // nor a packet after it settles it; only the end of the read's time does.
    bool replyMayFollow = false;
    // A reading in front of this one, which begins with a whole packet,
    // stood between packets too and was passed over, as the bytes after its
    // packet hold a reply. The reply may be that reading, its first bytes
    // framing as a packet by chance and the bus packets after it taken for
    // this reading's end: a bus that repeats itself then gives the same
    // misframed reading again, so only a write's checksum proves it.
    bool rivalBefore = false;
    // The first byte that begins no packet right after the first byte or a
    // whole packet: the first byte the device can have sent. `size` when
    // there is none.
    size_t stray = 0;
};

// Reads data[0..size), the bytes that came since a request, for a reply of
// `length` bytes. The reply may begin at the first byte, at a whole packet
// or right after one (noise of the bus between packets is passed over):
// each such place is a reading, and the earliest reading that bytes still
// to come could settle, or that is settled, decides. With lineQuiet (the line stayed quiet after
// these bytes) no more bytes are to come: a reading that needs more is
// passed over, and Open means settled.
ReplyScan ScanReply(const uint8_t* data, size_t size, size_t length, bool lineQuiet = false);
