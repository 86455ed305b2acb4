#include "DeviceLine.h"

#include "BusFramer.h"
#include "PortDiscovery.h"
#include "PortPlatform.h"
#include "ReplyScan.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// How often Drop looks at the input before a request (see there).
constexpr int kInputLooks = 3;
// Bytes read through are kept up to this many; an exchange is bounded in
// time, and at the bus's rate it reads through a few kilobytes at most.
constexpr size_t kReadThroughLimit = 64 * 1024;
// The late reply's window where the port has no read time-out: the pause
// between two bytes that ends a read.
constexpr int kNoTimeoutWindowMs = 500;

// A late reply outlives the line whose read gave up on it: closing and
// opening the same device again must not make it the next reply. By
// device; lines on several threads may end and begin at once. Never
// destroyed, as a line may end at program end.
struct LateReplies {
    std::mutex mutex;
    std::map<uint64_t, Clock::time_point> until;
};
LateReplies& Late() {
    static auto* late = new LateReplies;
    return *late;
}

uint64_t DeviceOf(const QString& devicePath) {
    if (devicePath.isEmpty())
        return 0;
    const portplatform::PathInfo info = portplatform::ExaminePath(devicePath);
    return info.ok ? info.deviceId : 0;
}

} // namespace

DeviceLine::DeviceLine(HANDLE port, const QString& devicePath) {
    Begin(port, devicePath);
}

DeviceLine::~DeviceLine() {
    End();
}

void DeviceLine::Begin(HANDLE port, const QString& devicePath) {
    End();
    port_ = port;
    readTimeout_ = Millis(PortSettings.ReadTimeout > 0 ? PortSettings.ReadTimeout
                                                       : uint32_t(kNoTimeoutWindowMs));
    device_ = DeviceOf(devicePath);
    if (device_ == 0)
        return;
    LateReplies& late = Late();
    std::lock_guard<std::mutex> lock(late.mutex);
    auto it = late.until.find(device_);
    if (it != late.until.end()) {
        lateReplyUntil_ = it->second;
        late.until.erase(it);
    }
}

void DeviceLine::End() {
    if (device_ != 0 && lateReplyUntil_ > Clock::now()) {
        LateReplies& late = Late();
        std::lock_guard<std::mutex> lock(late.mutex);
        late.until[device_] = lateReplyUntil_;
    }
    port_ = INVALID_HANDLE_VALUE;
    device_ = 0;
    lateReplyUntil_ = Clock::time_point{};
    lastByte_ = Clock::time_point{};
    pending_.clear();
    keepReadThrough_ = false;
    readThrough_.clear();
    busHeard_ = false;
}

bool DeviceLine::Take(std::vector<uint8_t>& bytes, int waitMs) {
    // What was taken in while waiting has come already: no wait, and the
    // device's going is told with the next take.
    if (!pending_.empty()) {
        bytes.insert(bytes.end(), pending_.begin(), pending_.end());
        pending_.clear();
        TakeInput(port_, bytes, 0, &lastByte_);
        return true;
    }
    return TakeInput(port_, bytes, waitMs, &lastByte_);
}

bool DeviceLine::WaitForInput(Clock::time_point until) {
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero())
        return true;
    // Rounded up, so that the wait never ends before `until`.
    const auto ms = std::chrono::ceil<Millis>(left).count();
    return TakeInput(port_, pending_, static_cast<int>(ms), &lastByte_);
}

void DeviceLine::Keep(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    busHeard_ = true;
    if (!keepReadThrough_)
        return;
    const size_t room = kReadThroughLimit - std::min(kReadThroughLimit, readThrough_.size());
    readThrough_.insert(readThrough_.end(), data, data + std::min(size, room));
}

