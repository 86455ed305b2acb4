// The simulated device itself: its answers, its stored configuration and
// the program that runs it.
#include "DeviceSim.h"
#include "BusFramer.h"
#include "ConfigImage.h"
#include "HexText.h"
#include "LinkTestSupport.h"
#include "TestFiles.h"
#include "TestImages.h"
#include "TestProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using testsupport::AsBytes;
using testsupport::Bytes;
using testsupport::WriteFile;

// Talks to the device through the bare terminal, with no unit in between.
class RawLine {
  public:
    // Raw mode is needed because the requests carry bytes such as 0x00, 0x13 and 0xFF: a terminal
    // in its usual mode would act on some of them, echo input and hold it back until a line end.
    // O_NOCTTY keeps the device from becoming the test's controlling terminal. When the open
    // fails, fd_ stays -1 and ok() tells.
    explicit RawLine(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        struct termios tio;
        if (fd_ >= 0 && ::tcgetattr(fd_, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~RawLine() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // The assertion also fails on a partial write. It leaves only this method, so the test itself
    // goes on to its next line.
    void Send(const Bytes& bytes) {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Gathers bytes until `count` are there, the time is up or the terminal reports an end or
    // error, and returns what came by then. Silence therefore shows as an empty or short result,
    // not as a failure. The time counts from the call, so bytes that trickle in do not extend it.
    Bytes Receive(size_t count, int timeoutMs) {
        Bytes bytes;
        Stopwatch watch;
        while (bytes.size() < count && watch.Ms() < timeoutMs) {
            struct pollfd pfd = {fd_, POLLIN, 0};
            if (::poll(&pfd, 1, static_cast<int>(timeoutMs - watch.Ms())) <= 0)
                break;
            uint8_t chunk[256];
            // Never takes more than is still asked for: what lies beyond `count` stays in the
            // terminal for the next Receive. The tests that read a reply first and its extra bytes
            // after it depend on this.
            const ssize_t n = ::read(fd_, chunk, std::min(sizeof chunk, count - bytes.size()));
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

  private:
    int fd_ = -1;
};

// Builds a whole write request of kImageSize bytes: four header bytes, the configuration, and as
// its last byte the checksum over everything before it. For a bad checksum the lowest bit is
// flipped, so the request is wrong in that one byte only.
Bytes WriteRequest(uint8_t fill, bool goodChecksum) {
    Bytes request = {0xFF, 0xFF, 0x01, CMD_WRITE_CONFIG};
    // Only the added bytes get `fill`; the four header bytes stay as they are.
    request.resize(kImageSize - 1, fill);
    request[4] = 0x00; // flags: no bus data
    request.push_back(XorChecksum(request.data(), kImageSize - 1) ^ (goodChecksum ? 0 : 0x01));
    return request;
}

// A read request is as long as a write request; zeros fill the place of the configuration and no
// checksum is worked out.
Bytes ReadRequest() {
    Bytes request = {0xFF, 0xFF, 0x01, CMD_READ_CONFIG};
    request.resize(kImageSize, 0x00);
    return request;
}

TEST(DeviceSim, WriteWithAWrongChecksumIsRefusedAndNotStored) {
    DeviceSim sim;
    ASSERT_TRUE(sim.Start());
    RawLine line(sim.PortPath());
    ASSERT_TRUE(line.ok());
    // Both requests carry the same fill, so the checksum alone decides between the refusal, status
    // 0x01, and the acceptance, status 0x00.
    line.Send(WriteRequest(0x33, false));
    EXPECT_EQ(line.Receive(1, 1000), Bytes{0x01});
    EXPECT_EQ(sim.Config(), SimConfig{});
    line.Send(WriteRequest(0x33, true));
    EXPECT_EQ(line.Receive(1, 1000), Bytes{0x00});
    // Index 1 is looked at because index 0 holds the flags, which WriteRequest sets to zero
    // whatever the fill.
    EXPECT_EQ(sim.Config()[1], 0x33);
}

TEST(DeviceSim, FindsRequestsAfterStrayBytesAndAnswersEach) {
    DeviceSim sim;
    sim.Update([](SimBehaviour& b) { b.version = 9; });
    ASSERT_TRUE(sim.Start());
    RawLine line(sim.PortPath());
    ASSERT_TRUE(line.ok());
    // Four stray bytes come first: 0x13, a false start FF 00, and one FF too many. The request
    // begins at the second of the three FFs in a row, so a search that gives up at the third FF
    // would miss it. The second request follows with no gap.
    line.Send({0x13, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x01, 0x01, 0x00, 0xFF, 0xFF, 0x01, 0x01, 0x00});
    EXPECT_EQ(line.Receive(2, 1000), (Bytes{0x09, 0x09}));
    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], (Bytes{0xFF, 0xFF, 0x01, 0x01, 0x00}));
    // The log of received bytes keeps the strays as well: 4 + 5 + 5 = 14.
    EXPECT_EQ(sim.Received().size(), 14u);
}

// A device that stalls where a read reply's length has been sent, inside a
// longer burst: there a reader finds the line quiet, as after a whole reply.
// The device counts such pauses, so that a test can tell a read around one
// from a read that proves something.
TEST(DeviceSim, CountsAPauseAfterAReadReplysLengthInsideABurst) {
    DeviceSim sim;
    sim.Update([](SimBehaviour& b) {
        b.extra = {0x55, 0xAA};
        b.pauseAtReplysLengthMs = 500;
    });
    ASSERT_TRUE(sim.Start());
    RawLine line(sim.PortPath());
    ASSERT_TRUE(line.ok());
    line.Send(ReadRequest());
    EXPECT_EQ(line.Receive(kSimConfigSize, 1000).size(), size_t(kSimConfigSize));
    EXPECT_TRUE(line.Receive(1, 100).empty()) << "the line is quiet after a reply's length";
    EXPECT_EQ(line.Receive(2, 1000), (Bytes{0x55, 0xAA}));
    EXPECT_TRUE(sim.WaitForPausesAtAReplysLength(1, 2000));
    EXPECT_EQ(sim.PausesAtAReplysLength(), 1);

    // A reply of just that length ends its burst there: the quiet after it
    // is no pause.
    sim.Update([](SimBehaviour& b) {
        b.extra.clear();
        b.pauseAtReplysLengthMs = 500;
    });
    line.Send(ReadRequest());
    EXPECT_EQ(line.Receive(kSimConfigSize + 1, 300).size(), size_t(kSimConfigSize));
    EXPECT_EQ(sim.PausesAtAReplysLength(), 1);
}

// What a device with random bus packets sends for a few read requests.
Bytes RandomBusAnswers(int seed) {
    DeviceSim sim;
    SimConfig config{};
    config[0] = FLAG_IBUS_TO_CDC;
    config[1] = 0x77;
    sim.SetConfig(config);
    sim.Update([&](SimBehaviour& b) {
        b.randomBusSeed = seed;
        b.busInsideReplies = true;
        b.busIntervalMs = 0; // none while idle: only around and inside replies
    });
    // An empty result does not pass unseen: the caller expects more than eight replies' worth of
    // bytes.
    if (!sim.Start())
        return {};
    RawLine line(sim.PortPath());
    Bytes all;
    for (int i = 0; i < 8; ++i) {
        line.Send(ReadRequest());
        // Leaves room for 12 bytes of packets beside the reply. Usually fewer come, and the read
        // then ends after 150 ms; any beyond that are picked up in the next round.
        const Bytes got = line.Receive(kSimConfigSize + 12, 150);
        all.insert(all.end(), got.begin(), got.end());
    }
    return all;
}

TEST(DeviceSim, RandomBusPacketsFollowTheirSeed) {
    const Bytes first = RandomBusAnswers(11);
    const Bytes again = RandomBusAnswers(11);
    const Bytes other = RandomBusAnswers(12);
    EXPECT_EQ(first, again) << "the same seed, the same bytes";
    EXPECT_NE(first, other);
    // Some replies carry packets: more than eight bare replies came.
    EXPECT_GT(first.size(), size_t(8 * kSimConfigSize));
    // Packets are six bytes long, so they leave the remainder alone. With replies of 151 bytes, 8
    // * 151 = 1208 leaves 2, and so must the total; a packet cut short would change it.
    EXPECT_EQ(first.size() % 6, size_t(8 * kSimConfigSize) % 6) << "whole packets only";
}

// --- Replaying a bus capture -----------------------------------------------------

// A busy bus, made here: the steering-wheel packets of the bus's public
// description, packets of other modules (one as long as packets get, so
// that a request easily comes in while it is under way) and a run of noise
// (a packet cut short).
Bytes TestCapture() {
    using bus::MakePacket;
    const std::string title = "CD 1-01  TRACK 07  00:42";
    Bytes longTitle = {0xA5, 0x62, 0x01, 0x41};
    for (char c : title)
        longTitle.push_back(static_cast<uint8_t>(c));
    const Bytes parts[] = {
        MakePacket(0x50, 0x68, {0x32, 0x11}),       // MFL > RAD volume +
        MakePacket(0x80, 0xBF, {0x11, 0x03}),       // IKE > GLO ignition position 2
        MakePacket(0x68, 0x3B, longTitle),          // RAD > GT header field text
        MakePacket(0x50, 0x68, {0x3B, 0x01}),       // MFL > RAD forward press
        MakePacket(0x50, 0x68, {0x3B, 0x21}),       // MFL > RAD forward release
        {0x68, 0x05, 0x18},                         // noise: a request cut short
        MakePacket(0x50, 0xC8, {0x01}),             // MFL > TEL is a telephone there?
        MakePacket(0x18, 0x68, {0x39, 0x00, 0x02}), // CDC > RAD status
        MakePacket(0x50, 0x68, {0x3B, 0x08}),       // MFL > RAD back press
    };
    Bytes capture;
    for (const Bytes& part : parts)
        capture.insert(capture.end(), part.begin(), part.end());
    return capture;
}

} // namespace

namespace bus {
bool operator==(const BusItem& a, const BusItem& b) {
    return a.kind == b.kind && a.bytes == b.bytes;
}
void PrintTo(const BusItem& item, std::ostream* os) {
    *os << (item.kind == BusItem::Packet ? "packet" : "noise");
    if (!item.bytes.empty())
        *os << ' ' << Hex(item.bytes.data(), item.bytes.size());
}
} // namespace bus

namespace {

std::vector<bus::BusItem> Items(const Bytes& bytes, bool toTheEnd) {
    std::vector<bus::BusItem> items;
    bus::BusFramer framer;
    framer.Feed(bytes.data(), bytes.size(), &items);
    if (toTheEnd)
        framer.Finish(&items);
    return items;
}

// The capture's items in the order a replay sends them, round and round;
// Packet() takes the way a packet before or inside a reply does: up to the
// end of the next packet, noise in front of it included.
class Loop {
  public:
    explicit Loop(const Bytes& capture) : items_(Items(capture, true)) {}
    size_t Size() const { return items_.size(); }
    const bus::BusItem& Item(size_t i) const { return items_[i % items_.size()]; }
    Bytes Packet() {
        Bytes bytes;
        for (;;) {
            const bus::BusItem& item = Item(next_++);
            bytes.insert(bytes.end(), item.bytes.begin(), item.bytes.end());
            if (item.kind == bus::BusItem::Packet)
                return bytes;
        }
    }

  private:
    std::vector<bus::BusItem> items_;
    size_t next_ = 0;
};

// A configuration that passes bus data (or not) and whose read reply no
// bus bytes resemble.
SimConfig ReplyConfig(bool passBus) {
    SimConfig config;
    config.fill(0xEE);
    config[0] = passBus ? FLAG_IBUS_TO_CDC : 0x00;
    return config;
}

Bytes ReplyOf(const SimConfig& config) {
    return Bytes(config.begin(), config.end());
}

// Back to back, with requests coming in at any moment: what comes out,
// replies taken away, is the capture item for item, round and round, and
// every reply is whole and stands between two items.
TEST(DeviceSimReplay, SendsTheCaptureItemForItemAndNeverCutsAPacketWithAReply) {
    const Bytes capture = TestCapture();
    const SimConfig config = ReplyConfig(true);
    const Bytes reply = ReplyOf(config);
    DeviceSim sim;
    sim.SetConfig(config);
    sim.Update([&](SimBehaviour& b) { b.busCapture = capture; });
    ASSERT_TRUE(sim.Start());
    RawLine line(sim.PortPath());
    ASSERT_TRUE(line.ok());

    const int requests = 6;
    Bytes stream;
    for (int i = 0; i < requests; ++i) {
        // A request at a place in the replay that drifts from round to round.
        const Bytes got = line.Receive(17 + 9 * i, 2000);
        stream.insert(stream.end(), got.begin(), got.end());
        line.Send(ReadRequest());
    }
    const size_t total = requests * reply.size() + 2 * capture.size();
    while (stream.size() < total) {
        const Bytes got = line.Receive(total - stream.size(), 2000);
        ASSERT_FALSE(got.empty()) << "the replay stopped";
        stream.insert(stream.end(), got.begin(), got.end());
    }

    // Takes the replies out, noting where each stood in what is left.
    Bytes bus;
    std::vector<size_t> replyAt;
    for (auto from = stream.begin();;) {
        const auto found = std::search(from, stream.end(), reply.begin(), reply.end());
        bus.insert(bus.end(), from, found);
        if (found == stream.end())
            break;
        replyAt.push_back(bus.size());
        from = found + static_cast<long>(reply.size());
    }
    EXPECT_EQ(replyAt.size(), size_t(requests)) << "a reply was cut or lost";

    const Loop loop(capture);
    for (size_t i = 0; i < loop.Size(); ++i)
        ASSERT_EQ(loop.Item(i).kind, i == 5 ? bus::BusItem::Noise : bus::BusItem::Packet)
            << "the capture is eight packets and a run of noise, item " << i;
    const std::vector<bus::BusItem> items = Items(bus, false);
    ASSERT_GT(items.size(), loop.Size()) << "round and round";
    std::vector<size_t> boundaries = {0};
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(items[i], loop.Item(i)) << "item " << i;
        boundaries.push_back(boundaries.back() + items[i].bytes.size());
    }
    for (size_t at : replyAt)
        EXPECT_NE(std::find(boundaries.begin(), boundaries.end(), at), boundaries.end())
            << "a reply inside a packet, " << at << " bytes into the bus traffic";
}

// While the device passes no bus data it replays nothing; when a write
// clears the flag, the replay stops at the end of the packet under way.
TEST(DeviceSimReplay, PlaysOnlyWhileTheDevicePassesBusData) {
    const Bytes capture = TestCapture();
    const SimConfig quiet = ReplyConfig(false);
    DeviceSim sim;
    sim.SetConfig(quiet);
    sim.Update([&](SimBehaviour& b) { b.busCapture = capture; });
    ASSERT_TRUE(sim.Start());
    RawLine line(sim.PortPath());
    ASSERT_TRUE(line.ok());
    line.Send(ReadRequest());
    EXPECT_EQ(line.Receive(kSimConfigSize, 1000), ReplyOf(quiet));
    EXPECT_TRUE(line.Receive(1, 300).empty()) << "bus bytes while the flag is off";

    sim.SetConfig(ReplyConfig(true));
    Bytes stream = line.Receive(30, 2000);
    ASSERT_EQ(stream.size(), 30u) << "no replay once the flag is on";
    line.Send(WriteRequest(0x33, true)); // flags 00
    // Up to a quiet line, or more than the replay would send in the time.
    for (Bytes got; stream.size() < 4096 && !(got = line.Receive(64, 300)).empty();)
        stream.insert(stream.end(), got.begin(), got.end());
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(stream.back(), 0x00) << "the write's status comes last, nothing after it";
    stream.pop_back();
    // Whole items to the last: a packet cut short would end in noise.
    const Loop loop(capture);
    const std::vector<bus::BusItem> items = Items(stream, true);
    ASSERT_FALSE(items.empty());
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i], loop.Item(i)) << "item " << i;
}

// Each reply has the next packet of the replay in front of it and, in half
// the replies, the one after it inside; a long pause holds the rest of the
// replay back, so that these are all the bus bytes there are.
TEST(DeviceSimReplay, PutsWholePacketsBeforeAndInsideReplies) {
    const Bytes capture = TestCapture();
    const SimConfig config = ReplyConfig(true);
    const Bytes reply = ReplyOf(config);
    DeviceSim sim;
    sim.SetConfig(config);
    sim.Update([&](SimBehaviour& b) {
        b.busCapture = capture;
        b.busGapMinMs = b.busGapMaxMs = 600000;
        b.busBeforeEveryReply = true;
        b.busInsideReplies = true;
    });
    ASSERT_TRUE(sim.Start());
    RawLine line(sim.PortPath());
    ASSERT_TRUE(line.ok());

    Loop loop(capture);
    const Bytes first = loop.Packet();
    EXPECT_EQ(line.Receive(first.size(), 2000), first) << "the replay starts with its first item";
    int inside = 0;
    const int rounds = 10;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        line.Send(ReadRequest());
        const Bytes front = loop.Packet();
        const Bytes got = line.Receive(front.size() + reply.size(), 2000);
        ASSERT_EQ(got.size(), front.size() + reply.size());
        ASSERT_EQ(Bytes(got.begin(), got.begin() + static_cast<long>(front.size())), front)
            << "the next packet goes in front of the reply";
        Bytes rest(got.begin() + static_cast<long>(front.size()), got.end());
        if (rest == reply)
            continue;
        ++inside;
        const Bytes packet = loop.Packet();
        const Bytes more = line.Receive(packet.size(), 2000);
        rest.insert(rest.end(), more.begin(), more.end());
        const size_t at = static_cast<size_t>(
            std::mismatch(reply.begin(), reply.end(), rest.begin()).first - reply.begin());
        ASSERT_GT(at, 0u);
        Bytes expected = reply;
        expected.insert(expected.begin() + static_cast<long>(at), packet.begin(), packet.end());
        ASSERT_EQ(rest, expected) << "the reply with the next packet whole inside";
    }
    EXPECT_GT(inside, 0);
    EXPECT_LT(inside, rounds);
    EXPECT_TRUE(line.Receive(1, 300).empty()) << "more bus bytes than the packets around replies";
}

