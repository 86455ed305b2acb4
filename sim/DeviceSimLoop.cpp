// The device's own thread: what it takes in from the terminal, the requests
// it answers, and the bus traffic it passes around them, paced as the real
// device's lines are. Setting up, the terminal and the state file are in
// DeviceSim.cpp.
#include "DeviceSim.h"

#include "BusFrame.h"
#include "ConfigImage.h"
#include "HexText.h"

#include <algorithm>
#include <iterator>
#include <poll.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// One byte at 19200 baud with 8 data bits, no parity and one stop bit: ten
// bit times.
constexpr auto kByteTime = std::chrono::nanoseconds(10 * 1000000000LL / 19200);
// A request that stops arriving halfway is dropped after this pause.
constexpr auto kPartialRequestTimeout = std::chrono::milliseconds(1000);
// A reply the other side does not take within this time is dropped.
constexpr int kSendTimeoutMs = 1000;
// After vanishing halfway through a reply: the time the sent part has to
// arrive before the terminal is closed.
constexpr auto kVanishPause = std::chrono::milliseconds(100);
// A bus packet of six bytes on the bus itself, 9600 baud 8E1 (11 bits a
// byte): the time it takes to come in off the bus.
constexpr auto kBusPacketTime = std::chrono::microseconds(6 * 11 * 1000000LL / 9600);
// A replayed byte's time on the bus.
constexpr auto kBusByteTime = std::chrono::nanoseconds(bus::kByteNanos);
// The loop's wait has a resolution of a millisecond: it wakes this much
// before a replayed byte is due and waits for the rest on a finer clock.
constexpr auto kBusWakeAhead = std::chrono::milliseconds(1);
// Draws without a seed of their own come from this one, so runs repeat.
constexpr int kDefaultSeed = 0x5EED;

// A pause this long inside a burst, where a read reply's length has been
// sent, passes for the quiet line after a whole reply.
constexpr auto kPauseLikeAnEnd = std::chrono::milliseconds(2);

// A read reply: the configuration's bytes.
constexpr size_t kReadReplyBytes = kSimConfigSize;

constexpr int32_t kIdentifyLength = 5;
constexpr int32_t kConfigLength = kImageSize;

// Bytes for the log: the first few in hexadecimal, "..." for the rest.
std::string LogBytes(const std::vector<uint8_t>& bytes, size_t limit = 16) {
    if (bytes.size() <= limit)
        return bus::Hex(bytes.data(), bytes.size());
    return bus::Hex(bytes.data(), limit) + " ...";
}

} // namespace

void DeviceSim::Wake() {
    if (wake_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(wake_[1], &byte, 1);
    }
}

void DeviceSim::SleepUntil(Clock::time_point when) {
    std::unique_lock<std::mutex> lock(sleepMutex_);
    sleepCv_.wait_until(lock, when, [&] { return stop_.load(); });
}

void DeviceSim::Send(int fd, const std::vector<uint8_t>& bytes, bool pace) {
    size_t done = 0;
    // A burst starts on a free line; within it each byte follows the one
    // before it back to back, however late this thread wakes up for it.
    txFree_ = std::max(Clock::now(), txFree_);
    Clock::time_point lastWrite{};
    while (done < bytes.size() && !stop_) {
        size_t chunk = bytes.size() - done;
        if (pace) {
            // Each byte leaves when the one before it has left the line.
            const auto when = txFree_ + kByteTime;
            SleepUntil(when);
            txFree_ = when;
            chunk = 1;
        }
        if (pauseOnceMs_ > 0 && sentSinceRequest_ < pauseAt_)
            chunk = std::min(chunk, pauseAt_ - sentSinceRequest_);
        if (pauseOnceMs_ > 0 && done > 0 && sentSinceRequest_ == pauseAt_) {
            Log("pausing " + std::to_string(pauseOnceMs_) + " ms after " +
                std::to_string(pauseAt_) + " bytes");
            SleepUntil(Clock::now() + std::chrono::milliseconds(pauseOnceMs_));
            pauseOnceMs_ = 0;
        }
        const auto started = Clock::now();
        const ssize_t n = ::write(fd, bytes.data() + done, chunk);
        if (n > 0) {
            if (done > 0)
                NotePause(lastWrite);
            lastWrite = started;
            done += static_cast<size_t>(n);
            sentSinceRequest_ += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        struct pollfd pfd = {fd, POLLOUT, 0};
        if (::poll(&pfd, 1, kSendTimeoutMs) <= 0)
            return; // nobody takes the bytes: they are lost, as on the line
    }
}

void DeviceSim::NotePause(Clock::time_point started) {
    // The byte before this one was the last of a reply's length, and from
    // the start of its write to the end of this one took long enough for
    // the line to have been quiet between them.
    if (sentSinceRequest_ != kReadReplyBytes || Clock::now() - started < kPauseLikeAnEnd)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++pausesAtAReplysLength_;
    }
    recorded_.notify_all();
    Log("paused inside a burst after a read reply's length: the machine is busy");
}

