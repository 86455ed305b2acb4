// The exchanges over a real pseudo-terminal with replies that arrive in
// pieces at fuzzed times. The first input byte picks the exchange (identify,
// read or write) and, for a write, whether the device keeps what it is sent;
// the rest is a list of pieces, each a header byte (bits 0-4: length - 1,
// bits 5-7: pause before it in 2 ms steps) followed by its bytes. A thread
// plays the device: it answers every request of the exchange with the
// pieces (a write's read-back with what it holds). Whatever arrives, the
// exchange may only accept a reply that was sent, a read may change the
// image only by a whole reply, and a write counts only when the device keeps
// it. The port's read time-out is cut to 30 ms to keep runs short.
#include "DeviceProtocol.h"
#include "FuzzCheck.h"
#include "UComPort.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Line {
    int master = -1;
    int slave = -1; // held open so the terminal outlives nothing
    HANDLE port = INVALID_HANDLE_VALUE;
    DeviceLine* deviceLine = nullptr; // the exchanges' line on port, for the whole run
};

Line& TheLine() {
    static Line line = [] {
        static int argc = 1;
        static char name[] = "fuzz_port_exchange";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        Line l;
        l.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        FUZZ_CHECK(l.master >= 0);
        char path[256];
        FUZZ_CHECK(::grantpt(l.master) == 0 && ::unlockpt(l.master) == 0 &&
                   ::ptsname_r(l.master, path, sizeof path) == 0);
        l.slave = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
        struct termios tio;
        FUZZ_CHECK(l.slave >= 0 && ::tcgetattr(l.slave, &tio) == 0);
        ::cfmakeraw(&tio);
        ::tcsetattr(l.slave, TCSANOW, &tio);
        SetDefaultSettings();
        PortSettings.PortName = QString::fromLocal8Bit(path);
        PortSettings.ReadTimeout = 30;
        l.port = OpenPort();
        FUZZ_CHECK(l.port != INVALID_HANDLE_VALUE);
        l.deviceLine = new DeviceLine(l.port);
        return l;
    }();
    return line;
}

// Reads count bytes from the master side, waiting at most timeoutMs.
Bytes Receive(int fd, size_t count, int timeoutMs) {
    Bytes got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        struct pollfd pfd = {fd, POLLIN, 0};
        if (left <= 0 || ::poll(&pfd, 1, static_cast<int>(left)) <= 0)
            break;
        uint8_t buf[256];
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, count - got.size()));
        if (n <= 0)
            break;
        got.insert(got.end(), buf, buf + n);
    }
    return got;
}

void Send(int fd, const Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1024)
        return 0;
    Line& line = TheLine();
    const int exchange = data[0] % 3;

    // The pieces of the reply.
    struct Piece {
        int pauseMs;
        Bytes bytes;
    };
    std::vector<Piece> pieces;
    Bytes sent;
    for (size_t i = 1; i < size;) {
        const uint8_t h = data[i++];
        const size_t len = std::min<size_t>((h & 0x1F) + 1, size - i);
        Piece p{(h >> 5) * 2, Bytes(data + i, data + i + len)};
        i += len;
        sent.insert(sent.end(), p.bytes.begin(), p.bytes.end());
        pieces.push_back(std::move(p));
    }

    ConfigImage img;
    for (int i = 0; i < kImageSize; ++i)
        ImageBytes(img)[i] = static_cast<uint8_t>(0x5B + 11 * i);
    img.sync = 0xFFFF;
    img.format = 1;
    const ConfigImage start = img;
    const size_t requestLength = exchange == 0 ? kIdentifyRequestLength : kConfigRequestLength;

    // The device: answers each request until the exchange is over.
    const bool keeps = (data[0] / 3) % 2 == 1;
    std::vector<Bytes> requests;
    std::atomic<bool> over{false};
    std::thread device([&] {
        Bytes in;
        while (!over) {
            const Bytes got = Receive(line.master, requestLength - in.size(), 10);
            in.insert(in.end(), got.begin(), got.end());
            if (in.size() < requestLength)
                continue;
            requests.push_back(in);
            const bool readBack = exchange == 2 && in[3] == CMD_READ_CONFIG;
            in.clear();
            if (readBack) {
                // What the device holds: the write's bytes 4 to 154 if it
                // kept them, otherwise what it held before.
                Bytes holds(requests.front().begin() + 4, requests.front().end());
                if (!keeps)
                    holds[1] ^= 0x01;
                Send(line.master, holds);
                continue;
            }
            for (const Piece& p : pieces) {
                if (p.pauseMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(p.pauseMs));
                Send(line.master, p.bytes);
            }
        }
    });
    auto finish = [&] {
        over = true;
        device.join();
        // Nothing of this input is left for the next.
        while (!Receive(line.master, 4096, 1).empty()) {
        }
    };

    // How the device cuts what it receives into requests depends on when
    // bytes cross between one input and the next, so only what the exchange
    // reports is checked against what was sent.
    if (exchange == 0) {
        const IdentifyResult r = IdentifyDevice(img, *line.deviceLine);
        finish();
        if (r.ok) {
            FUZZ_CHECK(std::find(sent.begin(), sent.end(), r.version) != sent.end() &&
                       r.version >= 1 && r.version <= 254);
        }
        FUZZ_CHECK(img.command == CMD_IDENTIFY);
    } else if (exchange == 1) {
        const bool ok = ReadDeviceConfig(img, *line.deviceLine);
        finish();
        Bytes expected(ImageBytes(start), ImageBytes(start) + kImageSize);
        expected[3] = CMD_READ_CONFIG;
        expected[kImageSize - 1] = 0;
        if (ok) {
            FUZZ_CHECK(sent.size() >= size_t(kReadReplyLength));
            FUZZ_CHECK(std::memcmp(ImageBytes(img) + 4, sent.data(), kReadReplyLength) == 0);
            FUZZ_CHECK(std::memcmp(ImageBytes(img), expected.data(), 4) == 0);
        } else {
            FUZZ_CHECK(std::memcmp(ImageBytes(img), expected.data(), kImageSize) == 0);
        }
    } else {
        const WriteResult r = WriteDeviceConfig(img, *line.deviceLine);
        finish();
        Bytes expected(ImageBytes(start), ImageBytes(start) + kImageSize);
        expected[3] = CMD_WRITE_CONFIG;
        expected[kImageSize - 1] = XorChecksum(expected.data(), kImageSize - 1);
        FUZZ_CHECK(std::memcmp(ImageBytes(img), expected.data(), kImageSize) == 0);
        if (r.ok)
            FUZZ_CHECK(keeps && !sent.empty());
    }
    return 0;
}
