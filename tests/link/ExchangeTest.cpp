// The three exchanges against the simulated device.
#include "DeviceProtocol.h"
#include "DeviceSim.h"
#include "LinkTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the whole image, header included, so that it can be compared with a request as it went
// over the line.
Bytes ImageVector(const ConfigImage& img) {
    return Bytes(ImageBytes(img), ImageBytes(img) + kImageSize);
}

// Skips the four header bytes (sync, format, command). The 151 bytes left are exactly what a read
// reply holds, the checksum last.
Bytes Tail(const ConfigImage& img) { // image bytes 4 to 154
    return Bytes(ImageBytes(img) + 4, ImageBytes(img) + kImageSize);
}

// Byte i becomes seed + 13 * i modulo 256, so neighbouring bytes differ and a reply shifted by
// even one byte shows. Pattern(0x21) goes on 2E, 3B from its second byte. Two seeds give different
// values from byte 1 to the end, which tells an old reply from a new one.
SimConfig Pattern(uint8_t seed) {
    SimConfig c;
    for (int i = 0; i < kSimConfigSize; ++i)
        c[i] = static_cast<uint8_t>(seed + i * 13);
    // Byte 0 here is image byte 4, the flags. With this bit set the device sends bus data after
    // its replies, which would upset tests that count requests or bytes.
    c[0] &= static_cast<uint8_t>(~FLAG_IBUS_TO_CDC); // no bus data unless a test asks
    return c;
}

class Exchange : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Through a link, as a device that comes back keeps its name.
        sim.SetLinkPath(dir.filePath("device").toStdString());
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        Open();
        InitImage(img);
    }
    void TearDown() override {
        line.End();
        if (port != INVALID_HANDLE_VALUE)
            ClosePort(port);
        sim.Stop();
    }
    // Opens the device's port and begins the line on it, as a connect does.
    void Open() {
        port = OpenAt(QString::fromStdString(sim.DevicePath()));
        ASSERT_NE(port, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
        line.Begin(port, QString::fromStdString(sim.DevicePath()));
    }
    Bytes LastRequest() const {
        const auto requests = sim.Requests();
        return requests.empty() ? Bytes() : requests.back();
    }
    // Gives the device what a write of a patterned image leaves in it (the
    // write's checksum last), with the pass-through switch as given, and
    // returns those bytes.
    Bytes StoreWrittenImage(int step, bool passesBus) {
        ConfigImage written;
        InitImage(written);
        for (int i = 4; i < kImageSize - 1; ++i)
            ImageBytes(written)[i] = static_cast<uint8_t>(i * step);
        if (passesBus)
            written.flags |= FLAG_IBUS_TO_CDC;
        else
            written.flags &= static_cast<uint8_t>(~FLAG_IBUS_TO_CDC);
        PrepareWrite(written);
        const Bytes stored = Tail(written);
        SimConfig config;
        std::copy(stored.begin(), stored.end(), config.begin());
        sim.SetConfig(config);
        return stored;
    }

    QTemporaryDir dir;
    DeviceSim sim;
    HANDLE port = INVALID_HANDLE_VALUE;
    DeviceLine line;
    ConfigImage img;
};

// --- Identify --------------------------------------------------------------------

TEST_F(Exchange, IdentifyGoodVersions) {
    for (int version : {1, 0x42, 254}) {
        sim.Update([&](SimBehaviour& b) { b.version = version; });
        const IdentifyResult r = IdentifyDevice(img, line);
        EXPECT_TRUE(r.ok) << version;
        EXPECT_EQ(r.version, version);
    }
    EXPECT_EQ(LastRequest(), (Bytes{0xFF, 0xFF, 0x01, 0x01, 0x00}));
    EXPECT_EQ(img.command, CMD_IDENTIFY);
    Bytes expected(kImageSize, 0);
    expected[0] = expected[1] = 0xFF;
    expected[2] = 0x01;
    expected[3] = CMD_IDENTIFY;
    EXPECT_EQ(ImageVector(img), expected) << "identify changes only the command byte";
}

TEST_F(Exchange, IdentifySendsNoImageData) {
    // The fifth byte is a constant 00, not the image's flags.
    img.flags = 0x03;
    img.reserved = 0x77;
    ASSERT_TRUE(IdentifyDevice(img, line).ok);
    EXPECT_EQ(sim.Received(), (Bytes{0xFF, 0xFF, 0x01, 0x01, 0x00}));
}