int DeviceSim::PausesAtAReplysLength() const {
    return pausesAtAReplysLength_.load();
}

bool DeviceSim::WaitForPausesAtAReplysLength(int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return recorded_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return pausesAtAReplysLength_.load() >= count; });
}

void DeviceSim::SendBusPacket(int fd, bool pace) {
    Log("bus: " + LogBytes(BusPacket()));
    Send(fd, BusPacket(), pace);
}

std::vector<uint8_t> DeviceSim::TakeBusPacket() {
    return player_.Empty() ? BusPacket() : player_.TakePacket();
}

bool DeviceSim::PassesBusData() const {
    return (Flags() & FLAG_IBUS_TO_CDC) != 0;
}

uint8_t DeviceSim::Flags() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return config_[0];
}

void DeviceSim::PlayBus(int fd, const SimBehaviour& b, Clock::time_point until, bool on) {
    if (player_.Empty())
        return;
    while (!stop_) {
        if (!player_.InsideItem() && !on) {
            if (replaying_)
                Log("bus replay stops");
            replaying_ = false;
            // Nothing comes back from the bus any more.
            player_.DropInserted();
            return;
        }
        if (!replaying_) {
            Log("bus replay starts");
            replaying_ = true;
            busByteAt_ = Clock::now() + kBusByteTime;
        }
        if (busByteAt_ > until)
            return;
        SendBusByte(fd, b);
    }
}

void DeviceSim::FinishBusItem(int fd, const SimBehaviour& b) {
    if (player_.InsideItem())
        Log("finishing the bus packet under way");
    while (player_.InsideItem() && !stop_)
        SendBusByte(fd, b);
}

void DeviceSim::SendBusByte(int fd, const SimBehaviour& b) {
    // Each byte is passed on once it has wholly come in off the bus.
    SleepUntil(busByteAt_);
    bool endsItem = false;
    const uint8_t byte = player_.TakeByte(&endsItem);
    busByteAt_ += kBusByteTime;
    if (endsItem)
        busByteAt_ += BusPlayer::DrawGap(Random(b), b.busGapMinMs, b.busGapMaxMs);
    // The bus does not wait for a reader: what the terminal cannot take is
    // lost, as in a full buffer on the line.
    const bool lost = ::write(fd, &byte, 1) != 1;
    if (lost && !busLost_)
        Log("bus replay: the terminal is full, bytes are lost");
    busLost_ = lost;
    if (!lost)
        ++sentSinceRequest_;
}

bool DeviceSim::Chance(const SimBehaviour& b) {
    return Draw(b, 0, 1) == 1;
}

int DeviceSim::Draw(const SimBehaviour& b, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(Random(b));
}

std::mt19937& DeviceSim::Random(const SimBehaviour& b) {
    const int seed = b.randomBusSeed >= 0 ? b.randomBusSeed : kDefaultSeed;
    if (seed != seededWith_) {
        random_.seed(static_cast<std::mt19937::result_type>(seed));
        seededWith_ = seed;
    }
    return random_;
}

