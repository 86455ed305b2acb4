#pragma once
// The exchanges with the device: identify, read configuration and write
// configuration. Each is a strict request and reply over an open port:
// stale input is discarded, the request is written, and a reply of a fixed
// length is read within the port's read time-out.
//
// The reply handling is kept in pure functions over bytes; the functions
// that use the port are thin around them.

#include "ConfigImage.h"
#include "UComPort.h"

#include <cstdint>

inline constexpr int32_t kIdentifyRequestLength = 5; // FF FF 01 01, then 00
inline constexpr int32_t kConfigRequestLength = kImageSize;
inline constexpr int32_t kIdentifyReplyLength = 1;
inline constexpr int32_t kReadReplyLength = kImageSize - 4; // image bytes 4..154
inline constexpr int32_t kWriteReplyLength = 1;

struct IdentifyResult {
    bool ok = false;      // exactly one byte arrived and it is 1 to 254
    int version = 0;      // that byte (the firmware version when ok)
    int32_t received = 0; // bytes that arrived, 0 or 1
};

// --- Preparing the requests -----------------------------------------------

// Sets command to CMD_IDENTIFY and fills request with the 5 request bytes:
// image bytes 0 to 3, then 00.
void PrepareIdentify(ConfigImage& img, uint8_t request[kIdentifyRequestLength]);

// Sets command to CMD_READ_CONFIG and checksum to 0; the request is then
// the whole image.
void PrepareRead(ConfigImage& img);

// Sets command to CMD_WRITE_CONFIG and checksum to the XOR of image bytes 0
// to 153; the request is then the whole image.
void PrepareWrite(ConfigImage& img);

// --- Judging the replies --------------------------------------------------

// A good identify reply is exactly one byte of value 1 to 254.
IdentifyResult AcceptIdentifyReply(const uint8_t* reply, int32_t length);

// A read reply counts only when it is whole: exactly 151 bytes, whatever
// they hold, copied to image bytes 4 to 154. Any other length leaves the
// image unchanged and gives false.
bool AcceptReadReply(ConfigImage& img, const uint8_t* reply, int32_t length);

// A good write reply is exactly one byte of value 00.
bool AcceptWriteReply(const uint8_t* reply, int32_t length);

// --- The exchanges over an open port -----------------------------------------

// Asks the device for its firmware version. Leaves command 1.
IdentifyResult IdentifyDevice(ConfigImage& img, HANDLE port);

// Reads the device's configuration into image bytes 4 to 154. Leaves
// command 2; checksum holds the reply's last byte after a whole reply and
// stays 0 otherwise, with bytes 4 to 153 as they were.
bool ReadDeviceConfig(ConfigImage& img, HANDLE port);

// Writes the image to the device. Leaves command 3 and the checksum sent.
bool WriteDeviceConfig(ConfigImage& img, HANDLE port);