TEST_F(Exchange, IdentifyWrongByteFailsAfterAskingTwice) {
    for (int answer : {0x00, 0xFF}) {
        sim.ClearRecords();
        sim.Update([&](SimBehaviour& b) { b.version = answer; });
        const IdentifyResult r = IdentifyDevice(img, line);
        EXPECT_FALSE(r.ok) << answer;
        EXPECT_EQ(r.received, 1);
        EXPECT_EQ(r.version, answer);
        EXPECT_EQ(sim.Requests().size(), 2u) << answer;
    }
}

TEST_F(Exchange, IdentifySilenceFailsAfterTheTimeout) {
    sim.Update([](SimBehaviour& b) { b.silent = true; });
    Stopwatch watch;
    const IdentifyResult r = IdentifyDevice(img, line);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.received, 0);
    EXPECT_GE(watch.Ms(), 450);
    EXPECT_LT(watch.Ms(), 1500);
    EXPECT_EQ(img.command, CMD_IDENTIFY);
}

TEST_F(Exchange, IdentifyReplyWithExtraBytesIsAWrongAnswer) {
    // Bytes that frame as no bus packet after the version do not prove it,
    // however often they come the same.
    sim.Update([](SimBehaviour& b) {
        b.version = 3;
        b.extra = {0x55, 0xAA, 0x00};
    });
    const IdentifyResult r = IdentifyDevice(img, line);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(sim.Requests().size(), size_t(kTries));
    // The surplus is not taken as the start of the next reply.
    sim.Update([](SimBehaviour& b) { b.extra.clear(); });
    sim.SetConfig(Pattern(0x21));
    ASSERT_TRUE(ReadDeviceConfig(img, line));
    const SimConfig expected = Pattern(0x21);
    EXPECT_EQ(Tail(img), Bytes(expected.begin(), expected.end()));
}

// --- Read configuration -----------------------------------------------------------

TEST_F(Exchange, ReplyWithoutAWriteChecksumIsTakenWhenTwoAgree) {
    SimConfig config = Pattern(0x30);
    config[kSimConfigSize - 1] = 0xEE; // not the XOR of anything
    sim.SetConfig(config);
    img.flags = 0x06;
    img.slots[5] = Slot{1, 2, 3};
    img.checksum = 0x99;
    const ConfigImage before = img;

    ASSERT_TRUE(ReadDeviceConfig(img, line));
    EXPECT_EQ(Tail(img), Bytes(config.begin(), config.end()));
    EXPECT_EQ(img.sync, 0xFFFF);
    EXPECT_EQ(img.format, 1);
    EXPECT_EQ(img.command, CMD_READ_CONFIG);
    EXPECT_EQ(img.checksum, 0xEE);

    // Each request: the whole image with command 2 and checksum 0; the
    // second reply proves the first.
    Bytes request = ImageVector(before);
    request[3] = CMD_READ_CONFIG;
    request[kImageSize - 1] = 0x00;
    EXPECT_EQ(sim.Requests(), std::vector<Bytes>(2, request));
    Bytes twice = request;
    twice.insert(twice.end(), request.begin(), request.end());
    EXPECT_EQ(sim.Received(), twice);
}

TEST_F(Exchange, ReplyWithTheChecksumOfAWriteIsTakenAtOnce) {
    // What this program wrote comes back with the checksum it sent.
    const Bytes stored = StoreWrittenImage(31, false);
    ASSERT_TRUE(ReadDeviceConfig(img, line));
    EXPECT_EQ(Tail(img), stored);
    EXPECT_EQ(sim.Requests().size(), 1u);
}

TEST_F(Exchange, AStallWhereAReplyReadFromThePacketInFrontWouldEndIsWaitedThrough) {
    // A bus packet in front of every reply, and the line stalls where a
    // reply read from that packet would end: the rest of the reply comes
    // after the stall, in the same read, and is taken at once.
    const Bytes stored = StoreWrittenImage(31, true); // the device passes bus data
    sim.Update([](SimBehaviour& b) {
        b.busIntervalMs = 0; // no bus packets but the one in front of the reply
        b.busBeforeEveryReply = true;
        b.pauseAtReplysLengthMs = 100;
    });
    ASSERT_TRUE(ReadDeviceConfig(img, line));
    EXPECT_EQ(Tail(img), stored);
    EXPECT_EQ(sim.Requests().size(), 1u);
}

