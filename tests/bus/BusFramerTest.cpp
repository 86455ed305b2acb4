// The framer over a stream: the same packets and noise whatever the
// chunking, its place found again after noise or a lost byte, and bounded
// memory.
#include "BusFramer.h"

#include "BusTestPackets.h"
#include "HexText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace bus;
using namespace bustest;

namespace {

// Items as text: "P 50 04 68 32 11 1F | N 00".
std::string Text(const std::vector<BusItem>& items) {
    std::string text;
    for (const BusItem& item : items) {
        if (!text.empty())
            text += " | ";
        text += item.kind == BusItem::Packet ? "P" : "N";
        if (!item.bytes.empty())
            text += " " + Hex(item.bytes.data(), item.bytes.size());
    }
    return text;
}

// Frames the bytes fed in the given chunk sizes (the rest in one go).
std::vector<BusItem> FrameInChunks(const Bytes& bytes, const std::vector<size_t>& chunks) {
    BusFramer framer;
    std::vector<BusItem> items;
    size_t at = 0;
    for (size_t chunk : chunks) {
        chunk = std::min(chunk, bytes.size() - at);
        framer.Feed(bytes.data() + at, chunk, &items);
        at += chunk;
    }
    framer.Feed(bytes.data() + at, bytes.size() - at, &items);
    framer.Finish(&items);
    return items;
}

struct Case {
    const char* what;
    Bytes bytes;
    std::string items;
};

const Case kCases[] = {
    {"whole packets back to back", Join({kVolumeUp, kPhoneAsk, kForwardPress}),
     "P 50 04 68 32 11 1F | P 50 03 C8 01 9A | P 50 04 68 3B 01 06"},
    {"noise before and between", Join({{0x00, 0x00}, kVolumeUp, {0xFF}, kPhoneAsk}),
     "N 00 00 | P 50 04 68 32 11 1F | N FF | P 50 03 C8 01 9A"},
    {"a lost byte: the packet is noise, the next one is found",
     Join({{0x50, 0x04, 0x68, 0x11, 0x1F}, kPhoneAsk}), "N 50 04 68 11 1F | P 50 03 C8 01 9A"},
    {"a wrong checksum", Join({{0x50, 0x04, 0x68, 0x32, 0x11, 0x1E}, kVolumeUp}),
     "N 50 04 68 32 11 1E | P 50 04 68 32 11 1F"},
    {"a too short length", Join({{0x50, 0x02, 0x68}, kVolumeUp}),
     "N 50 02 68 | P 50 04 68 32 11 1F"},
    // 0x7F as LEN would hold back 129 bytes; it is passed over at once.
    {"an absurd length", Join({{0x50, 0x7F}, kVolumeUp}), "N 50 7F | P 50 04 68 32 11 1F"},
    // C8 03 50 9B 00 frames by chance inside what is otherwise noise: a
    // framer cannot tell it from a packet, and says so.
    {"a chance match inside noise", Join({{0x01, 0xC8, 0x03, 0x50, 0x9B, 0x00, 0x02}, kVolumeUp}),
     "N 01 | P C8 03 50 9B 00 | N 02 | P 50 04 68 32 11 1F"},
    {"a packet cut off at the end", Join({kVolumeUp, {0x50, 0x04, 0x68}}),
     "P 50 04 68 32 11 1F | N 50 04 68"},
    // A first byte whose plausible length runs past the packets behind it:
    // they are found once that length turns out wrong.
    {"a false start over whole packets", Join({{0x00, 0x0C}, kVolumeUp, kPhoneAsk}),
     "N 00 0C | P 50 04 68 32 11 1F | P 50 03 C8 01 9A"},
};

} // namespace

TEST(BusFramer, GivesPacketsAndNoiseWhateverTheChunking) {
    std::mt19937 random(7);
    for (const Case& c : kCases) {
        EXPECT_EQ(Text(FrameInChunks(c.bytes, {})), c.items) << c.what << ", in one go";
        EXPECT_EQ(Text(FrameInChunks(c.bytes, std::vector<size_t>(c.bytes.size(), 1))), c.items)
            << c.what << ", byte by byte";
        for (int round = 0; round < 20; ++round) {
            std::vector<size_t> chunks;
            for (size_t at = 0; at < c.bytes.size();) {
                chunks.push_back(std::uniform_int_distribution<size_t>(0, 7)(random));
                at += chunks.back();
            }
            EXPECT_EQ(Text(FrameInChunks(c.bytes, chunks)), c.items)
                << c.what << ", in random chunks, round " << round;
        }
    }
}

TEST(BusFramer, GivesAPacketAsSoonAsItsLastByteCame) {
    BusFramer framer;
    std::vector<BusItem> items;
    framer.Feed(kVolumeUp.data(), kVolumeUp.size() - 1, &items);
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(framer.BetweenPackets());
    framer.Feed(&kVolumeUp.back(), 1, &items);
    EXPECT_EQ(Text(items), "P 50 04 68 32 11 1F");
    EXPECT_TRUE(framer.BetweenPackets());
    // One byte of the next packet: inside it again.
    framer.Feed(kPhoneAsk.data(), 1, &items);
    EXPECT_FALSE(framer.BetweenPackets());
    // A packet and the start of the next in one chunk: inside the next.
    const Bytes more = Join({Bytes(kPhoneAsk.begin() + 1, kPhoneAsk.end()), {0x50}});
    framer.Feed(more.data(), more.size(), &items);
    EXPECT_EQ(items.size(), 2u);
    EXPECT_FALSE(framer.BetweenPackets());
}

TEST(BusFramer, NoiseWithoutEndCostsBoundedMemory) {
    BusFramer framer;
    std::vector<BusItem> items;
    // Bytes that never frame (every LEN is 0), a megabyte of them.
    const Bytes zeros(4096, 0x00);
    size_t noise = 0;
    for (int i = 0; i < 256; ++i) {
        framer.Feed(zeros.data(), zeros.size(), &items);
        EXPECT_LE(framer.Pending(), BusFramer::kMaxNoiseRun + kMaxPacketSize);
        for (const BusItem& item : items) {
            EXPECT_EQ(item.kind, BusItem::Noise);
            EXPECT_LE(item.bytes.size(), BusFramer::kMaxNoiseRun);
            noise += item.bytes.size();
        }
        items.clear();
    }
    framer.Finish(&items);
    for (const BusItem& item : items)
        noise += item.bytes.size();
    EXPECT_EQ(noise, 256u * zeros.size()) << "every byte given out once";
}
