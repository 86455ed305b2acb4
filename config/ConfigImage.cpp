/*
 * Gives typed access to the packed image in place. The direction mask decides whether a pin slot
 * is read as an action or an output, so callers consult IsActionSlot before choosing between the
 * Action and Output functions, which don't check it themselves.
 */
#include "ConfigImage.h"

#include <cstring>

ConfigImage& ProgramImage() {
    // Static storage starts as all zeros; the marker and format bytes are there only after
    // InitImage or a load.
    static ConfigImage image;
    return image;
}

void InitImage(ConfigImage& img) {
    std::memset(&img, 0, sizeof img);
    img.sync = 0xFFFF;
    img.format = 1;
}

bool IsActionSlot(const ConfigImage& img, int32_t s) {
    // These slots have no mask bit: slot 32 would index dirMask[4], past its end. Slot 13 uses
    // dirMask[1], bit 5.
    if (s >= kPinSlotCount)
        return true;
    return (img.dirMask[s / 8] & (1u << (s % 8))) == 0;
}

void ReadAction(const ConfigImage& img, int32_t s, int32_t& page, int32_t& keycode,
                int32_t& modifers) {
    const Slot& sl = img.slots[s];
    page = sl.b0;
    // Page 2 spends both bytes on the keycode, leaving no room for modifers: b1 = 0x23 and b2 =
    // 0x02 give 35 + 512 = 547.
    if (page == 2) {
        keycode = sl.b1 + 256 * sl.b2;
        modifers = 0;
    } else {
        keycode = sl.b1;
        modifers = sl.b2;
    }
}

void WriteAction(ConfigImage& img, int32_t s, int32_t page, int32_t keycode, int32_t modifers) {
    Slot& sl = img.slots[s];
    sl.b0 = static_cast<uint8_t>(page & 0xFF);
    sl.b1 = static_cast<uint8_t>(keycode & 0xFF);
    if (page == 2)
        sl.b2 = static_cast<uint8_t>((keycode >> 8) & 0xFF);
    else
        sl.b2 = static_cast<uint8_t>(modifers & 0xFF);
}

void ReadOutput(const ConfigImage& img, int32_t s, int32_t& code, bool& invert) {
    const Slot& sl = img.slots[s];
    code = sl.b1;
    invert = (sl.b2 & 0x80) != 0;
}

void WriteOutput(ConfigImage& img, int32_t s, int32_t code, bool invert) {
    Slot& sl = img.slots[s];
    // b0 is not written, so it keeps whatever the slot held before.
    sl.b1 = static_cast<uint8_t>(code & 0xFF);
    sl.b2 = invert ? 0x80 : 0x00;
}

void SetMaskBit(uint8_t& byte, uint8_t bit, bool on) {
    const uint8_t mask = static_cast<uint8_t>(1u << (bit & 7));
    if (on)
        byte = static_cast<uint8_t>(byte | mask);
    else
        byte = static_cast<uint8_t>(byte & ~mask);
}

uint32_t DirectionWord(const ConfigImage& img) {
    // Widening before the shift keeps bit 31 out of a signed int's sign bit.
    return uint32_t(img.dirMask[0]) | uint32_t(img.dirMask[1]) << 8 |
           uint32_t(img.dirMask[2]) << 16 | uint32_t(img.dirMask[3]) << 24;
}
