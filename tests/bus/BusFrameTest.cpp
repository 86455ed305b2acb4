// Reading one packet at the start of a buffer, chains of packets, and
// making packets.
#include "BusFrame.h"

#include "BusTestPackets.h"

#include <gtest/gtest.h>

using namespace bus;
using namespace bustest;

TEST(BusFrame, ReadsOnePacketAtTheStart) {
    struct Case {
        const char* what;
        Bytes bytes;
        Frame frame;
        size_t length;
    };
    const Case cases[] = {
        {"a whole packet", kVolumeUp, Frame::Whole, 6},
        {"the shortest packet", kPhoneAsk, Frame::Whole, 5},
        {"a packet with more after it", Join({kPhoneAsk, {0x00}}), Frame::Whole, 5},
        {"nothing", {}, Frame::Incomplete, 0},
        {"only SRC", {0x50}, Frame::Incomplete, 0},
        {"a packet's first five bytes", Bytes(kVolumeUp.begin(), kVolumeUp.end() - 1),
         Frame::Incomplete, 0},
        {"LEN 2 is too short", {0x50, 0x02, 0x68, 0x3A}, Frame::Not, 0},
        {"LEN 0", {0x00, 0x00, 0x00, 0x00, 0x00}, Frame::Not, 0},
        {"LEN above 0x40 is a misreading", {0x50, 0x41, 0x68}, Frame::Not, 0},
        {"a wrong checksum", {0x50, 0x04, 0x68, 0x32, 0x11, 0x1E}, Frame::Not, 0},
    };
    for (const Case& c : cases) {
        size_t length = 0;
        EXPECT_EQ(FrameAt(c.bytes.data(), c.bytes.size(), &length), c.frame) << c.what;
        if (c.frame == Frame::Whole) {
            EXPECT_EQ(length, c.length) << c.what;
        }
    }
}

TEST(BusFrame, TheLongestLengthFrames) {
    const Bytes longest = MakePacket(0x68, 0x3B, Bytes(kMaxLength - 2, 0x41));
    ASSERT_EQ(longest.size(), kMaxPacketSize);
    size_t length = 0;
    EXPECT_EQ(FrameAt(longest.data(), longest.size(), &length), Frame::Whole);
    EXPECT_EQ(length, kMaxPacketSize);
    EXPECT_TRUE(MakePacket(0x68, 0x3B, Bytes(kMaxLength - 1, 0x41)).empty())
        << "one data byte more than a packet may hold";
}

TEST(BusFrame, MakesThePacketsOfTheBus) {
    // The steering wheel's own packets, made from their addresses and data.
    EXPECT_EQ(MakePacket(0x50, 0x68, {0x32, 0x11}), kVolumeUp);
    EXPECT_EQ(MakePacket(0x50, 0xC8, {0x01}), kPhoneAsk);
    EXPECT_EQ(MakePacket(0x50, 0x68, {0x3B, 0x21}), (Bytes{0x50, 0x04, 0x68, 0x3B, 0x21, 0x26}));
    EXPECT_EQ(MakePacket(0x50, 0xC8, {0x3B, 0x40}), (Bytes{0x50, 0x04, 0xC8, 0x3B, 0x40, 0xE7}));
    EXPECT_TRUE(MakePacket(0x68, 0x18, {}).empty()) << "no message type: no packet";
}

TEST(BusFrame, ChainsPacketsFromTheFirstByte) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<size_t> starts;
        size_t end;
        Frame rest;
    };
    const Case cases[] = {
        {"nothing", {}, {}, 0, Frame::Whole},
        {"two packets", Join({kVolumeUp, kPhoneAsk}), {0, 6}, 11, Frame::Whole},
        {"two packets and part of a third",
         Join({kVolumeUp, kPhoneAsk, {0x50, 0x04}}),
         {0, 6},
         11,
         Frame::Incomplete},
        {"a packet, then bytes that frame as none",
         Join({kVolumeUp, {0x01, 0x00, 0x00}}),
         {0},
         6,
         Frame::Not},
        {"no packet at the first byte", Join({{0x00}, kVolumeUp}), {}, 0, Frame::Not},
    };
    for (const Case& c : cases) {
        const Chain chain = ChainAt(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(chain.starts, c.starts) << c.what;
        EXPECT_EQ(chain.end, c.end) << c.what;
        EXPECT_EQ(chain.rest, c.rest) << c.what;
    }
}
