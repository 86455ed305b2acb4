// tavrel-devsim: plays the device on a pseudo-terminal so that the
// configurator can be tried, tested and measured without hardware.

#include "DeviceSim.h"
#include "FilePlatform.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

const char kHelp[] =
    R"(Usage: tavrel-devsim [options]

Plays the configurable USB device on a pseudo-terminal. The first line
printed is the path of the terminal; open it in the configurator as the
port name (an absolute path is used as it is). Whenever the device comes
back after vanishing, the new path is printed as a further line.

The device answers:
  identify  FF FF 01 01 00          with its version byte
  read      FF FF 01 02 + 151 bytes with the 151 bytes of its configuration
  write     FF FF 01 03 + 151 bytes by storing bytes 4..154 and answering 00,
                                    or 01 (storing nothing) when the last
                                    byte is not the XOR of bytes 0..153
The configuration starts as 151 zero bytes unless --state names a file that
holds one. While bit 0 of the configuration's first byte (pass bus data to
the serial port) is set, a bus packet follows every reply (once a packet's
time on the bus, 6.9 ms, has passed, unless the next request comes first)
and is sent every --bus-interval milliseconds while the device is idle; with
--random-bus the packets come at random moments instead. With --bus-replay
the device plays a capture of a busy bus instead, in a loop: packet after
packet, each byte once it has come in off the bus (9600 baud 8E1, 1.146 ms a
byte); a request that comes in during a packet is answered after that
packet's last byte, and the replay goes on after the reply.

Options:
  --link PATH          also make PATH a symbolic link to the terminal; it
                       follows the device when it comes back
  --state FILE         keep the configuration in FILE (151 bytes; a 155-byte
                       configuration file is accepted to start from)
  --version N          identify answer, 0..255 (default 1); 0 and 255 play
                       a device that answers wrongly
  --identify-byte N    the same as --version
  --silent             answer nothing
  --short N            send only the first N bytes of every reply
  --extra HEX          send these bytes after every reply (e.g. 55AA)
  --delay MS           wait MS milliseconds before every reply
  --write-status N     answer every write with status byte N
  --bus-interval MS    bus packet period (default 250; 0: only after replies)
  --random-bus SEED    bus packets at random moments, drawn from SEED (the
                       same seed gives the same draws): while idle, on
                       average every --bus-interval milliseconds, and right
                       before half of the replies
  --bus-inside-replies with --random-bus or --bus-replay: also a packet inside
                       half of the replies, at a random place
  --bus-before-replies a whole bus packet (with --bus-replay the replay's next
                       one) between every request and its reply
  --bus-replay FILE    replay FILE, the raw bytes of a bus as recorded (the
                       format the monitor saves; at most 1 MiB), in a loop;
                       with --random-bus the seed draws the pauses and a
                       packet before half of the replies
  --bus-gap MIN[-MAX]  pause between two replayed packets, in milliseconds,
                       drawn evenly from MIN..MAX (default 0: back to back)
  --forget-writes      answer writes as usual but store nothing
  --vanish-after N     during the first reply, vanish after N of its bytes
                       (the terminal is closed and its path disappears)
  --reappear-after MS  after vanishing, come back MS milliseconds later on a
                       new terminal (default: stay gone)
  --pace               send and receive every byte at the line rate,
                       19200 baud 8N1 (520.8 us a byte)
  --verbose            describe every request and reply on standard error
  --help               show this text
Numbers may be decimal or hexadecimal with 0x. The program runs until it is
interrupted (Ctrl+C) or terminated.
)";

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
    gStop = 1;
}

bool ParseSwitchNumber(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || v < low || v > high)
        return false;
    *value = v;
    return true;
}

bool ParseSwitchBytes(const std::string& text, std::vector<uint8_t>* bytes) {
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == ',')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        digits += c;
    }
    if (digits.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes->push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return true;
}

int Usage(const std::string& problem) {
    std::cerr << "tavrel-devsim: " << problem << "\nTry --help.\n";
    return 2;
}

// A capture larger than this is no recording of a bus one would replay.
constexpr size_t kMaxCaptureBytes = 1024 * 1024;

// Reads a bus capture whole; on failure *problem says why.
bool ReadCapture(const std::string& path, std::vector<uint8_t>* bytes, std::string* problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *problem = "cannot read the bus capture " + path + ": " + std::strerror(errno);
        return false;
    }
    bytes->clear();
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes->insert(bytes->end(), chunk, chunk + in.gcount());
        if (bytes->size() > kMaxCaptureBytes) {
            *problem = "the bus capture " + path + " is larger than 1 MiB";
            return false;
        }
    }
    if (in.bad()) {
        *problem = "cannot read the bus capture " + path;
        return false;
    }
    if (bytes->empty()) {
        *problem = "the bus capture " + path + " is empty";
        return false;
    }
    return true;
}