// A capture without a single packet still plays: the packet taken for the
// front of a reply is then its run of noise, not an endless search.
TEST(DeviceSimReplay, ACaptureOfNoiseAloneGivesItsNoiseForAPacket) {
    BusPlayer player;
    player.Load({0x00, 0x00, 0x00});
    ASSERT_FALSE(player.Empty());
    EXPECT_EQ(player.TakePacket(), (Bytes{0x00, 0x00, 0x00}));
    EXPECT_EQ(player.TakePacket(), (Bytes{0x00, 0x00, 0x00}));
}

// --- Packets the program puts on the bus ------------------------------------------

// Reads byte by byte until the bytes read hold what `enough` asks for, or
// nothing more comes for a while.
Bytes ReceiveUntil(RawLine& line, const std::function<bool(const Bytes&)>& enough) {
    Bytes stream;
    while (!enough(stream)) {
        const Bytes got = line.Receive(1, 3000);
        if (got.empty())
            break;
        stream.insert(stream.end(), got.begin(), got.end());
    }
    return stream;
}

// What comes in that frames as a bus packet goes on the bus while flags bit
// 1 is set, and comes back from the bus while bit 0 is set as well. Stray
// bytes in front of a packet cost only themselves: a request behind them is
// answered at once, and a packet behind them once the line has been quiet.
TEST(DeviceSimBusSend, TakesWholePacketsAmongTheBytesThatAreNoRequest) {
    const Bytes first = bus::MakePacket(0x3B, 0xFF, {0x01});
    const Bytes second = bus::MakePacket(0x50, 0xC8, {0x01});
    const Bytes identify = {0xFF, 0xFF, 0x01, CMD_IDENTIFY, 0x00};
    // 00 20: a length that waits for 34 bytes, more than ever follow.
    const Bytes stray = {0x00, 0x20};
    Bytes sent = stray;
    for (const Bytes* part : {&first, &identify, &stray, &second})
        sent.insert(sent.end(), part->begin(), part->end());

    struct Case {
        uint8_t flags;
        bool taken;
        bool back;
    } const cases[] = {
        {0x00, false, false},
        {0x01, false, false},
        {FLAG_CDC_TO_IBUS, true, false},
        {FLAG_CDC_TO_IBUS | FLAG_IBUS_TO_CDC, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.flags));
        DeviceSim sim;
        SimConfig config{};
        config[0] = c.flags;
        sim.SetConfig(config);
        sim.Update([](SimBehaviour& b) {
            b.version = 7; // no packet here holds 07
            b.busIntervalMs = 0;
        });
        auto log = std::make_shared<std::vector<std::string>>();
        auto logMutex = std::make_shared<std::mutex>();
        sim.SetLogger([log, logMutex](const std::string& line) {
            std::lock_guard<std::mutex> lock(*logMutex);
            log->push_back(line);
        });
        ASSERT_TRUE(sim.Start());
        RawLine line(sim.PortPath());
        ASSERT_TRUE(line.ok());
        line.Send(sent);

        // The identify reply comes at once; the first packet, in front of
        // the request, has been dealt with by then.
        const Bytes reply = line.Receive(1, 3000);
        ASSERT_EQ(reply, Bytes{0x07}) << "the request behind the stray bytes";
        if (!c.taken) {
            EXPECT_TRUE(sim.BusSent().empty());
            continue;
        }
        ASSERT_TRUE(sim.WaitForBusSent(2, 5000)) << "the packet behind the stray bytes";
        EXPECT_EQ(sim.BusSent(), (std::vector<Bytes>{first, second}));
        {
            std::lock_guard<std::mutex> lock(*logMutex);
            const std::string taken = "put on the bus: 3B 03 FF 01 C6";
            const auto found = std::find_if(log->begin(), log->end(), [&](const std::string& l) {
                return l.rfind(taken, 0) == 0;
            });
            ASSERT_NE(found, log->end());
            EXPECT_EQ(*found, taken + (c.back ? "; it comes back" : ""));
        }
        if (!c.back)
            continue;
        // Both come back whole, in their order, among the packet the device
        // passes after every reply.
        const auto isTrailing = [](const bus::BusItem& item) {
            return item.bytes == DeviceSim::BusPacket();
        };
        std::vector<bus::BusItem> back;
        const Bytes stream = ReceiveUntil(line, [&](const Bytes& bytes) {
            back = Items(bytes, false);
            back.erase(std::remove_if(back.begin(), back.end(), isTrailing), back.end());
            return back.size() >= 2;
        });
        EXPECT_EQ(Items(stream, true), Items(stream, false)) << "nothing cut short";
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0], (bus::BusItem{bus::BusItem::Packet, first}));
        EXPECT_EQ(back[1], (bus::BusItem{bus::BusItem::Packet, second}));
    }
}

