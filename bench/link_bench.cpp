// The exchanges on a real line rate: the simulated device paces every byte
// at 19200 baud 8N1 (a byte every 10/19200 s), and each exchange is measured
// against the time its bytes take on the wire: a read (its request and
// reply, then the quiet gap that proves the reply) and a write (its request
// and status, then the read-back). Also the connect (open with its fixed
// pause, then identify) and the read time-out against a silent device.
//
//   bench_link [ROUNDS]
#include "BenchPort.h"
#include "BenchStats.h"
#include "DeviceProtocol.h"
#include "DeviceSim.h"
#include "UComPort.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Time on the wire of n bytes at 19200 baud, 10 bits each.
double WireMs(int bytes) {
    return bytes * 10.0 * 1000.0 / 19200.0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;

    DeviceSim sim;
    std::string error;
    if (!sim.Start(&error)) {
        std::fprintf(stderr, "simulated device: %s\n", error.c_str());
        return 1;
    }
    sim.Update([](SimBehaviour& b) { b.pace = true; });
    // The device holds a configuration as this program writes it: with the
    // write's checksum at its end, and no bus data.
    ConfigImage img;
    InitImage(img);
    for (int i = 4; i < kImageSize - 1; ++i)
        ImageBytes(img)[i] = static_cast<uint8_t>(i * 7 + 2);
    img.flags = 0;
    PrepareWrite(img);
    SimConfig config{};
    std::copy(ImageBytes(img) + 4, ImageBytes(img) + kImageSize, config.begin());
    sim.SetConfig(config);
    std::vector<double> connect, openOnly, read, write;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        HANDLE port = OpenBenchPort(sim.PortPath());
        const double opened = Ms(start);
        DeviceLine line(port);
        const IdentifyResult id = IdentifyDevice(img, line);
        connect.push_back(Ms(start));
        openOnly.push_back(opened);
        if (port == INVALID_HANDLE_VALUE || !id.ok) {
            std::fprintf(stderr, "connect failed: %s\n", LastPortError.toUtf8().constData());
            return 1;
        }
        for (int k = 0; k < 3; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            auto t = Clock::now();
            const bool readOk = ReadDeviceConfig(img, line);
            read.push_back(Ms(t));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            t = Clock::now();
            const bool writeOk = WriteDeviceConfig(img, line).ok;
            write.push_back(Ms(t));
            if (!readOk || !writeOk) {
                std::fprintf(stderr, "exchange failed\n");
                return 1;
            }
        }
        line.End();
        ClosePort(port);
    }

    // The read time-out: a device that answers nothing.
    sim.Update([](SimBehaviour& b) { b.silent = true; });
    std::vector<double> timeout;
    HANDLE port = OpenBenchPort(sim.PortPath());
    for (int i = 0; i < rounds; ++i) {
        uint8_t reply[kReadReplyLength];
        const auto t = Clock::now();
        const int32_t n = ReadBuffer(port, reply, kReadReplyLength);
        timeout.push_back(Ms(t));
        if (n != 0) {
            std::fprintf(stderr, "a silent device answered\n");
            return 1;
        }
    }
    ClosePort(port);
    sim.Stop();

    const double identifyWire = WireMs(kIdentifyRequestLength + kIdentifyReplyLength);
    const double readWire = WireMs(kConfigRequestLength + kReadReplyLength);
    // The write, then the read-back.
    const double writeWire =
        WireMs(kConfigRequestLength + kWriteReplyLength + kConfigRequestLength + kReadReplyLength);
    Samples("link.connect_ms", connect);
    Samples("link.open_ms", openOnly);
    Samples("link.read_ms", read);
    Samples("link.write_ms", write);
    Samples("link.timeout_ms", timeout);
    Result("link.connect_ms", Median(connect));
    Result("link.connect_bound_ms", 100 + identifyWire);
    Result("link.connect_over_ms", Median(connect) - 100 - identifyWire);
    Result("link.read_ms", Median(read));
    Result("link.read_wire_ms", readWire);
    Result("link.read_ratio", Median(read) / readWire);
    Result("link.write_ms", Median(write));
    Result("link.write_wire_ms", writeWire);
    Result("link.write_ratio", Median(write) / writeWire);
    Result("link.timeout_ms", Median(timeout));
    Result("link.timeout_over_ms", Median(timeout) - 500);
    return 0;
}
