#pragma once
// The framing of the vehicle bus that the device passes to its serial port:
// a packet is SRC LEN DST DATA... CK, where LEN counts the bytes after
// itself (CK included) and CK is the XOR of every byte before it. There is
// no start marker: a reader finds its place by trying each next byte as SRC
// until the length and the checksum agree, and the bytes passed over are
// noise.
//
// Pure functions over bytes; no ports, no widgets.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bus {

// LEN 3 is the shortest packet (SRC 03 DST CMD CK). Longer packets than
// about 40 bytes are not seen on the bus: a LEN above 0x40 is taken as a
// misreading, which also bounds what a reader must hold back.
inline constexpr int kMinLength = 3;
inline constexpr int kMaxLength = 0x40;
inline constexpr size_t kMinPacketSize = kMinLength + 2;
inline constexpr size_t kMaxPacketSize = kMaxLength + 2;

// The bus runs at 9600 baud, 8 data bits, even parity and one stop bit:
// eleven bit times a byte (1,145.83 microseconds).
inline constexpr int kBaud = 9600;
inline constexpr int kBitsPerByte = 11;
inline constexpr long long kByteNanos = 1000000000LL * kBitsPerByte / kBaud;

// The time that a number of bytes takes on the bus, in seconds. Counted in
// bits and divided once, so that the times of a long capture do not drift
// as a sum of rounded byte times would.
inline double BusSeconds(long long bytes) {
    return static_cast<double>(bytes * kBitsPerByte) / kBaud;
}

// What the bytes at the start of a buffer are, read as a packet.
enum class Frame {
    Whole,      // a whole packet with a good checksum
    Incomplete, // could still become one: its length is plausible, bytes are missing
    Not         // cannot be a packet: an impossible length or a wrong checksum
};

// Bytes that lie inside a buffer which outlives them.
struct ByteRun {
    const uint8_t* bytes;
    size_t size;
};

// The data of a whole packet: the bytes between DST and CK, the message type
// first.
inline ByteRun PacketData(const std::vector<uint8_t>& packet) {
    return {packet.data() + 3, packet.size() - 4};
}

// Reads data[0..size) as the start of a packet; on Whole, *length holds the
// packet's size in bytes (LEN + 2).
Frame FrameAt(const uint8_t* data, size_t size, size_t* length = nullptr);

// A packet made from SRC, DST and the data bytes (the message type first),
// with LEN and CK computed. Empty when there is no data byte, or more than
// kMaxLength allows.
std::vector<uint8_t> MakePacket(uint8_t src, uint8_t dst, const std::vector<uint8_t>& data);

// How the start of a buffer splits into whole packets, one after another
// from its first byte.
struct Chain {
    std::vector<size_t> starts; // where each whole packet begins (the first at 0)
    size_t end = 0;             // where the whole packets end
    Frame rest = Frame::Whole;  // what follows them: Whole when nothing follows
};
Chain ChainAt(const uint8_t* data, size_t size);

} // namespace bus
