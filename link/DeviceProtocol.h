#pragma once
// The exchanges with the device: identify, read configuration and write
// configuration. Each is a request and a reply of a fixed length over an
// open port. The protocol has no framing, and a device that passes bus data
// to the serial port sends whole bus packets at any moment, before and after
// its reply. So every exchange first brings the line to rest (quiet, or
// between two bus packets), the reply is the bytes after the bus packets
// that came first (ReplyScan.h), and every configuration that is taken or
// written is proven:
// - a read reply counts when it is exactly 151 bytes followed by a quiet
//   line or whole bus packets and either ends with the checksum a write of
//   its bytes carries (unless it begins like a bus packet), or is the
//   same, byte for byte, as the reply just before it;
// - the version counts only when it is followed by a quiet line or whole
//   bus packets: a line that keeps sending bytes that frame as no packet
//   (another device that talks on its own) gives a wrong answer;
// - a write counts when the configuration read back holds the bytes written,
//   after the device answered 00 (or its answer was lost amid bus data).
//
// The replies are judged by pure functions over bytes (here and in
// ReplyScan.h); the line (DeviceLine.h) brings the port to rest and reads
// the replies, and the exchanges below are thin sequences of the two.

#include "ConfigImage.h"
#include "DeviceLine.h"

#include <cstdint>
#include <vector>

inline constexpr int32_t kIdentifyRequestLength = 5; // FF FF 01 01, then 00
inline constexpr int32_t kConfigRequestLength = kImageSize;
inline constexpr int32_t kIdentifyReplyLength = 1;
inline constexpr int32_t kReadReplyLength = kImageSize - 4; // image bytes 4..154
inline constexpr int32_t kWriteReplyLength = 1;

// Before each further request of one read the line must rest twice as
// long as before (kQuietGapMs, DeviceLine.h): a busy line gets a better
// chance to give a clean reply. The version is judged by the first byte
// that comes, so before asking for it the line must have rested longer:
// long enough for a bus packet that trails the last reply to have come and
// gone. Right after an open the line has rested that long already.
inline constexpr int kIdentifyQuietMs = 4 * kQuietGapMs;
// A read reply that cannot be proven at once is asked for again, up to this
// many requests in all.
inline constexpr int kTries = 4;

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

// Decides, answer after answer, what the identify exchange found.
class VersionProof {
  public:
    enum Verdict {
        Taken, // Result() holds the device's version
        Again, // not settled yet: ask again
        Wrong  // no answer, a wrong one, or none that what followed it proves
    };
    // One answer: answered tells whether a byte came that begins no bus
    // packet; settled, whether what followed it proves it (a quiet line or
    // whole bus packets); answer is that byte. Only a settled answer is
    // taken: bytes that frame as no packet after it say nothing of it, and
    // a line that sends such bytes on its own (a receiver that talks, not
    // the device) gives the same first byte every time. A settled 00 or FF,
    // what a line in disorder gives most easily, is asked for once more.
    // After kTries answers none of which was settled, the answer is wrong.
    Verdict Judge(bool answered, bool settled, uint8_t answer);
    const IdentifyResult& Result() const { return result_; }

  private:
    IdentifyResult result_;
    int asked_ = 0;
    bool askedAgain_ = false;
};

// True when the last of the 151 bytes of a read reply is the checksum that
// a write of the other 150 carries (FF FF 01 03, then them). A device that
// holds what this program wrote answers so.
bool CarriesWriteChecksum(const uint8_t reply[kReadReplyLength]);

// Decides, reply after reply, when a read is proven.
class ReadReplyProof {
  public:
    enum Verdict {
        Proven, // the reply is the device's configuration
        Again,  // not proven yet: ask again
        Failed  // no whole reply came: the device does not answer
    };
    // reply holds length bytes as read for one request; quietAfter tells
    // what the line did after them. A reply shorter than 151 bytes fails the
    // read; one with more bytes after it is never taken. A reply is proven
    // by the write's checksum at its end on a line that stayed quiet, when
    // it does not begin like a bus packet, or by coming twice the same.
    // Where the quiet cannot be told, only the second proves it: one byte
    // of checksum is too little on its own. Where a reading in front of it
    // may be the reply (rivalBefore), only the checksum proves it: the same
    // misframing comes again where the bus repeats itself.
    Verdict Judge(const uint8_t* reply, int32_t length, Quiet quietAfter, bool rivalBefore = false);

  private:
    // The last whole reply not followed by more; empty if none.
    std::vector<uint8_t> previous_;
};

// Copies a proven read reply (151 bytes) to image bytes 4 to 154. Any other
// length leaves the image unchanged and gives false.
bool AcceptReadReply(ConfigImage& img, const uint8_t* reply, int32_t length);

// A good write reply is exactly one byte of value 00.
bool AcceptWriteReply(const uint8_t* reply, int32_t length);

// --- The exchanges over the line --------------------------------------------------

// Asks the device for its firmware version until VersionProof has decided,
// bringing the line to rest before each request. Leaves command 1.
IdentifyResult IdentifyDevice(ConfigImage& img, DeviceLine& line);

// Reads the device's configuration into image bytes 4 to 154 once a reply
// is proven. Leaves command 2; checksum holds the reply's last byte after a
// proven reply. Otherwise checksum is 0 and bytes 4 to 153 stay as they were.
bool ReadDeviceConfig(ConfigImage& img, DeviceLine& line);

struct WriteResult {
    bool ok = false;       // the device answered 00 and holds bytes 4 to 153
    bool readBack = false; // the device's configuration was read back into `device`
    ConfigImage device{};
};

// Writes the image to the device and reads the configuration back to make
// sure the device holds it: after a status 00, or after a status byte that
// came amid other bytes (bus data, not the device's answer). Leaves command 3
// and the checksum sent.
WriteResult WriteDeviceConfig(ConfigImage& img, DeviceLine& line);
