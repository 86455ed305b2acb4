// The bus framer's speed: a capture of about 1 MB (the steering wheel's and
// other modules' packets, with a run of noise now and then) framed in the
// chunks a serial port hands over, against the rate of the bus itself
// (9600 baud, 11 bits a byte: about 870 bytes a second).
//
//   bench_bus_framer [ROUNDS]
#include "BenchStats.h"
#include "BusFramer.h"

#include <chrono>
#include <cstdlib>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> Capture(size_t size) {
    const std::vector<std::vector<uint8_t>> packets = {
        bus::MakePacket(0x50, 0x68, {0x32, 0x11}),                   // volume +
        bus::MakePacket(0x50, 0x68, {0x3B, 0x01}),                   // forward press
        bus::MakePacket(0x50, 0xC8, {0x01}),                         // telephone present?
        bus::MakePacket(0x80, 0xBF, {0x18, 0x2A, 0x1F}),             // speed
        bus::MakePacket(0x68, 0x18, {0x38, 0x00, 0x00}),             // changer status request
        bus::MakePacket(0x68, 0x3B, std::vector<uint8_t>(30, 0x41)), // a display text
    };
    std::mt19937 random(1);
    std::vector<uint8_t> capture;
    while (capture.size() < size) {
        const auto& p = packets[random() % packets.size()];
        capture.insert(capture.end(), p.begin(), p.end());
        if (random() % 50 == 0)
            capture.push_back(static_cast<uint8_t>(random())); // a stray byte
    }
    return capture;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    const std::vector<uint8_t> capture = Capture(1 << 20);
    std::vector<double> ms;
    size_t packets = 0;
    for (int round = 0; round < rounds; ++round) {
        bus::BusFramer framer;
        std::vector<bus::BusItem> items;
        packets = 0;
        const auto start = Clock::now();
        // 32-byte chunks, as a serial port hands over a busy line.
        for (size_t at = 0; at < capture.size(); at += 32) {
            framer.Feed(capture.data() + at, std::min<size_t>(32, capture.size() - at), &items);
            for (const bus::BusItem& item : items)
                packets += item.kind == bus::BusItem::Packet;
            items.clear();
        }
        framer.Finish(&items);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double busSeconds = bus::BusSeconds(static_cast<long long>(capture.size()));
    Samples("bus.framer_ms", ms);
    Result("bus.framer_capture_bytes", static_cast<double>(capture.size()));
    Result("bus.framer_packets", static_cast<double>(packets));
    Result("bus.framer_ms", Median(ms));
    Result("bus.framer_bus_seconds", busSeconds);
    Result("bus.framer_ratio", busSeconds * 1000 / Median(ms));
    return 0;
}