// During a replay, a packet put on the bus comes back between two replayed
// items, after the one under way, and the replay goes on where it was.
TEST(DeviceSimReplay, PassesAPacketPutOnTheBusBackBetweenTwoReplayedItems) {
    const Bytes capture = TestCapture();
    SimConfig config = ReplyConfig(true);
    config[0] = FLAG_IBUS_TO_CDC | FLAG_CDC_TO_IBUS;
    DeviceSim sim;
    sim.SetConfig(config);
    sim.Update([&](SimBehaviour& b) { b.busCapture = capture; });
    ASSERT_TRUE(sim.Start());
    RawLine line(sim.PortPath());
    ASSERT_TRUE(line.ok());

    const Bytes packet = bus::MakePacket(0x3B, 0xFF, {0x01});
    // Well into the replay's long packet.
    Bytes stream = line.Receive(25, 3000);
    ASSERT_EQ(stream.size(), 25u);
    line.Send(packet);
    ASSERT_TRUE(sim.WaitForBusSent(1, 3000));
    EXPECT_EQ(sim.BusSent(), std::vector<Bytes>{packet});
    const size_t total = stream.size() + 2 * capture.size() + packet.size();
    while (stream.size() < total) {
        const Bytes got = line.Receive(total - stream.size(), 3000);
        ASSERT_FALSE(got.empty()) << "the replay stopped";
        stream.insert(stream.end(), got.begin(), got.end());
    }

    std::vector<bus::BusItem> items = Items(stream, false);
    const bus::BusItem back{bus::BusItem::Packet, packet};
    const auto at = std::find(items.begin(), items.end(), back);
    ASSERT_NE(at, items.end()) << "the packet did not come back";
    EXPECT_NE(at, items.begin());
    items.erase(at);
    EXPECT_EQ(std::count(items.begin(), items.end(), back), 0) << "it came back once";
    const Loop loop(capture);
    for (size_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(items[i], loop.Item(i)) << "item " << i;
}

TEST(DeviceSim, ForgetfulDeviceAcknowledgesWritesItDoesNotKeep) {
    DeviceSim sim;
    sim.Update([](SimBehaviour& b) { b.forgetWrites = true; });
    ASSERT_TRUE(sim.Start());
    RawLine line(sim.PortPath());
    ASSERT_TRUE(line.ok());
    line.Send(WriteRequest(0x33, true));
    // The status is the same as for a write that was kept; only the configuration itself shows the
    // difference.
    EXPECT_EQ(line.Receive(1, 1000), Bytes{0x00});
    EXPECT_EQ(sim.Config(), SimConfig{});
}

TEST(DeviceSim, StartsFromZerosAndKeepsItsConfigurationInTheStateFile) {
    QTemporaryDir dir;
    const std::string state = dir.filePath("state.bin").toStdString();
    {
        DeviceSim sim;
        sim.SetStateFile(state);
        ASSERT_TRUE(sim.Start());
        RawLine line(sim.PortPath());
        line.Send(ReadRequest());
        EXPECT_EQ(line.Receive(151, 1000), Bytes(151, 0x00));
        line.Send(WriteRequest(0x5C, true));
        EXPECT_EQ(line.Receive(1, 1000), Bytes{0x00});
    }
    {
        // The first simulator is gone by now, so the state file is all that this one can know the
        // configuration from.
        DeviceSim sim;
        sim.SetStateFile(state);
        ASSERT_TRUE(sim.Start());
        RawLine line(sim.PortPath());
        line.Send(ReadRequest());
        const Bytes expected = WriteRequest(0x5C, true);
        // The four header bytes are skipped. The checksum is part of what is stored and read back,
        // as its last byte.
        EXPECT_EQ(line.Receive(151, 1000), Bytes(expected.begin() + 4, expected.end()));
    }
}

TEST(DeviceSim, StateFileMayBeAConfigurationFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("start.tvr");
    const Bytes file = WriteRequest(0x21, true);
    ASSERT_TRUE(WriteFile(path, AsBytes(file)));
    DeviceSim sim;
    sim.SetStateFile(path.toStdString());
    ASSERT_TRUE(sim.Start());
    const SimConfig config = sim.Config();
    EXPECT_EQ(Bytes(config.begin(), config.end()), Bytes(file.begin() + 4, file.end()));
}

TEST(DeviceSim, RefusesAStateFileThatHoldsSomethingElse) {
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    ASSERT_TRUE(WriteFile(path, "not a configuration"));
    DeviceSim sim;
    sim.SetStateFile(path.toStdString());
    std::string error;
    EXPECT_FALSE(sim.Start(&error));
    EXPECT_FALSE(error.empty());
}

// --- The program -----------------------------------------------------------------

TEST(DevsimProgram, PrintsItsPathAndAnswersThroughTheLink) {
    QTemporaryDir dir;
    const QString link = dir.filePath("tavrel");
    QProcess sim;
    sim.start(QStringLiteral(DEVSIM_EXE),
              {"--link", link, "--version", "0x2A", "--state", dir.filePath("state")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    const QString path = testsupport::NextLine(sim);
    ASSERT_TRUE(path.startsWith("/dev/")) << path.toStdString();
    EXPECT_EQ(QFile::symLinkTarget(link), path);

    HANDLE port = OpenAt(link);
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
    const uint8_t identify[] = {0xFF, 0xFF, 0x01, 0x01, 0x00};
    WriteBuffer(port, identify, 5);
    uint8_t version = 0;
    EXPECT_EQ(ReadBuffer(port, &version, 1), 1);
    EXPECT_EQ(version, 0x2A);
    ClosePort(port);

    ::kill(static_cast<pid_t>(sim.processId()), SIGTERM);
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(link)) << "the link goes with the device";
}

TEST(DevsimProgram, ComesBackOnANewTerminalAfterVanishing) {
    QTemporaryDir dir;
    const QString link = dir.filePath("tavrel");
    QProcess sim;
    sim.start(QStringLiteral(DEVSIM_EXE),
              {"--link", link, "--vanish-after", "0", "--reappear-after", "100"});
    ASSERT_TRUE(sim.waitForStarted(5000));
    const QString first = testsupport::NextLine(sim);
    {
        RawLine line(link.toStdString());
        line.Send({0xFF, 0xFF, 0x01, 0x01, 0x00});
        EXPECT_TRUE(line.Receive(1, 300).empty());
    }
    const QString second = testsupport::NextLine(sim);
    EXPECT_TRUE(second.startsWith("/dev/")) << second.toStdString();
    EXPECT_EQ(QFile::symLinkTarget(link), second);
    RawLine line(link.toStdString());
    ASSERT_TRUE(line.ok());
    line.Send({0xFF, 0xFF, 0x01, 0x01, 0x00});
    EXPECT_EQ(line.Receive(1, 1000), Bytes{0x01});
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(5000));
}

TEST(DevsimProgram, ReplaysACaptureFile) {
    QTemporaryDir dir;
    const Bytes capture = TestCapture();
    ASSERT_TRUE(WriteFile(dir.filePath("bus.bin"), AsBytes(capture)));
    const SimConfig config = ReplyConfig(true);
    ASSERT_TRUE(WriteFile(dir.filePath("state"), AsBytes(Bytes(config.begin(), config.end()))));
    QProcess sim;
    sim.start(QStringLiteral(DEVSIM_EXE), {"--state", dir.filePath("state"), "--bus-replay",
                                           dir.filePath("bus.bin"), "--bus-gap", "0-2"});
    ASSERT_TRUE(sim.waitForStarted(5000));
    RawLine line(testsupport::NextLine(sim).toStdString());
    ASSERT_TRUE(line.ok());
    const Bytes got = line.Receive(2 * capture.size(), 5000);
    const std::vector<bus::BusItem> items = Items(got, false);
    const Loop loop(capture);
    ASSERT_GE(items.size(), loop.Size());
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i], loop.Item(i)) << "item " << i;
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(5000));
}