DeviceSim::Clock::time_point DeviceSim::NextIdlePacket(const SimBehaviour& b,
                                                       Clock::time_point now) {
    if (b.randomBusSeed < 0)
        return now + std::chrono::milliseconds(b.busIntervalMs);
    // Evenly spread around the mean, never two at once.
    return now + std::chrono::microseconds(Draw(b, 1, 2000 * b.busIntervalMs));
}

void DeviceSim::Vanish() {
    std::lock_guard<std::mutex> lock(mutex_);
    CloseTerminal();
    gone_ = true;
    if (behaviour_.reappearAfterMs >= 0) {
        reappearPending_ = true;
        reappearAt_ = Clock::now() + std::chrono::milliseconds(behaviour_.reappearAfterMs);
    }
}

void DeviceSim::HandleRequest(const std::vector<uint8_t>& request) {
    SimBehaviour b;
    SimConfig config;
    int fd;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        b = BehaviourCopy();
        behaviour_.vanishAfter = -1;          // vanishing happens once
        behaviour_.pauseAtReplysLengthMs = 0; // and so does this pause
        config = config_;
        fd = master_;
    }
    recorded_.notify_all();

    sentSinceRequest_ = 0;
    pauseOnceMs_ = b.pauseAtReplysLengthMs;
    pauseAt_ = static_cast<size_t>(std::max(1, b.pauseAfterBytes));
    const uint8_t command = request[3];
    static const char* const names[] = {"", "identify", "read", "write"};
    Log(std::string("request: ") + names[command] + " (" + std::to_string(request.size()) +
        " bytes) " + LogBytes(request));
    if (b.silent) {
        Log("silent: no reply");
        return;
    }

    std::vector<uint8_t> reply;
    if (command == CMD_IDENTIFY) {
        reply.push_back(static_cast<uint8_t>(b.version));
    } else if (command == CMD_READ_CONFIG) {
        reply.assign(config.begin(), config.end());
    } else {
        const bool valid = XorChecksum(request.data(), kImageSize - 1) == request[kImageSize - 1];
        if (valid && !b.forgetWrites) {
            std::copy(request.begin() + 4, request.end(), config.begin());
            {
                std::lock_guard<std::mutex> lock(mutex_);
                config_ = config;
            }
            SaveState(config);
        }
        reply.push_back(b.writeStatus >= 0 ? static_cast<uint8_t>(b.writeStatus)
                                           : (valid ? 0x00 : 0x01));
    }
    if (b.shortReply >= 0 && static_cast<size_t>(b.shortReply) < reply.size())
        reply.resize(static_cast<size_t>(b.shortReply));

    if (b.replyDelayMs > 0) {
        // The bus goes on while the device takes its time.
        const auto until = Clock::now() + std::chrono::milliseconds(b.replyDelayMs);
        PlayBus(fd, b, until, PassesBusData());
        SleepUntil(until);
    }
    // A reply never cuts a replayed packet: the one coming in goes out whole
    // first.
    FinishBusItem(fd, b);
    if (stop_)
        return;

    if (b.vanishAfter >= 0) {
        const size_t part = std::min(reply.size(), static_cast<size_t>(b.vanishAfter));
        Send(fd, std::vector<uint8_t>(reply.begin(), reply.begin() + part), b.pace);
        SleepUntil(Clock::now() + kVanishPause);
        Log("vanished after " + std::to_string(part) + " reply bytes");
        Vanish();
        return;
    }
    Log("reply: " + LogBytes(reply) + " (" + std::to_string(reply.size()) + " bytes)");
    const bool busOn = (config[0] & FLAG_IBUS_TO_CDC) != 0;
    const bool replay = busOn && !player_.Empty();
    const bool randomBus = busOn && b.randomBusSeed >= 0;
    // Bus packets one inside the reply, one in front of it; each goes out in
    // the same burst as the reply, as the device passes them on while it
    // answers. Replayed packets are taken in the order they go out.
    const int size = static_cast<int>(reply.size());
    const bool placed = busOn && b.busInsideAt > 0 && b.busInsideAt < size;
    const bool inside =
        placed || ((randomBus || replay) && b.busInsideReplies && size >= 2 && Chance(b));
    const int at = placed ? b.busInsideAt : inside ? Draw(b, 1, size - 1) : 0;
    const bool before = busOn && (b.busBeforeEveryReply || (randomBus && Chance(b)));
    const std::vector<uint8_t> front = before ? TakeBusPacket() : std::vector<uint8_t>();
    if (inside) {
        const std::vector<uint8_t> packet = TakeBusPacket();
        Log("bus inside the reply after " + std::to_string(at) + " bytes: " + LogBytes(packet));
        reply.insert(reply.begin() + at, packet.begin(), packet.end());
    }
    if (before) {
        Log("bus before the reply: " + LogBytes(front));
        reply.insert(reply.begin(), front.begin(), front.end());
    }
    // Extra bytes follow the reply back to back, in the same burst, as they
    // would on the line.
    if (!b.extra.empty()) {
        Log("extra: " + LogBytes(b.extra));
        reply.insert(reply.end(), b.extra.begin(), b.extra.end());
    }
    Send(fd, reply, b.pace);
    pauseOnceMs_ = 0;
    // The packet that came in off the bus while the reply went out follows
    // it once it has wholly arrived, unless the next request comes first.
    trailingBus_ = busOn && !randomBus && !replay;
    trailingAt_ = std::max(Clock::now(), txFree_) + kBusPacketTime;
    // The replay goes on with its next packet after a pause.
    if (replay) {
        replaying_ = true;
        busByteAt_ = std::max(Clock::now(), txFree_) +
                     BusPlayer::DrawGap(Random(b), b.busGapMinMs, b.busGapMaxMs) + kBusByteTime;
    }
}

