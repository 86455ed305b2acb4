#pragma once
// The configuration image: the one fixed 155-byte record that holds a device's
// whole configuration. The same bytes are kept in memory, sent to and received
// from the device, and stored in a configuration file.

#include "Checksum.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct Slot {
    uint8_t b0;
    uint8_t b1;
    uint8_t b2;
};

struct ConfigImage {
    uint16_t sync;      // always 0xFFFF
    uint8_t format;     // always 1
    uint8_t command;    // command of the exchange being sent
    uint8_t flags;      // pass-through switches
    uint8_t reserved;   // carried unchanged
    uint8_t dirMask[4]; // ports A..D, bit set = output
    Slot slots[48];
    uint8_t checksum;
};
#pragma pack(pop)

inline constexpr int kImageSize = 155;
inline constexpr int kSlotCount = 48;
inline constexpr int kPinSlotCount = 32;

static_assert(sizeof(Slot) == 3, "slot is three bytes");
static_assert(sizeof(ConfigImage) == kImageSize, "image is 155 bytes");
static_assert(offsetof(ConfigImage, format) == 2);
static_assert(offsetof(ConfigImage, command) == 3);
static_assert(offsetof(ConfigImage, flags) == 4);
static_assert(offsetof(ConfigImage, reserved) == 5);
static_assert(offsetof(ConfigImage, dirMask) == 6);
static_assert(offsetof(ConfigImage, slots) == 10);
static_assert(offsetof(ConfigImage, checksum) == 154);

inline constexpr uint8_t CMD_IDENTIFY = 1;
inline constexpr uint8_t CMD_READ_CONFIG = 2;
inline constexpr uint8_t CMD_WRITE_CONFIG = 3;

inline constexpr uint8_t FLAG_IBUS_TO_CDC = 0x01; // bit 0 of flags
inline constexpr uint8_t FLAG_CDC_TO_IBUS = 0x02; // bit 1 of flags

// The image of the running program; every part of the program acts on this
// one instance in place.
ConfigImage& ProgramImage();

// The image as a run of bytes, image byte 0 first.
inline uint8_t* ImageBytes(ConfigImage& img) {
    return reinterpret_cast<uint8_t*>(&img);
}
inline const uint8_t* ImageBytes(const ConfigImage& img) {
    return reinterpret_cast<const uint8_t*>(&img);
}

// Start state: FF FF 01 followed by 152 zero bytes.
void InitImage(ConfigImage& img);

// Bus-button slots (32 and above) always hold actions; a pin slot holds an
// action while its direction bit is clear.
bool IsActionSlot(const ConfigImage& img, int32_t s);

void ReadAction(const ConfigImage& img, int32_t s, int32_t& page, int32_t& keycode,
                int32_t& modifers);
void WriteAction(ConfigImage& img, int32_t s, int32_t page, int32_t keycode, int32_t modifers);
void ReadOutput(const ConfigImage& img, int32_t s, int32_t& code, bool& invert);
void WriteOutput(ConfigImage& img, int32_t s, int32_t code, bool invert);

void SetMaskBit(uint8_t& byte, uint8_t bit, bool on);

// dirMask[0] in the low byte up to dirMask[3] in the high byte: bit s is the
// direction bit of slot s.
uint32_t DirectionWord(const ConfigImage& img);

// The image's checksum is the bus's XOR checksum.
using bus::XorChecksum;
