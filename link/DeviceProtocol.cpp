#include "DeviceProtocol.h"

#include "BusFrame.h"
#include "ConfigCompare.h"
#include "ReplyScan.h"

#include <algorithm>
#include <chrono>
#include <cstring>

void PrepareIdentify(ConfigImage& img, uint8_t request[kIdentifyRequestLength]) {
    img.command = CMD_IDENTIFY;
    std::memcpy(request, ImageBytes(img), 4);
    request[4] = 0x00;
}

void PrepareRead(ConfigImage& img) {
    img.command = CMD_READ_CONFIG;
    img.checksum = 0;
}

void PrepareWrite(ConfigImage& img) {
    img.command = CMD_WRITE_CONFIG;
    img.checksum = XorChecksum(ImageBytes(img), kImageSize - 1);
}

IdentifyResult AcceptIdentifyReply(const uint8_t* reply, int32_t length) {
    IdentifyResult result;
    if (!reply || length <= 0)
        return result;
    result.received = length;
    result.version = reply[0];
    result.ok = length == kIdentifyReplyLength && reply[0] > 0 && reply[0] < 255;
    return result;
}

VersionProof::Verdict VersionProof::Judge(bool answered, bool settled, uint8_t answer) {
    ++asked_;
    if (!answered)
        return Wrong; // nothing came: the device does not answer
    if (settled) {
        result_ = AcceptIdentifyReply(&answer, kIdentifyReplyLength);
        if (result_.ok)
            return Taken;
        if (askedAgain_)
            return Wrong;
        askedAgain_ = true;
    }
    return asked_ < kTries ? Again : Wrong;
}

bool CarriesWriteChecksum(const uint8_t reply[kReadReplyLength]) {
    const uint8_t header[4] = {0xFF, 0xFF, 0x01, CMD_WRITE_CONFIG};
    const uint8_t x = XorChecksum(header, 4) ^ XorChecksum(reply, kReadReplyLength - 1);
    return x == reply[kReadReplyLength - 1];
}

ReadReplyProof::Verdict ReadReplyProof::Judge(const uint8_t* reply, int32_t length,
                                              Quiet quietAfter) {
    if (!reply || length < kReadReplyLength) {
        previous_.clear();
        return Failed;
    }
    // Bytes before or inside the reply push its tail out after the 151st
    // byte: a reply followed by more is misframed, whatever it holds.
    if (length > kReadReplyLength || quietAfter == Quiet::No) {
        previous_.clear();
        return Again;
    }
    // A reply that begins with bytes that frame as a bus packet may be a
    // packet in front of the reply and the reply cut short: its tail then
    // came after a stall of the line or behind another packet. The checksum
    // alone does not tell the two apart, so only a second reply proves it.
    const bool beginsLikeAPacket =
        bus::FrameAt(reply, static_cast<size_t>(length)) == bus::Frame::Whole;
    if (quietAfter == Quiet::Yes && !beginsLikeAPacket && CarriesWriteChecksum(reply))
        return Proven;
    const bool same = previous_.size() == static_cast<size_t>(kReadReplyLength) &&
                      std::equal(previous_.begin(), previous_.end(), reply);
    if (same)
        return Proven;
    previous_.assign(reply, reply + kReadReplyLength);
    return Again;
}

bool AcceptReadReply(ConfigImage& img, const uint8_t* reply, int32_t length) {
    if (!reply || length != kReadReplyLength)
        return false;
    std::memcpy(ImageBytes(img) + 4, reply, kReadReplyLength);
    return true;
}

bool AcceptWriteReply(const uint8_t* reply, int32_t length) {
    return reply && length == kWriteReplyLength && reply[0] == 0x00;
}