// MIN or MIN-MAX, milliseconds, MIN <= MAX.
bool ParseGap(const std::string& text, int* minMs, int* maxMs) {
    const size_t dash = text.find('-', 1);
    long low = 0, high = 0;
    if (!ParseSwitchNumber(text.substr(0, dash).c_str(), 0, 600000, &low))
        return false;
    high = low;
    if (dash != std::string::npos &&
        !ParseSwitchNumber(text.substr(dash + 1).c_str(), low, 600000, &high))
        return false;
    *minMs = static_cast<int>(low);
    *maxMs = static_cast<int>(high);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    fileplatform::EnsureStandardDescriptors();
    DeviceSim sim;
    SimBehaviour behaviour;
    behaviour.busIntervalMs = 250;
    bool verbose = false;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char** out) {
            if (i + 1 >= argc)
                return false;
            *out = argv[++i];
            return true;
        };
        auto number = [&](long low, long high, long* out) {
            const char* text = nullptr;
            return value(&text) && ParseSwitchNumber(text, low, high, out);
        };
        const char* text = nullptr;
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (arg == "--link") {
            if (!value(&text))
                return Usage("--link needs a path");
            sim.SetLinkPath(text);
        } else if (arg == "--state") {
            if (!value(&text))
                return Usage("--state needs a file");
            sim.SetStateFile(text);
        } else if (arg == "--version" || arg == "--identify-byte") {
            if (!number(0, 255, &n))
                return Usage(arg + " needs a number 0..255");
            behaviour.version = static_cast<int>(n);
        } else if (arg == "--silent") {
            behaviour.silent = true;
        } else if (arg == "--short") {
            if (!number(0, 1000, &n))
                return Usage("--short needs a byte count");
            behaviour.shortReply = static_cast<int>(n);
        } else if (arg == "--extra") {
            behaviour.extra.clear();
            if (!value(&text) || !ParseSwitchBytes(text, &behaviour.extra))
                return Usage("--extra needs hexadecimal bytes, e.g. 55AA");
        } else if (arg == "--delay") {
            if (!number(0, 600000, &n))
                return Usage("--delay needs milliseconds");
            behaviour.replyDelayMs = static_cast<int>(n);
        } else if (arg == "--write-status") {
            if (!number(0, 255, &n))
                return Usage("--write-status needs a number 0..255");
            behaviour.writeStatus = static_cast<int>(n);
        } else if (arg == "--bus-interval") {
            if (!number(0, 600000, &n))
                return Usage("--bus-interval needs milliseconds");
            behaviour.busIntervalMs = static_cast<int>(n);
        } else if (arg == "--random-bus") {
            if (!number(0, 0x7FFFFFFF, &n))
                return Usage("--random-bus needs a seed, a number");
            behaviour.randomBusSeed = static_cast<int>(n);
        } else if (arg == "--bus-inside-replies") {
            behaviour.busInsideReplies = true;
        } else if (arg == "--bus-before-replies") {
            behaviour.busBeforeEveryReply = true;
        } else if (arg == "--bus-replay") {
            std::string problem;
            if (!value(&text))
                return Usage("--bus-replay needs a file");
            if (!ReadCapture(text, &behaviour.busCapture, &problem))
                return Usage(problem);
        } else if (arg == "--bus-gap") {
            if (!value(&text) || !ParseGap(text, &behaviour.busGapMinMs, &behaviour.busGapMaxMs))
                return Usage("--bus-gap needs milliseconds, MIN or MIN-MAX (e.g. 0-20)");
        } else if (arg == "--forget-writes") {
            behaviour.forgetWrites = true;
        } else if (arg == "--vanish-after") {
            if (!number(0, 1000, &n))
                return Usage("--vanish-after needs a byte count");
            behaviour.vanishAfter = static_cast<int>(n);
        } else if (arg == "--reappear-after") {
            if (!number(0, 600000, &n))
                return Usage("--reappear-after needs milliseconds");
            behaviour.reappearAfterMs = static_cast<int>(n);
        } else if (arg == "--pace") {
            behaviour.pace = true;
        } else if (arg == "--verbose") {
            verbose = true;
        } else {
            return Usage("unknown option " + arg);
        }
    }

    sim.SetBehaviour(behaviour);
    sim.SetPathListener([](const std::string& path) {
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
    });
    if (verbose) {
        sim.SetLogger([](const std::string& line) {
            std::fprintf(stderr, "%s\n", line.c_str());
            std::fflush(stderr);
        });
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    if (!sim.Start(&error)) {
        std::cerr << "tavrel-devsim: " << error << "\n";
        return 1;
    }
    std::printf("%s\n", sim.PortPath().c_str());
    std::fflush(stdout);

    while (!gStop)
        ::pause();
    sim.Stop();
    return 0;
}
