// The requests and the judging of replies, without a port.
#include "DeviceProtocol.h"
#include "LinkTestSupport.h"
#include "ReplyScan.h"
#include "TestImages.h"

#include "BusFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using testsupport::StartImage;

// An image with every byte from 4 on set to a pattern.
ConfigImage Patterned() {
    ConfigImage img = StartImage();
    for (int i = 4; i < kImageSize; ++i)
        ImageBytes(img)[i] = static_cast<uint8_t>(i * 7 + 3);
    return img;
}

// Copies all 155 bytes, so that an image can be compared before and after a call.
std::vector<uint8_t> Bytes(const ConfigImage& img) {
    return std::vector<uint8_t>(ImageBytes(img), ImageBytes(img) + kImageSize);
}

TEST(Requests, IdentifyIsHeaderThenZero) {
    ConfigImage img = Patterned();
    const std::vector<uint8_t> before = Bytes(img);
    uint8_t request[kIdentifyRequestLength];
    // The request goes into a buffer of its own; the image only gets the new command.
    PrepareIdentify(img, request);
    const uint8_t expected[] = {0xFF, 0xFF, 0x01, 0x01, 0x00};
    EXPECT_EQ(0, std::memcmp(request, expected, sizeof expected));
    EXPECT_EQ(img.command, CMD_IDENTIFY);
    std::vector<uint8_t> after = Bytes(img);
    // With the old command put back, a single comparison covers all the other bytes.
    after[3] = before[3];
    EXPECT_EQ(after, before) << "identify changes only the command byte";
}

TEST(Requests, ReadSetsCommandAndClearsChecksum) {
    ConfigImage img = Patterned();
    const std::vector<uint8_t> before = Bytes(img);
    PrepareRead(img);
    EXPECT_EQ(img.command, CMD_READ_CONFIG);
    EXPECT_EQ(img.checksum, 0);
    // Bytes 4 to 153: the configuration itself has to go out as it stands.
    for (int i = 4; i < kImageSize - 1; ++i)
        EXPECT_EQ(ImageBytes(img)[i], before[i]) << "byte " << i;
}

TEST(Requests, WriteOfAFreshImageEndsWithChecksum02) {
    ConfigImage img = StartImage();
    PrepareWrite(img);
    std::vector<uint8_t> expected = {0xFF, 0xFF, 0x01, 0x03};
    expected.resize(4 + 150, 0x00);
    expected.push_back(0x02);
    EXPECT_EQ(Bytes(img), expected);
}

TEST(Requests, WriteChecksumIsXorOfBytes0To153) {
    ConfigImage img = Patterned();
    PrepareWrite(img);
    // Computed here independently. Byte 3 already holds the write command at this point, so the
    // checksum covers it.
    uint8_t x = 0;
    for (int i = 0; i < kImageSize - 1; ++i)
        x ^= ImageBytes(img)[i];
    EXPECT_EQ(img.command, CMD_WRITE_CONFIG);
    EXPECT_EQ(img.checksum, x);
}

TEST(IdentifyReply, OneByteFrom1To254IsTheVersion) {
    // Tries all 256 values. The refused ones, 0 and 255, are still reported with their value and
    // length.
    for (int v = 0; v < 256; ++v) {
        const uint8_t reply = static_cast<uint8_t>(v);
        const IdentifyResult r = AcceptIdentifyReply(&reply, 1);
        EXPECT_EQ(r.ok, v >= 1 && v <= 254) << "byte " << v;
        EXPECT_EQ(r.version, v);
        EXPECT_EQ(r.received, 1);
    }
}

TEST(IdentifyReply, AnyOtherLengthFails) {
    const uint8_t reply[] = {0x01, 0x01};
    EXPECT_FALSE(AcceptIdentifyReply(reply, 0).ok);
    EXPECT_EQ(AcceptIdentifyReply(reply, 0).received, 0);
    // Both bytes would be good versions, so it is the length alone that fails.
    EXPECT_FALSE(AcceptIdentifyReply(reply, 2).ok);
    EXPECT_FALSE(AcceptIdentifyReply(reply, -1).ok);
    EXPECT_FALSE(AcceptIdentifyReply(nullptr, 1).ok);
}