TEST_F(Exchange, APacketInsideEveryReplyWhereAReadFromThePacketInFrontWouldEndIsNeverTaken) {
    // A bus packet in front of every reply, and the same packet inside it
    // where a reply read from the one in front would end: each time the
    // same misframed reading, which must not prove itself by coming twice.
    StoreWrittenImage(29, true);
    SimConfig config = sim.Config();
    config.back() ^= 0x5A; // no write's checksum: only two equal replies prove it
    sim.SetConfig(config);
    sim.Update([](SimBehaviour& b) {
        b.busIntervalMs = 0;
        b.busBeforeEveryReply = true;
        b.busInsideAt = kReadReplyLength - static_cast<int>(DeviceSim::BusPacket().size());
        b.pace = true; // the bytes come as they go out, not all at once
    });
    const ConfigImage before = img;
    EXPECT_FALSE(ReadDeviceConfig(img, line));
    EXPECT_EQ(Tail(img), Tail(before));
    EXPECT_EQ(sim.Requests().size(), static_cast<size_t>(kTries));
}

TEST_F(Exchange, ReplyFollowedByMoreIsNeverTaken) {
    // Every reply runs on past 151 bytes: no reply can be told from a
    // misframed one. Each request gets its reply, and the read fails.
    SimConfig config = Pattern(0x33);
    sim.SetConfig(config);
    for (const Bytes& extra : {Bytes{0x00}, Bytes(400, 0xEE)}) {
        sim.ClearRecords();
        sim.Update([&](SimBehaviour& b) { b.extra = extra; });
        ConfigImage image;
        InitImage(image);
        const ConfigImage before = image;
        Stopwatch watch;
        EXPECT_FALSE(ReadDeviceConfig(image, line)) << extra.size();
        EXPECT_LT(watch.Ms(), 1500);
        EXPECT_EQ(sim.Requests().size(), static_cast<size_t>(kTries));
        EXPECT_EQ(Tail(image), Tail(before)) << extra.size();
    }
}

TEST_F(Exchange, ShortReadLeavesTheImageAsItWas) {
    sim.SetConfig(Pattern(0x50));
    for (int length : {150, 1, 0}) {
        ConfigImage image;
        InitImage(image);
        for (int i = 4; i < kImageSize; ++i)
            ImageBytes(image)[i] = static_cast<uint8_t>(0xC0 + i);
        sim.Update([&](SimBehaviour& b) { b.shortReply = length; });
        Stopwatch watch;
        EXPECT_FALSE(ReadDeviceConfig(image, line)) << length;
        EXPECT_GE(watch.Ms(), 450);
        EXPECT_LT(watch.Ms(), 1500);
        for (int i = 4; i < kImageSize - 1; ++i)
            ASSERT_EQ(ImageBytes(image)[i], static_cast<uint8_t>(0xC0 + i))
                << "length " << length << ", byte " << i;
        EXPECT_EQ(image.command, CMD_READ_CONFIG);
        EXPECT_EQ(image.checksum, 0);
    }
}

TEST_F(Exchange, ReadTwiceSendsCommand2BothTimesAndKeepsTheSecondReply) {
    sim.SetConfig(Pattern(0x01));
    ASSERT_TRUE(ReadDeviceConfig(img, line));
    sim.SetConfig(Pattern(0x77));
    ASSERT_TRUE(ReadDeviceConfig(img, line));
    const auto requests = sim.Requests();
    ASSERT_GE(requests.size(), 2u);
    for (const Bytes& request : requests) {
        EXPECT_EQ(request[3], CMD_READ_CONFIG);
        EXPECT_EQ(request[kImageSize - 1], 0x00);
    }
    const SimConfig second = Pattern(0x77);
    EXPECT_EQ(Tail(img), Bytes(second.begin(), second.end()));
}

// --- Write configuration ----------------------------------------------------------

TEST_F(Exchange, WriteFreshImageAndReadItBack) {
    ASSERT_TRUE(WriteDeviceConfig(img, line).ok);
    Bytes expected = {0xFF, 0xFF, 0x01, 0x03};
    expected.resize(4 + 150, 0x00);
    expected.push_back(0x02);
    Bytes readBack = expected;
    readBack[3] = CMD_READ_CONFIG;
    readBack[kImageSize - 1] = 0x00;
    // The stored configuration carries the write's checksum: one read does.
    EXPECT_EQ(sim.Requests(), (std::vector<Bytes>{expected, readBack}));
    EXPECT_EQ(img.command, CMD_WRITE_CONFIG);
    EXPECT_EQ(img.checksum, 0x02);
    const SimConfig stored = sim.Config();
    EXPECT_EQ(Bytes(stored.begin(), stored.end()), Tail(img));
}

