#pragma once
// The key-code tables behind KeyUsage: for every usage of the keyboard and
// consumer lists that a key gives, the codes of that key on each system.

#include <cstdint>

struct KeyCodeRow {
    uint8_t page;     // 1 keyboard, 2 consumer
    uint16_t usage;   // the usage ID on that page
    uint16_t evdev;   // Linux input event code; 0 when none
    uint16_t winScan; // Windows scan code, 0x100 set for the E0 prefix; 0 when none
    uint8_t winVk;    // Windows virtual key where it alone names the key; 0 when none
    int qtKey;        // Qt::Key the toolkit reports without system codes; 0 when none
    bool keypad;      // the toolkit reports qtKey with Qt::KeypadModifier
};

extern const KeyCodeRow kKeyCodeRows[];
extern const int kKeyCodeRowCount;

// Further toolkit key codes of keyboard usages: the shifted symbols of a
// US layout, the keypad's keys without Num Lock, and other names.
struct QtKeyAlias {
    int qtKey;
    bool keypad;
    uint8_t usage; // keyboard page
};

extern const QtKeyAlias kQtKeyAliases[];
extern const int kQtKeyAliasCount;
