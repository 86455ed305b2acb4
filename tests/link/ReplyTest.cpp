// The requests and the judging of replies, without a port.
#include "DeviceProtocol.h"
#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A function rather than a shared object, as the requests and replies under test change the image
// they are given.
ConfigImage Fresh() {
    ConfigImage img;
    InitImage(img);
    return img;
}

// An image with every byte from 4 on set to a pattern.
ConfigImage Patterned() {
    ConfigImage img = Fresh();
    // Byte 4 becomes 1F and the checksum byte 39, so a cleared checksum can be told from one left
    // alone.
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
    ConfigImage img = Fresh();
    PrepareWrite(img);
    // The header's XOR is FF ^ FF ^ 01 ^ 03 = 02, and zeros do not alter it.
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
    ConfigImage img = Fresh();
    PrepareRead(img);
    // Reply byte i lands in image byte 4 + i; the header is not part of the reply.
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
    ConfigImage img = Fresh();
    for (int i = 4; i < kImageSize - 1; ++i)
        ImageBytes(img)[i] = static_cast<uint8_t>(seed + i * 29);
    // Has to come after the pattern, as it computes the checksum over it.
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
    // One object for all steps of a case: it carries what it remembers of earlier replies from one
    // judgement to the next.
    ReadReplyProof proof;
    int i = 0;
    for (const ProofStep& step : GetParam().steps) {
        // An empty reply is passed as a null pointer with length 0, the form a read without any
        // answer takes in these cases.
        EXPECT_EQ(proof.Judge(step.reply.empty() ? nullptr : step.reply.data(),
                              static_cast<int32_t>(step.reply.size()), step.quietAfter),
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

// A bus packet in front of a reply whose last byte, by chance, is the
// checksum a write of the shifted bytes carries.
std::vector<uint8_t> MisframedWithAChecksum() {
    std::vector<uint8_t> r = {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F};
    const std::vector<uint8_t> reply = WrittenReply(7);
    r.insert(r.end(), reply.begin(), reply.end() - 6);
    // Each value of r[5] changes the checksum needed, so exactly one of the 256 fits the last
    // byte. The condition is tested again after each change, and the loop stops there.
    for (int last = 0; last < 256 && !CarriesWriteChecksum(r.data()); ++last)
        r[5] = static_cast<uint8_t>(last);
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

// In TwoDifferentPlainReplies the second reply takes the place of the first, so the third has to
// equal the second. The longer replies stay at Again even when two in a row are equal.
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
        ProofCase{"ChecksumWhereTheQuietCannotBeToldTwice",
                  {{WrittenReply(3), kUntold, V::Again}, {WrittenReply(3), kUntold, V::Proven}}},
        ProofCase{"UntoldThenQuietPlainReplies",
                  {{Plain(4), kUntold, V::Again}, {Plain(4), kQuiet, V::Proven}}}),
    [](const ::testing::TestParamInfo<ProofCase>& info) { return info.param.name; });

} // namespace