TEST_F(Exchange, WriteThenReadGivesTheSameConfiguration) {
    WriteAction(img, 12, 1, 0x04, 0x42);
    WriteAction(img, 33, 2, 0x0223, 0);
    img.dirMask[2] = 0x10;
    img.flags = FLAG_CDC_TO_IBUS;
    ASSERT_TRUE(WriteDeviceConfig(img, line).ok);
    const Bytes written = Tail(img);
    ConfigImage other;
    InitImage(other);
    ASSERT_TRUE(ReadDeviceConfig(other, line));
    EXPECT_EQ(Tail(other), written);
}

TEST_F(Exchange, WriteRefusedByTheDevice) {
    sim.Update([](SimBehaviour& b) { b.writeStatus = 0x01; });
    img.flags = 0x02;
    EXPECT_FALSE(WriteDeviceConfig(img, line).ok);
    EXPECT_EQ(img.command, CMD_WRITE_CONFIG);
    EXPECT_EQ(img.checksum, XorChecksum(ImageBytes(img), kImageSize - 1));
    // Read back all the same, so that the exchange ends only once the device
    // has answered everything sent.
    EXPECT_EQ(sim.Requests().size(), 2u);
    EXPECT_EQ(sim.Requests()[1][3], CMD_READ_CONFIG);
    // The port stays usable.
    sim.Update([](SimBehaviour& b) { b.writeStatus = -1; });
    EXPECT_TRUE(WriteDeviceConfig(img, line).ok);
}

TEST_F(Exchange, WriteTheDeviceDoesNotKeepFails) {
    const SimConfig old = Pattern(0x3C);
    sim.SetConfig(old);
    sim.Update([](SimBehaviour& b) { b.forgetWrites = true; }); // answers 00 all the same
    WriteAction(img, 12, 1, 0x04, 0);
    const Bytes before = ImageVector(img);
    const WriteResult r = WriteDeviceConfig(img, line);
    EXPECT_FALSE(r.ok);
    ASSERT_TRUE(r.readBack);
    EXPECT_EQ(Tail(r.device), Bytes(old.begin(), old.end()));
    Bytes sent = before;
    sent[3] = CMD_WRITE_CONFIG;
    sent[kImageSize - 1] = XorChecksum(sent.data(), kImageSize - 1);
    EXPECT_EQ(ImageVector(img), sent) << "the image keeps what was sent";
}

TEST_F(Exchange, WriteWithoutReplyFails) {
    sim.Update([](SimBehaviour& b) { b.silent = true; });
    Stopwatch watch;
    EXPECT_FALSE(WriteDeviceConfig(img, line).ok);
    EXPECT_GE(watch.Ms(), 450);
    EXPECT_EQ(img.command, CMD_WRITE_CONFIG);
    EXPECT_EQ(img.checksum, 0x02);
}

// --- Stale input ---------------------------------------------------------------

TEST_F(Exchange, LateReplyIsNotTakenForTheNextOne) {
    // The late reply holds another configuration than the device holds when
    // it is asked again: taken in any part, it shows.
    sim.SetConfig(Pattern(0x10));
    sim.Update([](SimBehaviour& b) { b.replyDelayMs = 650; });
    EXPECT_FALSE(ReadDeviceConfig(img, line)); // the reply comes too late
    sim.SetConfig(Pattern(0x20));
    sim.Update([](SimBehaviour& b) { b.replyDelayMs = 0; });
    // At once, while the late reply is still on its way.
    ASSERT_TRUE(ReadDeviceConfig(img, line));
    const SimConfig expected = Pattern(0x20);
    EXPECT_EQ(Tail(img), Bytes(expected.begin(), expected.end()));
}