// Takes in whatever the system holds for the port without waiting, and drops
// it with everything not yet read. On Windows one look hands over at most one
// event of the system (bytes came; a read of them is done), and reading is
// what starts the next read of what the driver holds: bytes that came while
// nobody read would only be handed over during the next reply, in front of
// it. So the look is repeated. The bytes dropped go through `framer` when one
// is given; they are kept as read through when they are bus traffic (keep)
// and a monitor wants them.
void DeviceLine::Drop(bus::BusFramer* framer, bool keep) {
    std::vector<bus::BusItem> items;
    for (int look = 0; look < kInputLooks; ++look) {
        std::vector<uint8_t> dropped;
        dropped.swap(pending_);
        TakeInput(port_, dropped, 0, &lastByte_);
        if (keep)
            Keep(dropped.data(), dropped.size());
        if (framer && !dropped.empty()) {
            framer->Feed(dropped.data(), dropped.size(), &items);
            items.clear();
        }
    }
}

// Drops input until nothing has arrived for `quiet`, and at least until
// `until`; with a framer, also as soon as the bytes dropped end a whole bus
// packet. False when that cannot happen by `limit`, or the device is gone.
bool DeviceLine::DropUntilQuiet(Millis quiet, Clock::time_point until, Clock::time_point limit,
                                bus::BusFramer* framer, bool keep) {
    for (;;) {
        Drop(framer, keep);
        const auto quietAt = std::max(lastByte_ + quiet, until);
        if (Clock::now() >= quietAt || (framer && framer->BetweenPackets()))
            return true;
        // The last byte only moves later: past the limit there is no hope.
        if (quietAt > limit)
            return false;
        if (!WaitForInput(quietAt))
            return false;
    }
}

bool DeviceLine::BringToRest(int quietMs, int limitMs) {
    if (port_ == INVALID_HANDLE_VALUE || portplatform::DeviceGone(port_))
        return false;
    // A read that ended short may leave its reply on the way: wait until it
    // has come and the line has been quiet for a read time-out, or at most
    // twice that, so that it is not taken for the start of the next reply.
    // What is dropped here is never kept as read through: it may be that
    // reply, which is the device's, not the bus's.
    const auto lateUntil = lateReplyUntil_;
    lateReplyUntil_ = Clock::time_point{};
    if (lateUntil > Clock::now())
        DropUntilQuiet(readTimeout_, lateUntil, Clock::now() + 2 * readTimeout_, nullptr, false);
    // Bytes that keep coming are read as the bus: the line is at rest as
    // soon as they end a whole packet.
    bus::BusFramer framer;
    return DropUntilQuiet(Millis(quietMs), Clock::time_point{}, Clock::now() + Millis(limitMs),
                          &framer, true);
}

bool DeviceLine::Send(const void* data, int32_t count) {
    return WriteBuffer(port_, data, count);
}

Quiet DeviceLine::StaysQuiet(int quietMs) {
    // Bytes already taken in beyond what was read count as arrived: when
    // they came can no longer be told.
    if (!pending_.empty() || !TakeInput(port_, pending_, 0, &lastByte_) || !pending_.empty())
        return Quiet::No;
    const auto until = lastByte_ + Millis(quietMs);
    while (Clock::now() < until) {
        if (!WaitForInput(until))
            return Quiet::No;
        // Input is dated by when this program takes it in, which is only
        // when it arrived if the program was running then. Taken in within
        // the quiet time, it surely came within it. Taken in later, it may
        // be the next bus packet, or the rest of a misframed reply that
        // came in time while the machine ran something else: a reply that
        // only looks right must not be proven by that.
        if (!pending_.empty())
            return lastByte_ < until ? Quiet::No : Quiet::CannotTell;
    }
    return Quiet::Yes;
}