namespace {

using Clock = std::chrono::steady_clock;

// What came after one request.
struct Reading {
    // The reply, when it stood between whole packets and a quiet line or
    // more whole packets; otherwise every byte that came.
    std::vector<uint8_t> bytes;
    Quiet after = Quiet::No; // Yes: the reply in `bytes` is settled
    bool answered = false;   // at least as many bytes came as the reply holds
};

// Reads what comes after a request until a reply of `length` bytes stands
// settled among the bus packets around it, until the bytes can hold no such
// reply, or until the read time-out has passed since the request. With
// busWaitsOut, a one-byte answer on a port where the bus is heard is
// settled only by a whole packet after it or the end of the read's time.
Reading ReadReply(HANDLE port, size_t length, bool busWaitsOut = false) {
    Reading reading;
    std::vector<uint8_t> bytes;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ReadTimeoutMs(port));
    // The bus traffic read through on the way goes back to a monitor that
    // handed the port over (KeepReadThrough): around a settled reply, the
    // bytes before and after it; otherwise the whole packets in front of
    // the first byte the device can have sent.
    size_t busBefore = 0;
    auto settle = [&](const ReplyScan& scan) {
        reading.bytes.assign(bytes.begin() + static_cast<long>(scan.offset),
                             bytes.begin() + static_cast<long>(scan.offset + length));
        reading.after = Quiet::Yes;
        NoteReadThrough(port, bytes.data(), scan.offset);
        NoteReadThrough(port, bytes.data() + scan.offset + length,
                        bytes.size() - scan.offset - length);
    };
    // A one-byte answer has no checksum. Where the bus is heard it may be
    // the first byte of a packet whose rest a stall of the line holds back
    // (a busy machine keeps the device's side from running): a quiet line
    // does not settle it, only a whole packet after it, or the end of the
    // read's time.
    const bool busHeard = BusHeard(port);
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
        if (!bytes.empty() && LineStaysQuiet(port, kQuietGapMs) == Quiet::Yes) {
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
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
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
        if (!TakeInput(port, bytes, static_cast<int>(left.count())))
            break;
    }
    if (!reading.answered)
        ExpectLateInput(port);
    NoteReadThrough(port, bytes.data(), busBefore);
    reading.bytes = std::move(bytes);
    return reading;
}

// Sends the identify request on a line at rest and reads the answer.
Reading IdentifyOnce(ConfigImage& img, HANDLE port, int quietMs) {
    uint8_t request[kIdentifyRequestLength];
    PrepareIdentify(img, request);
    if (!BringLineToRest(port, quietMs, kRestLimitMs))
        return Reading{};
    // Sent as the image's first four bytes followed by one byte 00. A
    // request the port did not take has no answer.
    if (!WriteBuffer(port, request, 4) || !WriteByte(port, request[4]))
        return Reading{};
    // The version is all there is to go by; a write's status is only a
    // report, as its read-back decides, and is not waited for so.
    return ReadReply(port, kIdentifyReplyLength, true);
}

} // namespace

IdentifyResult IdentifyDevice(ConfigImage& img, HANDLE port) {
    VersionProof proof;
    for (int attempt = 0;; ++attempt) {
        const Reading reading = IdentifyOnce(img, port, kIdentifyQuietMs << attempt);
        const bool settled = reading.after == Quiet::Yes;
        switch (proof.Judge(reading.answered, settled, settled ? reading.bytes[0] : 0)) {
        case VersionProof::Taken:
        case VersionProof::Wrong:
            return proof.Result();
        case VersionProof::Again:
            break;
        }
    }
}

bool ReadDeviceConfig(ConfigImage& img, HANDLE port) {
    PrepareRead(img);
    ReadReplyProof proof;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (!BringLineToRest(port, kQuietGapMs << attempt, kRestLimitMs))
            return false;
        if (!WriteBuffer(port, ImageBytes(img), kConfigRequestLength))
            return false;
        const Reading reading = ReadReply(port, kReadReplyLength);
        // A reply that is not settled is judged as the bytes that came: too
        // few fail the read, more are never taken.
        const auto length = static_cast<int32_t>(reading.bytes.size());
        const uint8_t* reply = reading.bytes.empty() ? nullptr : reading.bytes.data();
        switch (proof.Judge(reply, length, reading.after)) {
        case ReadReplyProof::Proven:
            return AcceptReadReply(img, reply, length);
        case ReadReplyProof::Failed:
            return false;
        case ReadReplyProof::Again:
            break;
        }
    }
    return false;
}

WriteResult WriteDeviceConfig(ConfigImage& img, HANDLE port) {
    WriteResult result;
    PrepareWrite(img);
    if (!BringLineToRest(port, kQuietGapMs, kRestLimitMs))
        return result;
    // A request the port did not take whole cannot have been stored.
    if (!WriteBuffer(port, ImageBytes(img), kConfigRequestLength))
        return result;
    const Reading status = ReadReply(port, kWriteReplyLength);
    // No answer: the write failed.
    if (!status.answered)
        return result;
    // Any other byte that stands settled between bus packets is a refusal.
    // It is read back all the same: a bus byte that only looked like the
    // status would otherwise leave the write on its way to the device after
    // the exchange has ended.
    const bool refused =
        status.after == Quiet::Yes && !AcceptWriteReply(status.bytes.data(), kWriteReplyLength);
    // A 00 may be a stray byte in front of a refusal, and a byte amid others
    // may be bus data in front of the status: only what the device gives
    // back shows what it holds. The write is never sent twice, so no answer
    // to it is left on the way.
    result.device = img;
    result.readBack = ReadDeviceConfig(result.device, port);
    result.ok = !refused && result.readBack && SameConfiguration(result.device, img);
    return result;
}