TEST_F(Exchange, BusDataBetweenExchangesIsDiscarded) {
    SimConfig config = Pattern(0x40);
    config[0] |= FLAG_IBUS_TO_CDC;
    sim.SetConfig(config);

    // The device does pass bus data after its replies...
    ASSERT_TRUE(IdentifyDevice(img, line).ok);
    const Bytes& packet = DeviceSim::BusPacket();
    Bytes seen(packet.size());
    ASSERT_EQ(ReadBuffer(port, seen.data(), static_cast<int32_t>(seen.size())),
              static_cast<int32_t>(seen.size()));
    EXPECT_EQ(seen, packet);

    // ...and none of it is taken as a reply.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(IdentifyDevice(img, line).ok) << round;
        ASSERT_TRUE(ReadDeviceConfig(img, line)) << round;
        EXPECT_EQ(Tail(img), Bytes(config.begin(), config.end()));
        img.slots[0] = Slot{1, static_cast<uint8_t>(round), 0};
        ASSERT_TRUE(WriteDeviceConfig(img, line).ok) << round;
        config = sim.Config();
        const IdentifyResult r = IdentifyDevice(img, line);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.version, 1);
    }
}

// --- A device that goes away ----------------------------------------------------

TEST_F(Exchange, DeviceVanishingMidReplyFailsAtOnceAndCanComeBack) {
    sim.SetConfig(Pattern(0x60));
    ConfigImage before = img;
    sim.Update([](SimBehaviour& b) { b.vanishAfter = 40; });
    Stopwatch watch;
    EXPECT_FALSE(ReadDeviceConfig(img, line));
    EXPECT_LT(watch.Ms(), 450);
    EXPECT_TRUE(sim.Gone());
    before.command = CMD_READ_CONFIG;
    before.checksum = 0;
    EXPECT_EQ(ImageVector(img), ImageVector(before));
    // Every later exchange fails quickly while the device is gone.
    watch = Stopwatch();
    EXPECT_FALSE(IdentifyDevice(img, line).ok);
    EXPECT_LT(watch.Ms(), 450);
    line.End();
    ClosePort(port);

    std::string error;
    ASSERT_TRUE(sim.Reappear(&error)) << error;
    EXPECT_FALSE(sim.Gone());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(IdentifyDevice(img, line).ok);
}

TEST_F(Exchange, PacedLineStillAnswersInTime) {
    sim.SetConfig(Pattern(0x70));
    sim.Update([](SimBehaviour& b) { b.pace = true; });
    EXPECT_TRUE(IdentifyDevice(img, line).ok);
    Stopwatch watch;
    ASSERT_TRUE(ReadDeviceConfig(img, line));
    // 155 bytes out and 151 back at 19200 baud take about 160 ms.
    EXPECT_GE(watch.Ms(), 120);
    const SimConfig expected = Pattern(0x70);
    EXPECT_EQ(Tail(img), Bytes(expected.begin(), expected.end()));
    EXPECT_TRUE(WriteDeviceConfig(img, line).ok);
}

// --- The line itself, played by the test ----------------------------------------

class ExchangeOnPty : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        port = OpenAt(pty.Path());
        ASSERT_NE(port, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
        line.Begin(port, pty.Path());
        InitImage(img);
    }
    void TearDown() override {
        line.End();
        if (port != INVALID_HANDLE_VALUE)
            ClosePort(port);
    }
    TestPty pty;
    HANDLE port = INVALID_HANDLE_VALUE;
    DeviceLine line;
    ConfigImage img;
};

TEST_F(ExchangeOnPty, IdentifyAsksAgainAfterAStrayZero) {
    std::thread device([this] {
        EXPECT_EQ(pty.Receive(5, 2000).size(), 5u);
        pty.Send({0x00});
        EXPECT_EQ(pty.Receive(5, 2000), (Bytes{0xFF, 0xFF, 0x01, 0x01, 0x00}));
        pty.Send({0x07});
    });
    const IdentifyResult r = IdentifyDevice(img, line);
    device.join();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.version, 7);
}

TEST_F(ExchangeOnPty, StrayZeroBeforeARefusalIsNoSuccess) {
    // The device refuses the write (01) and keeps its old configuration, but
    // a stray 00 comes first.
    const Bytes old = Tail(img);
    WriteAction(img, 12, 1, 0x04, 0x02);
    std::thread device([&] {
        EXPECT_EQ(pty.Receive(kImageSize, 2000).size(), size_t(kImageSize));
        pty.Send({0x00, 0x01});
        const Bytes request = pty.Receive(kImageSize, 2000);
        ASSERT_EQ(request.size(), size_t(kImageSize));
        EXPECT_EQ(request[3], CMD_READ_CONFIG);
        pty.Send(old);
    });
    const WriteResult r = WriteDeviceConfig(img, line);
    device.join();
    EXPECT_FALSE(r.ok);
}

} // namespace