Reading DeviceLine::ReadReply(size_t length, bool busWaitsOut) {
    Reading reading;
    std::vector<uint8_t> bytes;
    const auto deadline = Clock::now() + readTimeout_;
    // The bus traffic read through on the way goes back to a monitor that
    // handed the port over (KeepReadThrough): around a settled reply, the
    // bytes before and after it; otherwise the whole packets in front of
    // the first byte the device can have sent.
    size_t busBefore = 0;
    auto settle = [&](const ReplyScan& scan) {
        reading.bytes.assign(bytes.begin() + static_cast<long>(scan.offset),
                             bytes.begin() + static_cast<long>(scan.offset + length));
        reading.after = Quiet::Yes;
        reading.rivalBefore = scan.rivalBefore;
        Keep(bytes.data(), scan.offset);
        Keep(bytes.data() + scan.offset + length, bytes.size() - scan.offset - length);
    };
    // A one-byte answer has no checksum. Where the bus is heard it may be
    // the first byte of a packet whose rest a stall of the line holds back
    // (a busy machine keeps the device's side from running): a quiet line
    // does not settle it, only a whole packet after it, or the end of the
    // read's time.
    const bool busHeard = busHeard_;
    auto answerMayBePacket = [&](const ReplyScan& scan) {
        return busWaitsOut && length == 1 && (busHeard || scan.offset > 0);
    };
    for (;;) {
        ReplyScan scan = ScanReply(bytes.data(), bytes.size(), length);
        reading.answered = bytes.size() >= length;
        busBefore = std::min(scan.stray, bytes.size());
        if (scan.state == ReplyEnd::Misframed)
            break;
        if (scan.state == ReplyEnd::Closed && !scan.replyMayFollow) {
            settle(scan);
            return reading;
        }
        // Open, or waiting for bytes: a line that stays quiet after what
        // came brings no more, and a reading that waits for more is passed
        // over. Only a reply that may still come after the last packet is
        // waited for further.
        // A packet after the reply that pauses half-way is not given up at
        // once: the bus does not pause so, but a busy machine may.
        if (!bytes.empty() && StaysQuiet(kQuietGapMs) == Quiet::Yes) {
            const bool packetAfter = scan.packetAfter;
            scan = ScanReply(bytes.data(), bytes.size(), length, true);
            const bool settled = scan.state == ReplyEnd::Open || scan.state == ReplyEnd::Closed;
            if (settled && !scan.replyMayFollow && !answerMayBePacket(scan)) {
                settle(scan);
                return reading;
            }
            // The answer came and stands amid bytes that are no packets:
            // nothing that comes later mends it.
            if (!settled && !packetAfter && (scan.answered || bytes.size() - scan.offset >= length))
                break;
        }
        const auto left = std::chrono::ceil<Millis>(deadline - Clock::now());
        if (left.count() <= 0) {
            // The read's time is over: a reply that begins like a packet and
            // waited for a tail that never came, or an answer that waited for
            // the rest of a packet, stands as it is.
            scan = ScanReply(bytes.data(), bytes.size(), length, true);
            if ((scan.replyMayFollow || answerMayBePacket(scan)) &&
                (scan.state == ReplyEnd::Open || scan.state == ReplyEnd::Closed)) {
                settle(scan);
                return reading;
            }
            break;
        }
        if (!Take(bytes, static_cast<int>(left.count())))
            break;
    }
    // A reply that was not whole when its read gave up may still come: the
    // next BringToRest waits for it first.
    if (!reading.answered)
        lateReplyUntil_ = Clock::now() + readTimeout_;
    Keep(bytes.data(), busBefore);
    reading.bytes = std::move(bytes);
    return reading;
}

void DeviceLine::KeepReadThrough(bool keep) {
    keepReadThrough_ = keep;
    if (!keep)
        readThrough_.clear();
}

std::vector<uint8_t> DeviceLine::TakeReadThrough() {
    // What came after the exchange's last read follows what it read through.
    std::vector<uint8_t> bytes;
    bytes.swap(readThrough_);
    bytes.insert(bytes.end(), pending_.begin(), pending_.end());
    pending_.clear();
    return bytes;
}

LinkFailure OpenDeviceLine(const QString& portName, HANDLE& handle, DeviceLine& line) {
    line.End();
    SetDefaultSettings();
    PortSettings.PortName = DevicePath(portName);
    handle = OpenPort();
    if (handle == INVALID_HANDLE_VALUE)
        return LinkFailure{LinkFault::NotOpened, LastPortError};
    line.Begin(handle, PortSettings.PortName);
    return LinkFailure{};
}
