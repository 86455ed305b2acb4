// Reads and writes on a busy bus: the simulated device passes a vehicle bus
// replayed from a capture (sim/captures/steering-wheel.bin) to the serial
// port at the bus's own pace, and answers at 19200 baud. Each round writes
// a configuration of random bytes (pass-through on) and reads it back; what
// the link reports is checked against what the device holds. Each round
// also asks for the version, which has no checksum to go by.
//
// Modes: a packet between every request and its reply with gaps of 5 to
// 50 ms between packets; the bus back to back with no gap at all (and a
// packet before every reply); packets inside half the replies.
//
//   bench_busy_bus CAPTURE [ROUNDS]
#include "BenchCapture.h"
#include "BenchPort.h"
#include "BenchStats.h"
#include "DeviceProtocol.h"
#include "DeviceSim.h"
#include "UComPort.h"

#include <QCoreApplication>

#include <cstdlib>
#include <functional>
#include <random>

namespace {

constexpr int kVersion = 9;

struct Mode {
    const char* key;
    std::function<void(SimBehaviour&)> behaviour;
};

std::vector<uint8_t> Tail(const ConfigImage& img) {
    return std::vector<uint8_t>(ImageBytes(img) + 4, ImageBytes(img) + kImageSize);
}

std::vector<uint8_t> Stored(const DeviceSim& sim) {
    const SimConfig c = sim.Config();
    return std::vector<uint8_t>(c.begin(), c.end());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<uint8_t> capture;
    if (!LoadCapture(argc, argv, "bench_busy_bus CAPTURE [ROUNDS]", capture))
        return argc < 2 ? 2 : 1;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 100;

    const Mode modes[] = {
        {"gaps",
         [](SimBehaviour& b) {
             b.busBeforeEveryReply = true;
             b.busGapMinMs = 5;
             b.busGapMaxMs = 50;
         }},
        {"back_to_back", [](SimBehaviour& b) { b.busBeforeEveryReply = true; }},
        {"inside",
         [](SimBehaviour& b) {
             b.busInsideReplies = true;
             b.busGapMinMs = 5;
             b.busGapMaxMs = 50;
         }},
    };
    std::mt19937 random(11);
    int status = 0;
    for (const Mode& mode : modes) {
        DeviceSim sim;
        SimBehaviour b;
        b.pace = true;
        b.version = kVersion;
        b.busCapture = capture;
        b.randomBusSeed = 5;
        mode.behaviour(b);
        sim.SetBehaviour(b);
        SimConfig start{};
        start[0] = FLAG_IBUS_TO_CDC;
        sim.SetConfig(start);
        std::string error;
        if (!sim.Start(&error)) {
            std::fprintf(stderr, "simulated device: %s\n", error.c_str());
            return 1;
        }
        HANDLE port = OpenBenchPort(sim.PortPath());
        if (port == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "open: %s\n", LastPortError.toUtf8().constData());
            return 1;
        }
        DeviceLine line(port);
        int readsOk = 0, readsOnce = 0, readsFalse = 0;
        int writesOk = 0, writesOnce = 0, writesFalse = 0;
        int versionsOk = 0, versionsOnce = 0, versionsFalse = 0;
        for (int round = 0; round < rounds; ++round) {
            ConfigImage asked;
            InitImage(asked);
            const size_t beforeIdentify = sim.Requests().size();
            const IdentifyResult id = IdentifyDevice(asked, line);
            if (id.ok) {
                ++versionsOk;
                versionsOnce += sim.Requests().size() - beforeIdentify == 1;
                versionsFalse += id.version != kVersion;
            }
            ConfigImage img;
            InitImage(img);
            for (int i = 4; i < kImageSize - 1; ++i)
                ImageBytes(img)[i] = static_cast<uint8_t>(random());
            img.flags |= FLAG_IBUS_TO_CDC;
            size_t before = sim.Requests().size();
            const WriteResult w = WriteDeviceConfig(img, line);
            const size_t writeRequests = sim.Requests().size() - before;
            if (w.ok) {
                ++writesOk;
                writesOnce += writeRequests == 2; // the write and one read-back
                writesFalse += Stored(sim) != Tail(img);
            }
            ConfigImage got;
            InitImage(got);
            before = sim.Requests().size();
            const bool r = ReadDeviceConfig(got, line);
            const size_t readRequests = sim.Requests().size() - before;
            if (r) {
                ++readsOk;
                readsOnce += readRequests == 1;
                readsFalse += Tail(got) != Stored(sim);
            }
        }
        line.End();
        ClosePort(port);
        sim.Stop();
        const std::string k = std::string("busy.") + mode.key;
        Result(k + ".reads_ok", readsOk);
        Result(k + ".reads_in_one_exchange", readsOnce);
        Result(k + ".reads_false", readsFalse);
        Result(k + ".writes_ok", writesOk);
        Result(k + ".writes_in_one_exchange", writesOnce);
        Result(k + ".writes_false", writesFalse);
        Result(k + ".versions_ok", versionsOk);
        Result(k + ".versions_in_one_exchange", versionsOnce);
        Result(k + ".versions_false", versionsFalse);
        Result(k + ".rounds", rounds);
        if (readsFalse || writesFalse || versionsFalse)
            status = 1;
    }
    return status;
}