DeviceSim::LoopState DeviceSim::Snapshot() {
    std::lock_guard<std::mutex> lock(mutex_);
    LoopState st;
    st.fd = master_;
    st.gone = gone_;
    st.reappearPending = reappearPending_;
    st.reappearAt = reappearAt_;
    st.busOn = (config_[0] & FLAG_IBUS_TO_CDC) != 0 && behaviour_.busIntervalMs > 0 && !capture_;
    st.capture = capture_;
    st.behaviour = BehaviourCopy();
    return st;
}

DeviceSim::Clock::time_point DeviceSim::NextWake(const LoopState& st, Clock::time_point now) {
    Clock::time_point next = now + std::chrono::seconds(1);
    if (st.gone)
        return st.reappearPending ? std::min(next, st.reappearAt) : next;
    if (!rx_.empty())
        next = std::min(next, lastRx_ + kPartialRequestTimeout);
    if (!echoes_.empty())
        next = std::min(next, echoes_.front().due);
    if (trailingBus_)
        next = std::min(next, trailingAt_);
    if (!player_.Empty() && (player_.InsideItem() || PassesBusData()))
        next = std::min(next, replaying_ ? busByteAt_ - kBusWakeAhead : now);
    if (st.busOn) {
        if (nextBus_ < now - std::chrono::milliseconds(2 * st.behaviour.busIntervalMs))
            nextBus_ = NextIdlePacket(st.behaviour, now);
        next = std::min(next, nextBus_);
    }
    return next;
}

void DeviceSim::Receive(int fd, bool pace) {
    uint8_t chunk[512];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0)
        return;
    const auto at = Clock::now();
    lastRx_ = at;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.insert(received_.end(), chunk, chunk + n);
    }
    for (ssize_t i = 0; i < n; ++i) {
        rx_.push_back(chunk[i]);
        if (pace) {
            // On the line the byte has arrived one byte time after the line
            // was free.
            rxFree_ = std::max(at, rxFree_) + kByteTime;
            rxDone_.push_back(rxFree_);
        } else {
            rxDone_.push_back(at);
        }
    }
}

