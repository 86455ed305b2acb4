#include "DeviceProtocol.h"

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
    if (quietAfter == Quiet::Yes && CarriesWriteChecksum(reply))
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

IdentifyResult IdentifyOnce(ConfigImage& img, HANDLE port) {
    uint8_t request[kIdentifyRequestLength];
    PrepareIdentify(img, request);
    if (!BringLineToRest(port, kIdentifyQuietMs, kRestLimitMs))
        return IdentifyResult{};
    // Sent as the image's first four bytes followed by one byte 00.
    WriteBuffer(port, request, 4);
    WriteByte(port, request[4]);
    uint8_t reply = 0;
    const int32_t n = ReadBuffer(port, &reply, kIdentifyReplyLength);
    return AcceptIdentifyReply(&reply, n);
}

} // namespace

IdentifyResult IdentifyDevice(ConfigImage& img, HANDLE port) {
    const IdentifyResult first = IdentifyOnce(img, port);
    // 00 and FF are what a line in disorder gives most easily (a stray byte,
    // a line held low or high): worth one more request.
    if (first.received == 1 && (first.version == 0x00 || first.version == 0xFF))
        return IdentifyOnce(img, port);
    return first;
}

bool ReadDeviceConfig(ConfigImage& img, HANDLE port) {
    PrepareRead(img);
    ReadReplyProof proof;
    uint8_t reply[kReadReplyLength];
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (!BringLineToRest(port, kQuietGapMs << attempt, kRestLimitMs))
            return false;
        WriteBuffer(port, ImageBytes(img), kConfigRequestLength);
        const int32_t n = ReadBuffer(port, reply, kReadReplyLength);
        const Quiet quiet = n == kReadReplyLength ? LineStaysQuiet(port, kQuietGapMs) : Quiet::No;
        switch (proof.Judge(reply, n, quiet)) {
        case ReadReplyProof::Proven:
            return AcceptReadReply(img, reply, n);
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
    WriteBuffer(port, ImageBytes(img), kConfigRequestLength);
    uint8_t status = 0;
    const int32_t n = ReadBuffer(port, &status, kWriteReplyLength);
    // No answer: the write failed.
    if (n < kWriteReplyLength)
        return result;
    // Any other byte on a quiet line is a refusal. It is read back all the
    // same: a bus byte that only looked like the status would otherwise
    // leave the write on its way to the device after the exchange has ended.
    const bool refused =
        !AcceptWriteReply(&status, n) && LineStaysQuiet(port, kQuietGapMs) == Quiet::Yes;
    // A 00 may be a stray byte in front of a refusal, and a byte amid others
    // may be bus data in front of the status: only what the device gives
    // back shows what it holds. The write is never sent twice, so no answer
    // to it is left on the way.
    result.device = img;
    result.readBack = ReadDeviceConfig(result.device, port);
    result.ok = !refused && result.readBack && SameConfiguration(result.device, img);
    return result;
}
