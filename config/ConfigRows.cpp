/*
 * Answers questions about rows and switches from two constant tables and changes nothing but the
 * caller's ConfigImage; row and switch numbers index the tables unchecked, so the -1 of RowOfSlot
 * must not be passed on.
 */
#include "ConfigRows.h"

// The position is the row number, not the slot: C4 is row 5 with slot 20, and slots 16, 17 and 19
// have no row.
const RowInfo kRows[kRowCount] = {
    {"B4", 12, 12, false}, {"B5", 13, 13, false}, {"B6", 14, 14, false}, {"B7", 15, 15, false},
    {"C2", 18, 18, false}, {"C4", 20, 20, false}, {"C5", 21, 21, false}, {"C6", 22, 22, false},
    {"C7", 23, 23, false}, {"D0", 24, 24, false}, {"D1", 25, 25, false}, {"D4", 28, 28, false},
    {"D5", 29, 29, false}, {"D6", 30, 30, false}, {"D7", 31, 31, true},  {"+", 32, -1, false},
    {"-", 33, -1, false},  {">", 34, -1, false},  {"<", 35, -1, false},
};

QString RowName(int row) {
    return QString::fromLatin1(kRows[row].name);
}

int RowOfSlot(int s) {
    for (int r = 0; r < kRowCount; ++r)
        if (kRows[r].slot == s)
            return r;
    return -1;
}

bool IsPinRow(int row) {
    return kRows[row].dirBit >= 0;
}

RowKind KindOfRow(const ConfigImage& img, int row) {
    // Asked first, so that a bus button is Bus whatever IsActionSlot says of its slot.
    if (!IsPinRow(row))
        return RowKind::Bus;
    return IsActionSlot(img, kRows[row].slot) ? RowKind::In : RowKind::Out;
}

QString KindName(RowKind kind) {
    switch (kind) {
    case RowKind::In:
        return QStringLiteral("in");
    case RowKind::Out:
        return QStringLiteral("out");
    case RowKind::Bus:
        break;
    }
    return QStringLiteral("bus");
}

void SetRowOutput(ConfigImage& img, int row, bool output) {
    const int bit = kRows[row].dirBit;
    // For C4, bit 20 is bit 4 of dirMask[2].
    SetMaskBit(img.dirMask[bit / 8], uint8_t(bit % 8), output);
}

namespace {

struct SwitchInfo {
    const char* name;
    uint8_t bit; // of flags
};
const SwitchInfo kSwitches[kSwitchCount] = {{"ibus2cdc", 0}, {"cdc2ibus", 1}};
// Stops the build when a flag no longer matches its bit number in kSwitches.
static_assert(FLAG_IBUS_TO_CDC == 1 << 0 && FLAG_CDC_TO_IBUS == 1 << 1);

} // namespace

QString SwitchName(int index) {
    return QString::fromLatin1(kSwitches[index].name);
}

bool SwitchOn(const ConfigImage& img, int index) {
    return (img.flags >> kSwitches[index].bit) & 1;
}

void SetSwitch(ConfigImage& img, int index, bool on) {
    SetMaskBit(img.flags, kSwitches[index].bit, on);
}
