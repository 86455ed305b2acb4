#include "DeviceProtocol.h"

#include "BusFrame.h"
#include "ConfigCompare.h"

#include <algorithm>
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
                                              Quiet quietAfter, bool rivalBefore) {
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
    // Kept for no second reply: the next may be misframed the same way.
    if (rivalBefore) {
        previous_.clear();
        return Again;
    }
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

// Sends the identify request on a line at rest and reads the answer.
Reading IdentifyOnce(ConfigImage& img, DeviceLine& line, int quietMs) {
    uint8_t request[kIdentifyRequestLength];
    PrepareIdentify(img, request);
    if (!line.BringToRest(quietMs, kRestLimitMs))
        return Reading{};
    // Sent as the image's first four bytes followed by one byte 00. A
    // request the port did not take has no answer.
    if (!line.Send(request, 4) || !line.Send(request + 4, 1))
        return Reading{};
    // The version is all there is to go by; a write's status is only a
    // report, as its read-back decides, and is not waited for so.
    return line.ReadReply(kIdentifyReplyLength, true);
}

} // namespace

IdentifyResult IdentifyDevice(ConfigImage& img, DeviceLine& line) {
    VersionProof proof;
    for (int attempt = 0;; ++attempt) {
        const Reading reading = IdentifyOnce(img, line, kIdentifyQuietMs << attempt);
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

bool ReadDeviceConfig(ConfigImage& img, DeviceLine& line) {
    PrepareRead(img);
    ReadReplyProof proof;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (!line.BringToRest(kQuietGapMs << attempt, kRestLimitMs))
            return false;
        if (!line.Send(ImageBytes(img), kConfigRequestLength))
            return false;
        const Reading reading = line.ReadReply(kReadReplyLength);
        // A reply that is not settled is judged as the bytes that came: too
        // few fail the read, more are never taken.
        const auto length = static_cast<int32_t>(reading.bytes.size());
        const uint8_t* reply = reading.bytes.empty() ? nullptr : reading.bytes.data();
        switch (proof.Judge(reply, length, reading.after, reading.rivalBefore)) {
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

WriteResult WriteDeviceConfig(ConfigImage& img, DeviceLine& line) {
    WriteResult result;
    PrepareWrite(img);
    if (!line.BringToRest(kQuietGapMs, kRestLimitMs))
        return result;
    // A request the port did not take whole cannot have been stored.
    if (!line.Send(ImageBytes(img), kConfigRequestLength))
        return result;
    const Reading status = line.ReadReply(kWriteReplyLength);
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
    result.readBack = ReadDeviceConfig(result.device, line);
    result.ok = !refused && result.readBack && SameConfiguration(result.device, img);
    return result;
}