void DeviceSim::DropReceived(size_t count) {
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<long>(count));
    rxDone_.erase(rxDone_.begin(), rxDone_.begin() + static_cast<long>(count));
}

bool DeviceSim::TakeRequest(std::vector<uint8_t>* request, Clock::time_point* arrived) {
    const bool toBus = (Flags() & FLAG_CDC_TO_IBUS) != 0;
    // Whether a whole request header lies after position at.
    auto headerAfter = [&](size_t at) {
        for (size_t i = at + 1; i + 2 < rx_.size(); ++i)
            if (rx_[i] == 0xFF && rx_[i + 1] == 0xFF && rx_[i + 2] == 0x01)
                return true;
        return false;
    };
    for (;;) {
        // Skip to the FF FF 01 header. While the device puts what comes in
        // on the bus, the bytes in front of it are read as bus packets: a
        // packet cannot start FF FF (no length is FF), so the two never
        // meet at one place.
        size_t skip = 0;
        bool unfinished = false;
        while (skip < rx_.size()) {
            const size_t left = rx_.size() - skip;
            const bool head = rx_[skip] == 0xFF && (left < 2 || rx_[skip + 1] == 0xFF) &&
                              (left < 3 || rx_[skip + 2] == 0x01);
            if (head)
                break;
            if (toBus) {
                size_t length = 0;
                const bus::Frame frame = bus::FrameAt(rx_.data() + skip, left, &length);
                if (frame == bus::Frame::Whole) {
                    NoteSkipped(skip, true);
                    const std::vector<uint8_t> packet(rx_.begin(),
                                                      rx_.begin() + static_cast<long>(length));
                    const Clock::time_point done = rxDone_[length - 1];
                    DropReceived(length);
                    PutOnBus(packet, done);
                    skip = 0;
                    continue;
                }
                // A packet under way waits for its rest, unless a request
                // follows: a request is never held up by bytes in front of it.
                if (frame == bus::Frame::Incomplete && !rxQuiet_ && !headerAfter(skip)) {
                    unfinished = true;
                    break;
                }
            }
            ++skip;
        }
        NoteSkipped(skip, toBus);
        if (unfinished || rx_.size() < 4)
            return false;
        const uint8_t command = rx_[3];
        size_t need = 0;
        if (command == CMD_IDENTIFY)
            need = kIdentifyLength;
        else if (command == CMD_READ_CONFIG || command == CMD_WRITE_CONFIG)
            need = kConfigLength;
        if (need == 0) {
            NoteSkipped(1, toBus); // no command of ours: look for the next header
            continue;
        }
        if (rx_.size() < need)
            return false;
        request->assign(rx_.begin(), rx_.begin() + static_cast<long>(need));
        *arrived = rxDone_[need - 1];
        DropReceived(need);
        return true;
    }
}

void DeviceSim::NoteSkipped(size_t count, bool toBus) {
    if (count == 0)
        return;
    Log(std::string("ignored ") + std::to_string(count) + " bytes, no request" +
        (toBus ? " and no bus packet: " : " (nothing goes on the bus while flags bit 1 is off): ") +
        LogBytes(std::vector<uint8_t>(rx_.begin(), rx_.begin() + static_cast<long>(count))));
    DropReceived(count);
}

void DeviceSim::PutOnBus(const std::vector<uint8_t>& packet, Clock::time_point arrived) {
    const bool passBack = PassesBusData();
    // Logged before it is recorded, so that whoever waits for the record
    // finds the log line too.
    Log("put on the bus: " + LogBytes(packet, 64) + (passBack ? "; it comes back" : ""));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        busSent_.push_back(packet);
    }
    recorded_.notify_all();
    if (!passBack)
        return;
    if (!player_.Empty()) {
        // Into the replay, after the packet under way.
        player_.Insert(packet);
        return;
    }
    // Back once it has gone over the bus, a byte at the bus's pace.
    const auto onTheBus = kBusByteTime * static_cast<int>(packet.size());
    echoes_.push_back(Echo{packet, std::max(arrived, Clock::now()) + onTheBus});
}