TEST(ReadReply, WholeReplyReplacesBytes4To154WhateverItHolds) {
    ConfigImage img = StartImage();
    PrepareRead(img);
    std::vector<uint8_t> reply(kReadReplyLength);
    for (int i = 0; i < kReadReplyLength; ++i)
        reply[i] = static_cast<uint8_t>(0xA0 ^ i);
    reply.back() = 0x5A; // not the XOR of anything: never verified
    ASSERT_TRUE(AcceptReadReply(img, reply.data(), kReadReplyLength));
    EXPECT_EQ(0, std::memcmp(ImageBytes(img) + 4, reply.data(), kReadReplyLength));
    EXPECT_EQ(img.sync, 0xFFFF);
    EXPECT_EQ(img.format, 1);
    EXPECT_EQ(img.command, CMD_READ_CONFIG);
    EXPECT_EQ(img.checksum, 0x5A);
}

TEST(ReadReply, ShortOrOverlongReplyLeavesTheImageUnchanged) {
    // One byte longer than a whole reply, so that the length 152 stays within the buffer.
    const std::vector<uint8_t> reply(kReadReplyLength + 1, 0xEE);
    for (int length : {0, 1, 2, 100, 150, 152, -1}) {
        ConfigImage img = Patterned();
        PrepareRead(img);
        // Taken after PrepareRead, as the request itself clears the checksum. From here on nothing
        // may change.
        const std::vector<uint8_t> before = Bytes(img);
        EXPECT_FALSE(AcceptReadReply(img, reply.data(), length)) << "length " << length;
        EXPECT_EQ(Bytes(img), before) << "length " << length;
        EXPECT_EQ(img.command, CMD_READ_CONFIG);
        EXPECT_EQ(img.checksum, 0);
    }
    ConfigImage img = Patterned();
    EXPECT_FALSE(AcceptReadReply(img, nullptr, kReadReplyLength));
}

TEST(WriteReply, OnlyASingle00Succeeds) {
    // Two bytes, so that the call with length 2 has a second 00 to look at: even two good answers
    // are no success.
    const uint8_t ok[] = {0x00, 0x00};
    const uint8_t bad[] = {0x01};
    const uint8_t ff[] = {0xFF};
    EXPECT_TRUE(AcceptWriteReply(ok, 1));
    EXPECT_FALSE(AcceptWriteReply(ok, 0));
    EXPECT_FALSE(AcceptWriteReply(ok, 2));
    EXPECT_FALSE(AcceptWriteReply(bad, 1));
    EXPECT_FALSE(AcceptWriteReply(ff, 1));
    EXPECT_FALSE(AcceptWriteReply(nullptr, 1));
}

// --- Proving a read reply --------------------------------------------------------

// A reply as a device that holds what this program wrote gives it back.
std::vector<uint8_t> WrittenReply(uint8_t seed) {
    ConfigImage img = StartImage();
    for (int i = 4; i < kImageSize - 1; ++i)
        ImageBytes(img)[i] = static_cast<uint8_t>(seed + i * 29);
    PrepareWrite(img);
    return std::vector<uint8_t>(ImageBytes(img) + 4, ImageBytes(img) + kImageSize);
}

TEST(ReadProof, TheChecksumOfAWriteIsRecognised) {
    // Different seeds move the pattern through the byte range, with wrap-around from 255 to 0.
    for (uint8_t seed : {0, 1, 0x5A, 0xFF}) {
        std::vector<uint8_t> reply = WrittenReply(seed);
        EXPECT_TRUE(CarriesWriteChecksum(reply.data())) << int(seed);
        // One flipped bit is enough to spoil the checksum, whatever the data.
        reply.back() ^= 0x01;
        EXPECT_FALSE(CarriesWriteChecksum(reply.data())) << int(seed);
    }
    // A fresh image written: 150 zero bytes, then 02.
    std::vector<uint8_t> fresh(kReadReplyLength, 0);
    // The header counts although it is not in the reply: its XOR is 02, so zeros alone would not
    // carry the right checksum.
    fresh.back() = 0x02;
    EXPECT_TRUE(CarriesWriteChecksum(fresh.data()));
    // A bus packet in front shifts the reply: its last byte no longer fits.
    const std::vector<uint8_t> bus = {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F};
    std::vector<uint8_t> shifted = bus;
    const std::vector<uint8_t> reply = WrittenReply(7);
    // Six bus bytes and the first 145 of the reply make 151 again. The length is right, and only
    // the checksum gives the shift away.
    shifted.insert(shifted.end(), reply.begin(), reply.end() - 6);
    EXPECT_FALSE(CarriesWriteChecksum(shifted.data()));
}

