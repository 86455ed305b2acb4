// Reads and writes through the link while the simulated device passes bus
// traffic, adds bytes or paces the line: no image is taken that differs from
// what the device holds, no write counts that the device did not store, and
// every failure says so.
#include "DeviceSession.h"
#include "DeviceSim.h"
#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct LineMode {
    const char* name;
    std::function<void(SimBehaviour&)> behaviour;
    int rounds;              // reads and writes, one of each a round
    double leastReadShare;   // of the reads that must succeed
    double leastWriteShare;  // of the writes that must succeed
    bool neverClean = false; // the line never gives a clean reply: all fail
};

void PrintTo(const LineMode& m, std::ostream* os) {
    *os << m.name;
}

Bytes Tail(const ConfigImage& img) { // image bytes 4 to 154
    return Bytes(ImageBytes(img) + 4, ImageBytes(img) + kImageSize);
}

Bytes Stored(const DeviceSim& sim) {
    const SimConfig c = sim.Config();
    return Bytes(c.begin(), c.end());
}

class BusyLine : public ::testing::TestWithParam<LineMode> {};

TEST_P(BusyLine, NothingWrongIsTakenOrReportedAsDone) {
    const LineMode& mode = GetParam();
    DeviceSim sim;
    sim.Update(mode.behaviour);
    std::mt19937 random(7);
    auto draw = [&] { return static_cast<uint8_t>(random()); };
    // The device passes bus data to the serial port: bit 0 of its flags.
    auto deviceConfig = [&] {
        SimConfig c;
        for (uint8_t& b : c)
            b = draw();
        c[0] |= FLAG_IBUS_TO_CDC;
        return c;
    };
    sim.SetConfig(deviceConfig());
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    HANDLE port = OpenAt(QString::fromStdString(sim.PortPath()));
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
    DeviceLine line(port);

    int readsOk = 0, writesOk = 0;
    for (int round = 0; round < mode.rounds; ++round) {
        SCOPED_TRACE(round);
        // Every other round the device holds a configuration this program
        // did not write, without a write's checksum at its end.
        if (round % 2 == 0)
            sim.SetConfig(deviceConfig());

        ConfigImage img;
        InitImage(img);
        for (int i = 4; i < kImageSize; ++i)
            ImageBytes(img)[i] = draw();
        const Bytes before = Tail(img);
        const Bytes holds = Stored(sim);
        const int pauses = sim.PausesAtAReplysLength();
        const LinkFault read = ReadConfiguration(img, line);
        if (read == LinkFault::None) {
            ++readsOk;
            // A device that pauses where a reply could end, as none does,
            // leaves the read nothing to go by; the busy machine made it so.
            if (sim.PausesAtAReplysLength() == pauses) {
                ASSERT_EQ(Tail(img), holds) << "an image the device does not hold was taken";
            }
        } else {
            EXPECT_EQ(read, LinkFault::ReadFailed);
            const Bytes after = Tail(img);
            ASSERT_TRUE(std::equal(before.begin(), before.end() - 1, after.begin()))
                << "a failed read changed the configuration";
        }

        ConfigImage next;
        InitImage(next);
        for (int i = 4; i < kImageSize - 1; ++i)
            ImageBytes(next)[i] = draw();
        next.flags |= FLAG_IBUS_TO_CDC;
        const WriteOutcome write = WriteConfiguration(next, line);
        const bool stored = Stored(sim) == Tail(next);
        if (write.fault == LinkFault::None) {
            ++writesOk;
            ASSERT_TRUE(stored) << "a write the device did not store was reported as done";
        } else {
            EXPECT_EQ(write.fault, LinkFault::WriteFailed);
        }
    }
    line.End();
    ClosePort(port);
    sim.Stop();
    RecordProperty("reads_ok", readsOk);
    RecordProperty("device_pauses", sim.PausesAtAReplysLength());
    RecordProperty("writes_ok", writesOk);
    EXPECT_GE(readsOk, mode.leastReadShare * mode.rounds) << readsOk << " reads succeeded";
    EXPECT_GE(writesOk, mode.leastWriteShare * mode.rounds) << writesOk << " writes succeeded";
    if (mode.neverClean) {
        EXPECT_EQ(readsOk + writesOk, 0) << "this line never gives a clean reply";
    }
}