void DeviceSim::SendEchoes(int fd, const SimBehaviour& b) {
    if (echoes_.empty())
        return;
    if (!PassesBusData()) {
        echoes_.clear(); // the device passes nothing from the bus any more
        return;
    }
    const auto now = Clock::now();
    while (!echoes_.empty() && echoes_.front().due <= now) {
        Log("bus, back: " + LogBytes(echoes_.front().packet));
        Send(fd, echoes_.front().packet, b.pace);
        echoes_.pop_front();
    }
}

void DeviceSim::AnswerRequests(const LoopState& st) {
    std::vector<uint8_t> request;
    Clock::time_point arrived;
    while (TakeRequest(&request, &arrived)) {
        // A request is answered once its last byte has arrived on the line;
        // the bus goes on meanwhile.
        PlayBus(st.fd, st.behaviour, arrived, PassesBusData());
        SleepUntil(arrived);
        if (stop_)
            return;
        HandleRequest(request);
        // A bus packet has just followed the reply; the next one waits a
        // whole period.
        if (st.busOn)
            nextBus_ = NextIdlePacket(st.behaviour, Clock::now());
        if (Gone())
            return;
    }
}

void DeviceSim::SendDueBusTraffic(const LoopState& st) {
    const auto now = Clock::now();
    if (!rx_.empty() && now - lastRx_ >= kPartialRequestTimeout) {
        // The line has been quiet for long: bytes that waited for the rest
        // of a bus packet are read as far as they go, so that a stray byte
        // in front of a packet costs only itself.
        rxQuiet_ = true;
        AnswerRequests(st);
        rxQuiet_ = false;
        if (stop_ || Gone())
            return;
        if (!rx_.empty()) {
            Log("dropped an unfinished request of " + std::to_string(rx_.size()) + " bytes");
            DropReceived(rx_.size());
        }
    }
    SendEchoes(st.fd, st.behaviour);
    if (trailingBus_ && rx_.empty() && now >= trailingAt_) {
        trailingBus_ = false;
        SendBusPacket(st.fd, st.behaviour.pace);
    }
    if (st.busOn && rx_.empty() && now >= nextBus_) {
        SendBusPacket(st.fd, st.behaviour.pace);
        nextBus_ = NextIdlePacket(st.behaviour, now);
    }
    // The replay goes on whether or not a request is coming in.
    PlayBus(st.fd, st.behaviour, Clock::now() + kBusWakeAhead, PassesBusData());
}

void DeviceSim::Run() {
    while (!stop_) {
        const LoopState st = Snapshot();
        const auto now = Clock::now();
        if (st.capture != playerCapture_) {
            player_.Load(st.capture ? *st.capture : std::vector<uint8_t>());
            playerCapture_ = st.capture;
            replaying_ = false;
        }
        if (vanishNow_.exchange(false) && !st.gone) {
            Log("vanished");
            Vanish();
            continue;
        }
        if (st.gone) {
            DropReceived(rx_.size());
            echoes_.clear();
            player_.DropInserted();
            replaying_ = false; // starts afresh when the device comes back
            if (st.reappearPending && now >= st.reappearAt) {
                Reappear();
                continue;
            }
        }

        // Wait for a byte, a wake-up or the next timer.
        const auto waitMs = std::max<long long>(
            0,
            std::chrono::duration_cast<std::chrono::milliseconds>(NextWake(st, now) - now).count() +
                1);
        struct pollfd pfds[2] = {{wake_[0], POLLIN, 0}, {st.gone ? -1 : st.fd, POLLIN, 0}};
        const int ready = ::poll(pfds, 2, static_cast<int>(waitMs));
        if (stop_ || (ready < 0 && errno != EINTR))
            break;
        if (pfds[0].revents & POLLIN) {
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
        if (st.gone)
            continue;
        if (pfds[1].revents & POLLIN)
            Receive(st.fd, st.behaviour.pace);

        AnswerRequests(st);
        if (stop_ || Gone())
            continue;
        SendDueBusTraffic(st);
    }
}