// One read, reply after reply: what each judgement gives.
struct ProofStep {
    std::vector<uint8_t> reply;
    Quiet quietAfter;
    ReadReplyProof::Verdict verdict;
    bool rivalBefore = false; // a reading in front of it may be the reply
};

struct ProofCase {
    const char* name;
    std::vector<ProofStep> steps;
};

void PrintTo(const ProofCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs whole sequences, as a verdict can depend on the replies judged before it.
class ReadProofSequence : public ::testing::TestWithParam<ProofCase> {};

TEST_P(ReadProofSequence, GivesTheVerdicts) {
    ReadReplyProof proof;
    int i = 0;
    for (const ProofStep& step : GetParam().steps) {
        EXPECT_EQ(proof.Judge(step.reply.empty() ? nullptr : step.reply.data(),
                              static_cast<int32_t>(step.reply.size()), step.quietAfter,
                              step.rivalBefore),
                  step.verdict)
            << "step " << i++;
    }
}

// Flipping bits in the checksum makes it wrong for certain, so such a reply can be proven only by
// an equal one.
std::vector<uint8_t> Plain(uint8_t seed) { // no write checksum at its end
    std::vector<uint8_t> r = WrittenReply(seed);
    r.back() ^= 0x55;
    return r;
}

// 152 bytes, one too many. Even a reply that starts with a valid checksum in its place must not
// count.
std::vector<uint8_t> Longer(std::vector<uint8_t> r) {
    r.push_back(0x1F);
    return r;
}

// 150 bytes, one too few: this ends the read as failed, where one too long only leads to another
// request.
std::vector<uint8_t> Shorter(std::vector<uint8_t> r) {
    r.pop_back();
    return r;
}

// A reply whose bytes, read from the bus packet in front of it and cut
// short by the packet's length, by chance carry the checksum of a write.
std::vector<uint8_t> ReplyMisframedWithAChecksum(const std::vector<uint8_t>& front) {
    std::vector<uint8_t> reply = WrittenReply(7);
    const size_t cut = reply.size() - front.size();
    std::vector<uint8_t> shifted;
    for (int b = 0; b < 256; ++b) {
        reply[20] = static_cast<uint8_t>(b);
        shifted = front;
        shifted.insert(shifted.end(), reply.begin(), reply.begin() + static_cast<long>(cut));
        if (CarriesWriteChecksum(shifted.data()))
            break;
    }
    return reply;
}

// That reading: the packet in front and the reply cut short.
std::vector<uint8_t> MisframedWithAChecksum() {
    const std::vector<uint8_t> front = {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F};
    std::vector<uint8_t> r = front;
    const std::vector<uint8_t> reply = ReplyMisframedWithAChecksum(front);
    r.insert(r.end(), reply.begin(), reply.end() - static_cast<long>(front.size()));
    return r;
}

using V = ReadReplyProof::Verdict;
// Nothing followed the reply. Together with a write's checksum this proves it at once; a plain
// reply still needs an equal second one.
constexpr Quiet kQuiet = Quiet::Yes;
// More bytes followed, so the reply may be misframed. It also wipes out the one before it: after
// plain, loud and plain the verdict is still Again, and only a fourth reply proves the
// configuration.
constexpr Quiet kLoud = Quiet::No;
// It is unknown whether more followed. A checksum is then no proof by itself, but two equal
// replies are.
constexpr Quiet kUntold = Quiet::CannotTell;

INSTANTIATE_TEST_SUITE_P(
    Replies, ReadProofSequence,
    ::testing::Values(
        ProofCase{"ChecksumAndQuietAtOnce", {{WrittenReply(3), kQuiet, V::Proven}}},
        ProofCase{"ChecksumButMoreAfterIt",
                  {{WrittenReply(3), kLoud, V::Again}, {WrittenReply(3), kQuiet, V::Proven}}},
        ProofCase{"TwoEqualPlainReplies",
                  {{Plain(4), kQuiet, V::Again}, {Plain(4), kQuiet, V::Proven}}},
        ProofCase{"TwoDifferentPlainReplies",
                  {{Plain(4), kQuiet, V::Again},
                   {Plain(5), kQuiet, V::Again},
                   {Plain(5), kQuiet, V::Proven}}},
        ProofCase{"EqualRepliesWithALoudOneBetween",
                  {{Plain(4), kQuiet, V::Again},
                   {Plain(4), kLoud, V::Again},
                   {Plain(4), kQuiet, V::Again},
                   {Plain(4), kQuiet, V::Proven}}},
        ProofCase{"LongerRepliesNeverCount",
                  {{Longer(WrittenReply(6)), kQuiet, V::Again},
                   {Longer(Plain(6)), kQuiet, V::Again},
                   {Longer(Plain(6)), kQuiet, V::Again}}},
        ProofCase{"ShortReplyFails",
                  {{Plain(4), kQuiet, V::Again}, {Shorter(WrittenReply(3)), kQuiet, V::Failed}}},
        ProofCase{"NothingFails", {{{}, kQuiet, V::Failed}}},
        // Where the quiet after a reply cannot be told, its checksum is not
        // enough: a misframed reply may carry one by chance.
        ProofCase{
            "MisframedWithAChecksumWhereTheQuietCannotBeTold",
            {{MisframedWithAChecksum(), kUntold, V::Again}, {WrittenReply(7), kQuiet, V::Proven}}},
        // Nor where it begins like a bus packet: the reply's tail may have
        // come after a stall of the line or behind another packet.
        ProofCase{"MisframedWithAChecksumOnAQuietLine",
                  {{MisframedWithAChecksum(), kQuiet, V::Again},
                   {MisframedWithAChecksum(), kQuiet, V::Proven}}},
        ProofCase{"ChecksumWhereTheQuietCannotBeToldTwice",
                  {{WrittenReply(3), kUntold, V::Again}, {WrittenReply(3), kUntold, V::Proven}}},
        ProofCase{"UntoldThenQuietPlainReplies",
                  {{Plain(4), kUntold, V::Again}, {Plain(4), kQuiet, V::Proven}}},
        // Where a reading in front may be the reply, a bus that repeats
        // itself gives the same misframed reading every time: only the
        // checksum proves it.
        ProofCase{"PlainRepliesWithARivalInFrontNeverCount",
                  {{Plain(4), kQuiet, V::Again, true},
                   {Plain(4), kQuiet, V::Again, true},
                   {Plain(4), kQuiet, V::Again, true},
                   {Plain(4), kQuiet, V::Again}}},
        ProofCase{"ChecksumWithARivalInFront", {{WrittenReply(3), kQuiet, V::Proven, true}}}),
    [](const ::testing::TestParamInfo<ProofCase>& info) { return info.param.name; });

} // namespace