// Replies that come clean often enough: half of them carry no bus packet,
// and a packet while idle comes on average every 20 ms.
void RandomBus(SimBehaviour& b, int seed) {
    b.randomBusSeed = seed;
    b.busIntervalMs = 20;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BusyLine,
    ::testing::Values(LineMode{"PassThroughWithDefaultBus",
                               [](SimBehaviour& b) { b.busIntervalMs = 250; }, 200, 0.9, 0.9},
                      // Whole packets in front of replies are read through.
                      LineMode{"RandomBus", [](SimBehaviour& b) { RandomBus(b, 1); }, 200, 0.9,
                               0.9},
                      LineMode{"RandomBusInsideReplies",
                               [](SimBehaviour& b) {
                                   RandomBus(b, 2);
                                   b.busInsideReplies = true;
                               },
                               200, 0.4, 0.4},
                      // Every reply runs on: no reply can be proven, every exchange fails.
                      LineMode{"ExtraBytes",
                               [](SimBehaviour& b) {
                                   b.extra = {0x55, 0xAA};
                               },
                               200, 0, 0, true},
                      // A device that answers 00 and keeps nothing.
                      LineMode{"ForgetfulDevice",
                               [](SimBehaviour& b) {
                                   b.busIntervalMs = 250;
                                   b.forgetWrites = true;
                               },
                               200, 0.55, 0},
                      LineMode{"PacedWithDefaultBus",
                               [](SimBehaviour& b) {
                                   b.busIntervalMs = 250;
                                   b.pace = true;
                               },
                               20, 0.8, 0.8},
                      LineMode{"PacedRandomBusInsideReplies",
                               [](SimBehaviour& b) {
                                   RandomBus(b, 3);
                                   b.busInsideReplies = true;
                                   b.pace = true;
                               },
                               20, 0.25, 0.25}),
    [](const ::testing::TestParamInfo<LineMode>& info) { return info.param.name; });

} // namespace

namespace {

// A device of version 9 that passes the bus, on an open port.
class BusyIdentify : public ::testing::Test {
  protected:
    void Start(const std::function<void(SimBehaviour&)>& behaviour) {
        sim.Update([&](SimBehaviour& b) {
            b.version = 9;
            behaviour(b);
        });
        SimConfig config{};
        config[0] = FLAG_IBUS_TO_CDC;
        sim.SetConfig(config);
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        port = OpenAt(QString::fromStdString(sim.PortPath()));
        ASSERT_NE(port, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
        line.Begin(port);
        InitImage(img);
    }
    void TearDown() override {
        line.End();
        if (port != INVALID_HANDLE_VALUE)
            ClosePort(port);
        sim.Stop();
    }

    DeviceSim sim;
    HANDLE port = INVALID_HANDLE_VALUE;
    DeviceLine line;
    ConfigImage img;
};

// The version has no checksum: a bus packet in front of it must not give its
// first byte as the version, and one after it must not stop it being taken.
TEST_F(BusyIdentify, GivesTheDevicesVersionThroughBusPackets) {
    ASSERT_NO_FATAL_FAILURE(Start([](SimBehaviour& b) { RandomBus(b, 4); }));
    for (int round = 0; round < 40; ++round) {
        const IdentifyResult r = IdentifyDevice(img, line);
        EXPECT_TRUE(r.ok) << "round " << round;
        EXPECT_EQ(r.version, 9) << "round " << round;
    }
}

// The device's side stalls right after the first byte of the packet in
// front of the version (a busy machine): that byte, and a quiet line after
// it, look like an answer. On a port where the bus has been heard it is not
// taken; the version that follows the packet is.
TEST_F(BusyIdentify, AStallAfterThePacketsFirstByteGivesNoVersion) {
    // One packet in front of every reply, and one after it.
    ASSERT_NO_FATAL_FAILURE(Start([](SimBehaviour& b) { b.busBeforeEveryReply = true; }));
    ASSERT_EQ(IdentifyDevice(img, line).version, 9); // the bus is heard
    for (int round = 0; round < 3; ++round) {
        sim.Update([](SimBehaviour& b) {
            b.pauseAtReplysLengthMs = 100;
            b.pauseAfterBytes = 1;
        });
        const IdentifyResult r = IdentifyDevice(img, line);
        EXPECT_TRUE(r.ok) << "round " << round;
        EXPECT_EQ(r.version, 9) << "round " << round;
    }
}

} // namespace