TEST(DevsimProgram, HelpAndBadOptions) {
    QProcess help;
    help.start(QStringLiteral(DEVSIM_EXE), {"--help"});
    ASSERT_TRUE(help.waitForFinished(5000));
    EXPECT_EQ(help.exitCode(), 0);
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    for (const char* option :
         {"--link", "--state", "--version", "--silent", "--short", "--extra", "--delay",
          "--write-status", "--bus-interval", "--random-bus", "--bus-inside-replies",
          "--bus-before-replies", "--bus-replay", "--bus-gap", "--forget-writes", "--vanish-after",
          "--reappear-after", "--pace"})
        EXPECT_TRUE(text.contains(QLatin1String(option))) << option;
    // --version stays the firmware's byte; the program's is --program-version.
    QProcess version;
    version.start(QStringLiteral(DEVSIM_EXE), {"--program-version"});
    ASSERT_TRUE(version.waitForFinished(5000));
    EXPECT_EQ(version.exitCode(), 0);
    EXPECT_EQ(version.readAllStandardOutput(), "tavrel-devsim " TAVREL_VERSION "\n");

    // The help speaks one language, Qt's headings included.
    for (const char* lang : {"ru", "en"}) {
        QProcess spoken;
        spoken.start(QStringLiteral(DEVSIM_EXE), {"--lang", lang, "--help"});
        ASSERT_TRUE(spoken.waitForFinished(5000));
        const QString said = QString::fromUtf8(spoken.readAllStandardOutput());
        const bool cyrillic = said.contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]")));
        EXPECT_EQ(cyrillic, QLatin1String(lang) == QLatin1String("ru")) << said.toStdString();
        if (QLatin1String(lang) == QLatin1String("ru")) {
            // No English sentence: Latin words are names (options, values).
            EXPECT_FALSE(
                said.contains(QRegularExpression(QStringLiteral("\\b(the|and|of|a|to)\\b"))))
                << said.toStdString();
        }
    }

    QTemporaryDir dir;
    ASSERT_TRUE(WriteFile(dir.filePath("empty.bin"), QByteArray()));
    ASSERT_TRUE(WriteFile(dir.filePath("huge.bin"), QByteArray(1024 * 1024 + 1, 0x50)));
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--version", "300"}, "--version"},
        {{"--bus-replay", dir.filePath("empty.bin")}, "is empty"},
        {{"--bus-replay", dir.filePath("huge.bin")}, "larger than 1 MiB"},
        {{"--bus-replay", dir.filePath("missing.bin")}, "cannot read"},
        {{"--bus-replay"}, "needs a file"},
        {{"--bus-gap", "20-5"}, "--bus-gap"},
        {{"--bus-gap", "-5"}, "--bus-gap"},
        {{"--bus-gap", "5-"}, "--bus-gap"},
    };
    for (const auto& c : cases) {
        QProcess bad;
        // In English, the language of the cases' words.
        bad.start(QStringLiteral(DEVSIM_EXE), QStringList{"--lang", "en"} + c.args);
        ASSERT_TRUE(bad.waitForFinished(5000));
        EXPECT_EQ(bad.exitCode(), 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(bad.readAllStandardError().contains(c.says)) << c.args.join(' ').toStdString();
    }
}

} // namespace