// --- The version ------------------------------------------------------------------

namespace {

// One answer to an identify request, and what the proof makes of it.
struct Answer {
    bool answered;
    bool settled;
    uint8_t byte;
    VersionProof::Verdict verdict;
};

struct VersionCase {
    const char* name;
    std::vector<Answer> answers;
    bool ok;
    int version;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionProofSequence : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionProofSequence, TakesOnlyAVersionThatWhatFollowsProves) {
    const VersionCase& c = GetParam();
    VersionProof proof;
    for (size_t i = 0; i < c.answers.size(); ++i) {
        const Answer& a = c.answers[i];
        EXPECT_EQ(proof.Judge(a.answered, a.settled, a.byte), a.verdict) << "answer " << i;
    }
    EXPECT_EQ(proof.Result().ok, c.ok);
    if (c.ok) {
        EXPECT_EQ(proof.Result().version, c.version);
    }
}

using VV = VersionProof::Verdict;
constexpr bool kSettled = true;
constexpr bool kAmidOthers = false;
// What a receiver that talks on its own gives: the first byte of its text
// line ('$'), followed by more text, the same every time.
constexpr uint8_t kTextLine = '$';

INSTANTIATE_TEST_SUITE_P(
    Answers, VersionProofSequence,
    ::testing::Values(
        VersionCase{"SettledAtOnce", {{true, kSettled, 9, VV::Taken}}, true, 9},
        VersionCase{"NothingCame", {{false, kAmidOthers, 0, VV::Wrong}}, false, 0},
        VersionCase{"SettledZeroThenTheVersion",
                    {{true, kSettled, 0x00, VV::Again}, {true, kSettled, 7, VV::Taken}},
                    true,
                    7},
        VersionCase{"SettledZeroTwice",
                    {{true, kSettled, 0x00, VV::Again}, {true, kSettled, 0x00, VV::Wrong}},
                    false,
                    0},
        VersionCase{"SettledFFTwice",
                    {{true, kSettled, 0xFF, VV::Again}, {true, kSettled, 0xFF, VV::Wrong}},
                    false,
                    0},
        VersionCase{"AmidOthersThenSettled",
                    {{true, kAmidOthers, 9, VV::Again}, {true, kSettled, 9, VV::Taken}},
                    true,
                    9},
        // Answers that agree prove nothing when what follows them is no
        // packet: a line that keeps sending text is no device.
        VersionCase{"TextLineEveryTime",
                    {{true, kAmidOthers, kTextLine, VV::Again},
                     {true, kAmidOthers, kTextLine, VV::Again},
                     {true, kAmidOthers, kTextLine, VV::Again},
                     {true, kAmidOthers, kTextLine, VV::Wrong}},
                    false,
                    0},
        VersionCase{"AmidOthersThenNothing",
                    {{true, kAmidOthers, 9, VV::Again},
                     {true, kAmidOthers, 9, VV::Again},
                     {false, kAmidOthers, 0, VV::Wrong}},
                    false,
                    0},
        VersionCase{"SettledOnTheLastTry",
                    {{true, kAmidOthers, 3, VV::Again},
                     {true, kAmidOthers, 3, VV::Again},
                     {true, kAmidOthers, 3, VV::Again},
                     {true, kSettled, 3, VV::Taken}},
                    true,
                    3},
        VersionCase{"SettledZeroAmidOthersThenSettledZero",
                    {{true, kSettled, 0x00, VV::Again},
                     {true, kAmidOthers, 4, VV::Again},
                     {true, kSettled, 0x00, VV::Wrong}},
                    false,
                    0}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

} // namespace

// --- Replies among bus packets ---------------------------------------------------

namespace {

const std::vector<uint8_t> kVolumeUp = {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F};
const std::vector<uint8_t> kPhoneAsk = {0x50, 0x03, 0xC8, 0x01, 0x9A};
const std::vector<uint8_t> kJunk = {0x55, 0xAA};

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<uint8_t> Part(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    return std::vector<uint8_t>(bytes.begin() + static_cast<long>(from),
                                bytes.begin() + static_cast<long>(std::min(to, bytes.size())));
}

// A reply with a write's checksum whose first five bytes frame as a bus
// packet (50 03 C8 01 9A): a configuration may begin so.
std::vector<uint8_t> ReplyLikeAPacket() {
    ConfigImage img = StartImage();
    for (int i = 4; i < kImageSize - 1; ++i)
        ImageBytes(img)[i] = static_cast<uint8_t>(i * 13);
    std::copy(kPhoneAsk.begin(), kPhoneAsk.end(), ImageBytes(img) + 4);
    PrepareWrite(img);
    return std::vector<uint8_t>(ImageBytes(img) + 4, ImageBytes(img) + kImageSize);
}

const char* Name(ReplyEnd end) {
    switch (end) {
    case ReplyEnd::More:
        return "More";
    case ReplyEnd::Open:
        return "Open";
    case ReplyEnd::Closed:
        return "Closed";
    case ReplyEnd::Misframed:
        return "Misframed";
    }
    return "?";
}

} // namespace

TEST(ReplyScan, FindsTheReplyBetweenWholePackets) {
    const std::vector<uint8_t> r = WrittenReply(3);
    const std::vector<uint8_t> like = ReplyLikeAPacket();
    size_t length = 0;
    ASSERT_EQ(bus::FrameAt(like.data(), like.size(), &length), bus::Frame::Whole);
    // quiet: the line stayed quiet after the bytes.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t length;
        bool quiet;
        ReplyEnd end;
        size_t offset;
    };
    constexpr size_t kRead = kReadReplyLength;
    const Case cases[] = {
        {"a reply alone", r, kRead, true, ReplyEnd::Open, 0},
        {"a packet before", Join({kVolumeUp, r}), kRead, true, ReplyEnd::Open, 6},
        {"two packets before", Join({kVolumeUp, kPhoneAsk, r}), kRead, true, ReplyEnd::Open, 11},
        {"a packet after", Join({r, kVolumeUp}), kRead, false, ReplyEnd::Closed, 0},
        {"packets before and after", Join({kVolumeUp, r, kPhoneAsk, kVolumeUp}), kRead, false,
         ReplyEnd::Closed, 6},
        {"part of the reply", Join({kVolumeUp, Part(r, 0, 100)}), kRead, false, ReplyEnd::More, 0},
        {"part of the reply on a quiet line", Join({kVolumeUp, Part(r, 0, 100)}), kRead, true,
         ReplyEnd::Misframed, 6},
        {"part of a packet after", Join({kVolumeUp, r, Part(kPhoneAsk, 0, 3)}), kRead, false,
         ReplyEnd::More, 6},
        {"a packet inside the reply",
         Join({kVolumeUp, Part(r, 0, 70), kVolumeUp, Part(r, 70, kRead)}), kRead, true,
         ReplyEnd::Misframed, 6},
        {"a packet inside, another before",
         Join({kPhoneAsk, Part(r, 0, 1), kVolumeUp, Part(r, 1, kRead)}), kRead, true,
         ReplyEnd::Misframed, 5},
        {"bytes after that frame as no packet", Join({r, kJunk}), kRead, true, ReplyEnd::Misframed,
         0},
        {"bytes after that frame as no packet, more may come", Join({r, kJunk}), kRead, false,
         ReplyEnd::More, 153},
        {"a reply that begins like a packet", Join({kVolumeUp, like, kVolumeUp}), kRead, false,
         ReplyEnd::Closed, 6},
        {"a reply that begins like a packet, alone", like, kRead, true, ReplyEnd::Open, 0},
        {"a version alone", {0x09}, 1, true, ReplyEnd::Open, 0},
        {"a version after a packet", Join({kVolumeUp, {0x09}}), 1, true, ReplyEnd::Open, 6},
        {"a version between packets", Join({kVolumeUp, {0x09}, kPhoneAsk}), 1, false,
         ReplyEnd::Closed, 6},
        {"a version amid junk", Join({kVolumeUp, {0x09}, kJunk}), 1, true, ReplyEnd::Misframed, 6},
        {"noise of the bus before a reply", Join({{0x80, 0x04, 0xBF, 0x11}, kVolumeUp, r}), kRead,
         true, ReplyEnd::Open, 10},
        {"only packets", Join({kVolumeUp, kPhoneAsk}), 1, false, ReplyEnd::More, 11},
        // 18 0A: a packet of twelve bytes under way, of which three came.
        {"a long packet's first bytes", {0x18, 0x0A, 0x68}, 1, false, ReplyEnd::More, 0},
        {"a long packet's first bytes, on a quiet line",
         {0x18, 0x0A, 0x68},
         1,
         true,
         ReplyEnd::Misframed,
         0},
    };
    for (const Case& c : cases) {
        const ReplyScan scan = ScanReply(c.bytes.data(), c.bytes.size(), c.length, c.quiet);
        EXPECT_STREQ(Name(scan.state), Name(c.end)) << c.what;
        // Where the reply stands, once it is found.
        if (c.end == ReplyEnd::Open || c.end == ReplyEnd::Closed) {
            EXPECT_EQ(scan.offset, c.offset) << c.what;
        }
    }
}

TEST(ReplyScan, AReplyThatBeginsLikeAPacketHasARivalWhereBusPacketsFollowIt) {
    // The reply begins with 50 03 C8 01 9A; after it come the bus's packets
    // and more of the bus. Read from its start, the bytes after its first
    // "packet" hold a reply's length, so that reading is passed over; the
    // reading after the "packet" is its tail and a bus packet, between
    // packets too. Which is the reply the bytes cannot tell.
    const std::vector<uint8_t> like = ReplyLikeAPacket();
    const std::vector<uint8_t> bytes =
        Join({like, kPhoneAsk, kVolumeUp, {0x55, 0xAA, 0x55, 0xAA, 0x55}});
    const ReplyScan misframed = ScanReply(bytes.data(), bytes.size(), kReadReplyLength);
    EXPECT_STREQ(Name(misframed.state), "Closed");
    EXPECT_EQ(misframed.offset, kPhoneAsk.size());
    EXPECT_TRUE(misframed.rivalBefore);
    // A reply after a bus packet has no such rival: read from the packet,
    // the reading ends inside the reply.
    const std::vector<uint8_t> after =
        Join({kVolumeUp, WrittenReply(3), kPhoneAsk, kVolumeUp, {0x55, 0xAA, 0x55, 0xAA, 0x55}});
    const ReplyScan clean = ScanReply(after.data(), after.size(), kReadReplyLength);
    EXPECT_STREQ(Name(clean.state), "Closed");
    EXPECT_EQ(clean.offset, kVolumeUp.size());
    EXPECT_FALSE(clean.rivalBefore);
}

TEST(ReplyScan, APacketInsideTheReplyWhereAReadingFromThePacketInFrontWouldEndSettlesNothing) {
    // Read from the packet in front, the reply cut short is followed by a
    // whole packet: the one the device passed inside its reply. Until the
    // bytes after the packet in front hold a reply, that reading may be it
    // but is not settled; once they do, it is passed over, and the reply
    // with a packet inside it is no reply either.
    const std::vector<uint8_t> r = WrittenReply(3);
    const size_t cut = kReadReplyLength - kVolumeUp.size();
    const std::vector<uint8_t> front = Join({kVolumeUp, Part(r, 0, cut), kVolumeUp});
    for (const bool quietLine : {false, true}) {
        const ReplyScan scan = ScanReply(front.data(), front.size(), kReadReplyLength, quietLine);
        EXPECT_EQ(scan.state, ReplyEnd::Closed) << quietLine;
        EXPECT_EQ(scan.offset, 0u) << quietLine;
        EXPECT_TRUE(scan.replyMayFollow) << quietLine;
    }
    const std::vector<uint8_t> all = Join({front, Part(r, cut, kReadReplyLength)});
    EXPECT_EQ(ScanReply(all.data(), all.size(), kReadReplyLength, true).state, ReplyEnd::Misframed);
}

TEST(ReplyScan, AReadingFromThePacketInFrontIsPassedOverOnceAReplyFollowsThePacket) {
    // Read from the packet in front, the bytes after the reading begin
    // 01 1E: a packet of 32 bytes, of which 11 came, that may still come.
    // But the bytes after the packet in front hold a whole reply: the
    // reading from the packet is not waited for, the reply stands at once.
    const std::vector<uint8_t> bytes = Join({kPhoneAsk, WrittenReply(3), kVolumeUp});
    ASSERT_EQ(bytes[kPhoneAsk.size() + kReadReplyLength - 5], 0x01);
    for (const bool quietLine : {false, true}) {
        const ReplyScan scan = ScanReply(bytes.data(), bytes.size(), kReadReplyLength, quietLine);
        EXPECT_EQ(scan.state, ReplyEnd::Closed) << quietLine;
        EXPECT_EQ(scan.offset, kPhoneAsk.size()) << quietLine;
        EXPECT_FALSE(scan.replyMayFollow) << quietLine;
    }
    // Short of a reply on a quiet line: nothing settles.
    EXPECT_EQ(ScanReply(bytes.data(), 100, kReadReplyLength, true).state, ReplyEnd::Misframed);
}

TEST(ReplyScan, BusTrafficAloneIsNeverAReply) {
    // Packets of five and six bytes, so that some run of them is exactly as
    // long as a read reply: a reading that is wholly packets is not taken.
    std::vector<uint8_t> bus;
    std::vector<size_t> boundaries = {0};
    for (int i = 0; i < 60; ++i) {
        const std::vector<uint8_t>& p = i % 3 == 0 ? kPhoneAsk : kVolumeUp;
        bus.insert(bus.end(), p.begin(), p.end());
        boundaries.push_back(bus.size());
    }
    for (size_t length : {size_t(1), size_t(kReadReplyLength)}) {
        for (size_t size = 0; size <= bus.size(); ++size) {
            const ReplyScan scan = ScanReply(bus.data(), size, length);
            EXPECT_NE(scan.state, ReplyEnd::Closed) << "after " << size << " bytes";
            EXPECT_EQ(scan.stray, size) << "no byte after the packets is the device's";
            // Open asks the line to stay quiet, which it does not inside a
            // packet; at the end of a packet it must not be asked.
            if (std::find(boundaries.begin(), boundaries.end(), size) != boundaries.end()) {
                EXPECT_NE(scan.state, ReplyEnd::Open) << "after " << size << " bytes";
            }
        }
    }
}

// The proof of a read through the bytes that came after each request, as
// the exchange reads them: `quietAtEnd` is what the line did after the last
// of them.
struct StreamStep {
    std::vector<uint8_t> bytes;
    bool quietAtEnd;
    ReadReplyProof::Verdict verdict;
};

TEST(ReadProofThroughPackets, OnlyTheDevicesReplyIsProven) {
    const std::vector<uint8_t> r = WrittenReply(3);
    const std::vector<uint8_t> plain = Plain(4);
    const std::vector<uint8_t> like = ReplyLikeAPacket();
    const std::vector<uint8_t> shifted = ReplyMisframedWithAChecksum(kVolumeUp);
    using V = ReadReplyProof::Verdict;
    struct Case {
        const char* what;
        std::vector<StreamStep> steps;
    };
    const Case cases[] = {
        {"a packet before a reply", {{Join({kVolumeUp, r}), true, V::Proven}}},
        {"a packet after a reply", {{Join({r, kVolumeUp}), false, V::Proven}}},
        {"packets before and after", {{Join({kPhoneAsk, r, kVolumeUp}), true, V::Proven}}},
        {"a reply that begins like a packet",
         {{Join({kVolumeUp, like, kPhoneAsk}), false, V::Again},
          {Join({like, kVolumeUp}), false, V::Proven}}},
        // Read from the packet in front, the reply cut short carries a
        // write's checksum by chance: its tail behind a packet the device
        // passes inside it, or after a stall of the line.
        {"a packet inside the reply where the reply read from the packet in front would end",
         {{Join({kVolumeUp, Part(shifted, 0, 145), kPhoneAsk, Part(shifted, 145, 151)}), false,
           V::Again}}},
        {"a stall where the reply read from the packet in front would end",
         {{Join({kVolumeUp, Part(shifted, 0, 145)}), true, V::Again}}},
        {"a plain reply between packets, twice",
         {{Join({kVolumeUp, plain, kPhoneAsk}), false, V::Again},
          {Join({plain, kVolumeUp}), false, V::Proven}}},
        {"a reply on a line that does not stay quiet",
         {{r, false, V::Again}, {r, true, V::Proven}}},
        {"a packet inside the reply",
         {{Join({Part(r, 0, 70), kVolumeUp, Part(r, 70, 151)}), true, V::Again},
          {Join({kPhoneAsk, Part(r, 0, 150), kVolumeUp, Part(r, 150, 151)}), true, V::Again},
          {r, true, V::Proven}}},
        {"junk after the reply", {{Join({r, kJunk}), true, V::Again}}},
        {"only packets", {{Join({kVolumeUp, kPhoneAsk}), true, V::Failed}}},
    };
    for (const Case& c : cases) {
        ReadReplyProof proof;
        int i = 0;
        for (const StreamStep& step : c.steps) {
            // As the exchange reads: a line that stays quiet brings no more.
            const ReplyScan scan =
                ScanReply(step.bytes.data(), step.bytes.size(), kReadReplyLength, step.quietAtEnd);
            const bool settled =
                scan.state == ReplyEnd::Closed || (scan.state == ReplyEnd::Open && step.quietAtEnd);
            const V verdict =
                settled ? proof.Judge(step.bytes.data() + scan.offset, kReadReplyLength, Quiet::Yes)
                        : proof.Judge(step.bytes.data(), static_cast<int32_t>(step.bytes.size()),
                                      Quiet::No);
            EXPECT_EQ(verdict, step.verdict) << c.what << ", step " << i++;
        }
    }
}
