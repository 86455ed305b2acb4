#pragma once
// The rows of a configuration and its two pass-through switches, as the
// window shows them and the tool, its JSON and the comparison name them: one
// row for each configurable pin (B4 ... D7) and each bus button (+ - > <),
// each with its slot, its kind and, for a pin, its direction bit.

#include "ConfigImage.h"

#include <QString>

struct RowInfo {
    const char* name;    // "B4" ... "D7", "+", "-", ">", "<"
    int slot;            // slot index
    int dirBit;          // bit of DirectionWord, or -1 for a bus button
    bool fixedDirection; // D7: its direction is only ever what a file or the
                         // device gave; the window shows it but never changes it
};

inline constexpr int kRowCount = 19;
inline constexpr int kPinRowCount = 15; // rows 0 to 14; the bus buttons follow
extern const RowInfo kRows[kRowCount];

// The row's name as a text.
QString RowName(int row);

// The row that shows slot s, or -1 when no row does.
int RowOfSlot(int s);

// A pin row has a direction; a bus-button row always holds an action.
bool IsPinRow(int row);

// What a row holds: an input pin's action, an output pin's function, or a
// bus button's action.
enum class RowKind { In, Out, Bus };
RowKind KindOfRow(const ConfigImage& img, int row);
// "in", "out" or "bus".
QString KindName(RowKind kind);

// Makes a pin row an output (its direction bit set) or an input; the slot's
// bytes stay as they are. Not for bus-button rows.
void SetRowOutput(ConfigImage& img, int row, bool output);

// The pass-through switches: 0 passes bus data to the virtual serial port
// (FLAG_IBUS_TO_CDC), 1 data from that port to the bus (FLAG_CDC_TO_IBUS).
inline constexpr int kSwitchCount = 2;
// "ibus2cdc" and "cdc2ibus", the names they go by outside the window.
QString SwitchName(int index);
bool SwitchOn(const ConfigImage& img, int index);
void SetSwitch(ConfigImage& img, int index, bool on);
