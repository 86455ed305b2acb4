// Ports used from several threads at once: each thread exchanges with its
// own device undisturbed, and a port is refused to any thread but the one
// that opened it. Run under ThreadSanitizer too (scripts/test.sh).
#include "DeviceProtocol.h"
#include "DeviceSim.h"
#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

SimConfig Pattern(uint8_t seed) {
    SimConfig c;
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = static_cast<uint8_t>(seed + i * 3);
    c[0] &= static_cast<uint8_t>(~FLAG_IBUS_TO_CDC);
    return c;
}

std::vector<uint8_t> Tail(const ConfigImage& img) {
    return std::vector<uint8_t>(ImageBytes(img) + 4, ImageBytes(img) + kImageSize);
}

} // namespace

TEST(PortThreads, EachThreadExchangesWithItsOwnDevice) {
    DeviceSim sims[2];
    std::string error;
    for (int i = 0; i < 2; ++i) {
        sims[i].SetConfig(Pattern(static_cast<uint8_t>(0x10 * (i + 1))));
        ASSERT_TRUE(sims[i].Start(&error)) << error;
    }
    std::atomic<int> good[2] = {0, 0};
    auto work = [&](int i) {
        // Each thread opens with settings of its own, at the same time.
        HANDLE port = OpenAt(QString::fromStdString(sims[i].PortPath()));
        DeviceLine line;
        line.Begin(port); // takes the read time-out of this thread's PortSettings
        if (port == INVALID_HANDLE_VALUE)
            return;
        const SimConfig held = sims[i].Config();
        for (int round = 0; round < 10; ++round) {
            ConfigImage img;
            InitImage(img);
            if (ReadDeviceConfig(img, line) &&
                Tail(img) == std::vector<uint8_t>(held.begin(), held.end()))
                ++good[i];
        }
        line.End();
        ClosePort(port);
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(good[0], 10);
    EXPECT_EQ(good[1], 10);
}

TEST(PortThreads, AnotherThreadsPortIsRefused) {
    DeviceSim sim;
    sim.SetConfig(Pattern(0x40));
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    HANDLE port = OpenAt(QString::fromStdString(sim.PortPath()));
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
    DeviceLine line(port);
    bool readThere = true;
    HANDLE copy = port;
    std::thread other([&] {
        ConfigImage img;
        InitImage(img);
        DeviceLine borrowed(copy);
        readThere = ReadDeviceConfig(img, borrowed);
        ClosePort(copy); // refused too: the port stays open for its owner
    });
    other.join();
    EXPECT_FALSE(readThere);
    EXPECT_TRUE(sim.Requests().empty()) << "nothing was sent from the other thread";
    ConfigImage img;
    InitImage(img);
    EXPECT_TRUE(ReadDeviceConfig(img, line)) << "the owner still has its port";
    line.End();
    ClosePort(port);
}
