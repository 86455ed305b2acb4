#include "DeviceProtocol.h"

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

bool AcceptReadReply(ConfigImage& img, const uint8_t* reply, int32_t length) {
    if (!reply || length != kReadReplyLength)
        return false;
    std::memcpy(ImageBytes(img) + 4, reply, kReadReplyLength);
    return true;
}

bool AcceptWriteReply(const uint8_t* reply, int32_t length) {
    return reply && length == kWriteReplyLength && reply[0] == 0x00;
}

IdentifyResult IdentifyDevice(ConfigImage& img, HANDLE port) {
    uint8_t request[kIdentifyRequestLength];
    PrepareIdentify(img, request);
    PurgeInput(port);
    // Sent as the image's first four bytes followed by one byte 00.
    WriteBuffer(port, request, 4);
    WriteByte(port, request[4]);
    uint8_t reply = 0;
    const int32_t n = ReadBuffer(port, &reply, kIdentifyReplyLength);
    return AcceptIdentifyReply(&reply, n);
}

bool ReadDeviceConfig(ConfigImage& img, HANDLE port) {
    PrepareRead(img);
    PurgeInput(port);
    WriteBuffer(port, ImageBytes(img), kConfigRequestLength);
    // The reply is read aside and copied in only when it is whole.
    uint8_t reply[kReadReplyLength];
    const int32_t n = ReadBuffer(port, reply, kReadReplyLength);
    return AcceptReadReply(img, reply, n);
}

bool WriteDeviceConfig(ConfigImage& img, HANDLE port) {
    PrepareWrite(img);
    PurgeInput(port);
    WriteBuffer(port, ImageBytes(img), kConfigRequestLength);
    uint8_t reply = 0;
    const int32_t n = ReadBuffer(port, &reply, kWriteReplyLength);
    return AcceptWriteReply(&reply, n);
}
