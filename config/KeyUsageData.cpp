// The key codes of the USB HID usages, as data.
//
// Sources, all public:
// - the usage IDs and names: the USB HID Usage Tables (Keyboard/Keypad page
//   0x07, Consumer page 0x0C), as the usage lists name them;
// - evdev: the Linux input event codes (input-event-codes.h numbering) that
//   the Linux HID input layer reports for each usage; an X server with the
//   evdev rules reports the key code evdev + 8;
// - winScan and winVk: the scan codes of the USB HID to PS/2 scan code
//   translation table (set 1) that Windows reports for each usage, and the
//   virtual keys of the media and browser keys (winuser.h VK_ names);
// - qtKey: the Qt::Key that Qt names each key by (qnamespace.h).
// A code that several usages share (the volume keys: consumer Volume
// Increment, Keyboard Volume Up and KEY_VOLUMEUP) stands in each usage's row.

#include "KeyUsageData.h"

#include <QtCore/qnamespace.h>

const KeyCodeRow kKeyCodeRows[] = {
    // page, usage, evdev, winScan, winVk, qtKey, keypad  // name / evdev name
    {1, 0x04, 30, 0x01e, 0x00, Qt::Key_A, false},      // Keyboard a and A / KEY_A
    {1, 0x05, 48, 0x030, 0x00, Qt::Key_B, false},      // Keyboard b and B / KEY_B
    {1, 0x06, 46, 0x02e, 0x00, Qt::Key_C, false},      // Keyboard c and C / KEY_C
    {1, 0x07, 32, 0x020, 0x00, Qt::Key_D, false},      // Keyboard d and D / KEY_D
    {1, 0x08, 18, 0x012, 0x00, Qt::Key_E, false},      // Keyboard e and E / KEY_E
    {1, 0x09, 33, 0x021, 0x00, Qt::Key_F, false},      // Keyboard f and F / KEY_F
    {1, 0x0a, 34, 0x022, 0x00, Qt::Key_G, false},      // Keyboard g and G / KEY_G
    {1, 0x0b, 35, 0x023, 0x00, Qt::Key_H, false},      // Keyboard h and H / KEY_H
    {1, 0x0c, 23, 0x017, 0x00, Qt::Key_I, false},      // Keyboard i and I / KEY_I
    {1, 0x0d, 36, 0x024, 0x00, Qt::Key_J, false},      // Keyboard j and J / KEY_J
    {1, 0x0e, 37, 0x025, 0x00, Qt::Key_K, false},      // Keyboard k and K / KEY_K
    {1, 0x0f, 38, 0x026, 0x00, Qt::Key_L, false},      // Keyboard l and L / KEY_L
    {1, 0x10, 50, 0x032, 0x00, Qt::Key_M, false},      // Keyboard m and M / KEY_M
    {1, 0x11, 49, 0x031, 0x00, Qt::Key_N, false},      // Keyboard n and N / KEY_N
    {1, 0x12, 24, 0x018, 0x00, Qt::Key_O, false},      // Keyboard o and O / KEY_O
    {1, 0x13, 25, 0x019, 0x00, Qt::Key_P, false},      // Keyboard p and P / KEY_P
    {1, 0x14, 16, 0x010, 0x00, Qt::Key_Q, false},      // Keyboard q and Q / KEY_Q
    {1, 0x15, 19, 0x013, 0x00, Qt::Key_R, false},      // Keyboard r and R / KEY_R
    {1, 0x16, 31, 0x01f, 0x00, Qt::Key_S, false},      // Keyboard s and S / KEY_S
    {1, 0x17, 20, 0x014, 0x00, Qt::Key_T, false},      // Keyboard t and T / KEY_T
    {1, 0x18, 22, 0x016, 0x00, Qt::Key_U, false},      // Keyboard u and U / KEY_U
    {1, 0x19, 47, 0x02f, 0x00, Qt::Key_V, false},      // Keyboard v and V / KEY_V
    {1, 0x1a, 17, 0x011, 0x00, Qt::Key_W, false},      // Keyboard w and W / KEY_W
    {1, 0x1b, 45, 0x02d, 0x00, Qt::Key_X, false},      // Keyboard x and X / KEY_X
    {1, 0x1c, 21, 0x015, 0x00, Qt::Key_Y, false},      // Keyboard y and Y / KEY_Y
    {1, 0x1d, 44, 0x02c, 0x00, Qt::Key_Z, false},      // Keyboard z and Z / KEY_Z
    {1, 0x1e, 2, 0x002, 0x00, Qt::Key_1, false},       // Keyboard 1 and ! / KEY_1
    {1, 0x1f, 3, 0x003, 0x00, Qt::Key_2, false},       // Keyboard 2 and @ / KEY_2
    {1, 0x20, 4, 0x004, 0x00, Qt::Key_3, false},       // Keyboard 3 and # / KEY_3
    {1, 0x21, 5, 0x005, 0x00, Qt::Key_4, false},       // Keyboard 4 and $ / KEY_4
    {1, 0x22, 6, 0x006, 0x00, Qt::Key_5, false},       // Keyboard 5 and % / KEY_5
    {1, 0x23, 7, 0x007, 0x00, Qt::Key_6, false},       // Keyboard 6 and ^ / KEY_6
    {1, 0x24, 8, 0x008, 0x00, Qt::Key_7, false},       // Keyboard 7 and & / KEY_7
    {1, 0x25, 9, 0x009, 0x00, Qt::Key_8, false},       // Keyboard 8 and * / KEY_8
    {1, 0x26, 10, 0x00a, 0x00, Qt::Key_9, false},      // Keyboard 9 and ( / KEY_9
    {1, 0x27, 11, 0x00b, 0x00, Qt::Key_0, false},      // Keyboard 0 and ) / KEY_0
    {1, 0x28, 28, 0x01c, 0x00, Qt::Key_Return, false}, // Keyboard Return (ENTER) / KEY_ENTER
    {1, 0x29, 1, 0x001, 0x00, Qt::Key_Escape, false},  // Keyboard ESCAPE / KEY_ESC
    {1, 0x2a, 14, 0x00e, 0x00, Qt::Key_Backspace,
     false},                                          // Keyboard DELETE (Backspace) / KEY_BACKSPACE
    {1, 0x2b, 15, 0x00f, 0x00, Qt::Key_Tab, false},   // Keyboard Tab / KEY_TAB
    {1, 0x2c, 57, 0x039, 0x00, Qt::Key_Space, false}, // Keyboard Spacebar / KEY_SPACE
    {1, 0x2d, 12, 0x00c, 0x00, Qt::Key_Minus, false}, // Keyboard - and _ / KEY_MINUS
    {1, 0x2e, 13, 0x00d, 0x00, Qt::Key_Equal, false}, // Keyboard = and + / KEY_EQUAL
    {1, 0x2f, 26, 0x01a, 0x00, Qt::Key_BracketLeft, false},  // Keyboard [ and { / KEY_LEFTBRACE
    {1, 0x30, 27, 0x01b, 0x00, Qt::Key_BracketRight, false}, // Keyboard ] and } / KEY_RIGHTBRACE
    {1, 0x31, 43, 0x02b, 0x00, Qt::Key_Backslash, false},    // Keyboard \ and | / KEY_BACKSLASH
    {1, 0x32, 43, 0x02b, 0x00, 0, false},                 // Keyboard Non-US # and ~ / KEY_BACKSLASH
    {1, 0x33, 39, 0x027, 0x00, Qt::Key_Semicolon, false}, // Keyboard ; and : / KEY_SEMICOLON
    {1, 0x34, 40, 0x028, 0x00, Qt::Key_Apostrophe, false}, // Keyboard ' and " / KEY_APOSTROPHE
    {1, 0x35, 41, 0x029, 0x00, Qt::Key_QuoteLeft, false},  // Keyboard ` and ~ / KEY_GRAVE
    {1, 0x36, 51, 0x033, 0x00, Qt::Key_Comma, false},      // Keyboard , and < / KEY_COMMA
    {1, 0x37, 52, 0x034, 0x00, Qt::Key_Period, false},     // Keyboard . and > / KEY_DOT
    {1, 0x38, 53, 0x035, 0x00, Qt::Key_Slash, false},      // Keyboard / and ? / KEY_SLASH
    {1, 0x39, 58, 0x03a, 0x00, Qt::Key_CapsLock, false},   // Keyboard Caps Lock / KEY_CAPSLOCK
    {1, 0x3a, 59, 0x03b, 0x00, Qt::Key_F1, false},         // Keyboard F1 / KEY_F1
    {1, 0x3b, 60, 0x03c, 0x00, Qt::Key_F2, false},         // Keyboard F2 / KEY_F2
    {1, 0x3c, 61, 0x03d, 0x00, Qt::Key_F3, false},         // Keyboard F3 / KEY_F3
    {1, 0x3d, 62, 0x03e, 0x00, Qt::Key_F4, false},         // Keyboard F4 / KEY_F4
    {1, 0x3e, 63, 0x03f, 0x00, Qt::Key_F5, false},         // Keyboard F5 / KEY_F5
    {1, 0x3f, 64, 0x040, 0x00, Qt::Key_F6, false},         // Keyboard F6 / KEY_F6
    {1, 0x40, 65, 0x041, 0x00, Qt::Key_F7, false},         // Keyboard F7 / KEY_F7
    {1, 0x41, 66, 0x042, 0x00, Qt::Key_F8, false},         // Keyboard F8 / KEY_F8
    {1, 0x42, 67, 0x043, 0x00, Qt::Key_F9, false},         // Keyboard F9 / KEY_F9
    {1, 0x43, 68, 0x044, 0x00, Qt::Key_F10, false},        // Keyboard F10 / KEY_F10
    {1, 0x44, 87, 0x057, 0x00, Qt::Key_F11, false},        // Keyboard F11 / KEY_F11
    {1, 0x45, 88, 0x058, 0x00, Qt::Key_F12, false},        // Keyboard F12 / KEY_F12
    {1, 0x46, 99, 0x137, 0x2c, Qt::Key_Print, false},      // Keyboard Print Screen / KEY_SYSRQ
    {1, 0x47, 70, 0x046, 0x00, Qt::Key_ScrollLock, false}, // Keyboard Scroll Lock / KEY_SCROLLLOCK
    {1, 0x48, 119, 0x045, 0x13, Qt::Key_Pause, false},     // Keyboard Pause / KEY_PAUSE
    {1, 0x49, 110, 0x152, 0x00, Qt::Key_Insert, false},    // Keyboard Insert / KEY_INSERT
    {1, 0x4a, 102, 0x147, 0x00, Qt::Key_Home, false},      // Keyboard Home / KEY_HOME
    {1, 0x4b, 104, 0x149, 0x00, Qt::Key_PageUp, false},    // Keyboard Page Up / KEY_PAGEUP
    {1, 0x4c, 111, 0x153, 0x00, Qt::Key_Delete, false},    // Keyboard Delete Forward / KEY_DELETE
    {1, 0x4d, 107, 0x14f, 0x00, Qt::Key_End, false},       // Keyboard End / KEY_END
    {1, 0x4e, 109, 0x151, 0x00, Qt::Key_PageDown, false},  // Keyboard Page Down / KEY_PAGEDOWN
    {1, 0x4f, 106, 0x14d, 0x00, Qt::Key_Right, false},     // Keyboard Right Arrow / KEY_RIGHT
    {1, 0x50, 105, 0x14b, 0x00, Qt::Key_Left, false},      // Keyboard Left Arrow / KEY_LEFT
    {1, 0x51, 108, 0x150, 0x00, Qt::Key_Down, false},      // Keyboard Down Arrow / KEY_DOWN
    {1, 0x52, 103, 0x148, 0x00, Qt::Key_Up, false},        // Keyboard Up Arrow / KEY_UP
    {1, 0x53, 69, 0x145, 0x90, Qt::Key_NumLock, false}, // Keyboard Num Lock and Clear / KEY_NUMLOCK
    {1, 0x54, 98, 0x135, 0x00, Qt::Key_Slash, true},    // Keypad / / KEY_KPSLASH
    {1, 0x55, 55, 0x037, 0x00, Qt::Key_Asterisk, true}, // Keypad * / KEY_KPASTERISK
    {1, 0x56, 74, 0x04a, 0x00, Qt::Key_Minus, true},    // Keypad - / KEY_KPMINUS
    {1, 0x57, 78, 0x04e, 0x00, Qt::Key_Plus, true},     // Keypad + / KEY_KPPLUS
    {1, 0x58, 96, 0x11c, 0x00, Qt::Key_Enter, true},    // Keypad ENTER / KEY_KPENTER
    {1, 0x59, 79, 0x04f, 0x00, Qt::Key_1, true},        // Keypad 1 and End / KEY_KP1
    {1, 0x5a, 80, 0x050, 0x00, Qt::Key_2, true},        // Keypad 2 and Down Arrow / KEY_KP2
    {1, 0x5b, 81, 0x051, 0x00, Qt::Key_3, true},        // Keypad 3 and PageDn / KEY_KP3
    {1, 0x5c, 75, 0x04b, 0x00, Qt::Key_4, true},        // Keypad 4 and Left Arrow / KEY_KP4
    {1, 0x5d, 76, 0x04c, 0x00, Qt::Key_5, true},        // Keypad 5 / KEY_KP5
    {1, 0x5e, 77, 0x04d, 0x00, Qt::Key_6, true},        // Keypad 6 and Right Arrow / KEY_KP6
    {1, 0x5f, 71, 0x047, 0x00, Qt::Key_7, true},        // Keypad 7 and Home / KEY_KP7
    {1, 0x60, 72, 0x048, 0x00, Qt::Key_8, true},        // Keypad 8 and Up Arrow / KEY_KP8
    {1, 0x61, 73, 0x049, 0x00, Qt::Key_9, true},        // Keypad 9 and Page Up / KEY_KP9
    {1, 0x62, 82, 0x052, 0x00, Qt::Key_0, true},        // Keypad 0 and Insert / KEY_KP0
    {1, 0x63, 83, 0x053, 0x00, Qt::Key_Period, true},   // Keypad . and Delete / KEY_KPDOT
    {1, 0x64, 86, 0x056, 0x00, 0, false},               // Keyboard Non-US \ and | / KEY_102ND
    {1, 0x65, 127, 0x15d, 0x00, Qt::Key_Menu, false},   // Keyboard Application / KEY_COMPOSE
    {1, 0x66, 116, 0x15e, 0x00, Qt::Key_PowerOff, false},   // Keyboard Power / KEY_POWER
    {1, 0x67, 117, 0x059, 0x00, Qt::Key_Equal, true},       // Keypad = / KEY_KPEQUAL
    {1, 0x68, 183, 0x064, 0x00, Qt::Key_F13, false},        // Keyboard F13 / KEY_F13
    {1, 0x69, 184, 0x065, 0x00, Qt::Key_F14, false},        // Keyboard F14 / KEY_F14
    {1, 0x6a, 185, 0x066, 0x00, Qt::Key_F15, false},        // Keyboard F15 / KEY_F15
    {1, 0x6b, 186, 0x067, 0x00, Qt::Key_F16, false},        // Keyboard F16 / KEY_F16
    {1, 0x6c, 187, 0x068, 0x00, Qt::Key_F17, false},        // Keyboard F17 / KEY_F17
    {1, 0x6d, 188, 0x069, 0x00, Qt::Key_F18, false},        // Keyboard F18 / KEY_F18
    {1, 0x6e, 189, 0x06a, 0x00, Qt::Key_F19, false},        // Keyboard F19 / KEY_F19
    {1, 0x6f, 190, 0x06b, 0x00, Qt::Key_F20, false},        // Keyboard F20 / KEY_F20
    {1, 0x70, 191, 0x06c, 0x00, Qt::Key_F21, false},        // Keyboard F21 / KEY_F21
    {1, 0x71, 192, 0x06d, 0x00, Qt::Key_F22, false},        // Keyboard F22 / KEY_F22
    {1, 0x72, 193, 0x06e, 0x00, Qt::Key_F23, false},        // Keyboard F23 / KEY_F23
    {1, 0x73, 194, 0x076, 0x00, Qt::Key_F24, false},        // Keyboard F24 / KEY_F24
    {1, 0x74, 134, 0x000, 0x00, Qt::Key_Execute, false},    // Keyboard Execute / KEY_OPEN
    {1, 0x75, 138, 0x000, 0x00, Qt::Key_Help, false},       // Keyboard Help / KEY_HELP
    {1, 0x76, 130, 0x000, 0x00, 0, false},                  // Keyboard Menu / KEY_PROPS
    {1, 0x77, 132, 0x000, 0x00, Qt::Key_Select, false},     // Keyboard Select / KEY_FRONT
    {1, 0x78, 128, 0x000, 0x00, Qt::Key_Stop, false},       // Keyboard Stop / KEY_STOP
    {1, 0x79, 129, 0x000, 0x00, 0, false},                  // Keyboard Again / KEY_AGAIN
    {1, 0x7a, 131, 0x000, 0x00, Qt::Key_Undo, false},       // Keyboard Undo / KEY_UNDO
    {1, 0x7b, 137, 0x000, 0x00, Qt::Key_Cut, false},        // Keyboard Cut / KEY_CUT
    {1, 0x7c, 133, 0x000, 0x00, Qt::Key_Copy, false},       // Keyboard Copy / KEY_COPY
    {1, 0x7d, 135, 0x000, 0x00, Qt::Key_Paste, false},      // Keyboard Paste / KEY_PASTE
    {1, 0x7e, 136, 0x000, 0x00, Qt::Key_Find, false},       // Keyboard Find / KEY_FIND
    {1, 0x7f, 113, 0x120, 0xad, Qt::Key_VolumeMute, false}, // Keyboard Mute / KEY_MUTE
    {1, 0x80, 115, 0x130, 0xaf, Qt::Key_VolumeUp, false},   // Keyboard Volume Up / KEY_VOLUMEUP
    {1, 0x81, 114, 0x12e, 0xae, Qt::Key_VolumeDown, false}, // Keyboard Volume Down / KEY_VOLUMEDOWN
    {1, 0x85, 121, 0x07e, 0x00, Qt::Key_Comma, true},       // Keypad Comma / KEY_KPCOMMA
    {1, 0x87, 89, 0x073, 0x00, 0, false},                   // Keyboard International1 / KEY_RO
    {1, 0x88, 93, 0x070, 0x00, 0, false},  // Keyboard International2 / KEY_KATAKANAHIRAGANA
    {1, 0x89, 124, 0x07d, 0x00, 0, false}, // Keyboard International3 / KEY_YEN
    {1, 0x8a, 92, 0x079, 0x00, 0, false},  // Keyboard International4 / KEY_HENKAN
    {1, 0x8b, 94, 0x07b, 0x00, 0, false},  // Keyboard International5 / KEY_MUHENKAN
    {1, 0x8c, 95, 0x05c, 0x00, 0, false},  // Keyboard International6 / KEY_KPJPCOMMA
    {1, 0x90, 122, 0x0f2, 0x00, 0, false}, // Keyboard LANG1 / KEY_HANGEUL
    {1, 0x91, 123, 0x0f1, 0x00, 0, false}, // Keyboard LANG2 / KEY_HANJA
    {1, 0x92, 90, 0x000, 0x00, 0, false},  // Keyboard LANG3 / KEY_KATAKANA
    {1, 0x93, 91, 0x000, 0x00, 0, false},  // Keyboard LANG4 / KEY_HIRAGANA
    {1, 0x94, 85, 0x000, 0x00, 0, false},  // Keyboard LANG5 / KEY_ZENKAKUHANKAKU
    {1, 0x9b, 0, 0x000, 0x00, Qt::Key_Cancel, false},      // Keyboard Cancel
    {1, 0x9c, 0, 0x000, 0x00, Qt::Key_Clear, false},       // Keyboard Clear
    {1, 0xb6, 179, 0x000, 0x00, Qt::Key_ParenLeft, true},  // Keypad ( / KEY_KPLEFTPAREN
    {1, 0xb7, 180, 0x000, 0x00, Qt::Key_ParenRight, true}, // Keypad ) / KEY_KPRIGHTPAREN
    {1, 0xe0, 29, 0x01d, 0x00, Qt::Key_Control, false},    // Keyboard Left Control / KEY_LEFTCTRL
    {1, 0xe1, 42, 0x02a, 0x00, Qt::Key_Shift, false},      // Keyboard Left Shift / KEY_LEFTSHIFT
    {1, 0xe2, 56, 0x038, 0x00, Qt::Key_Alt, false},        // Keyboard Left Alt / KEY_LEFTALT
    {1, 0xe3, 125, 0x15b, 0x00, Qt::Key_Meta, false},      // Keyboard Left GUI / KEY_LEFTMETA
    {1, 0xe4, 97, 0x11d, 0x00, 0, false},                  // Keyboard Right Control / KEY_RIGHTCTRL
    {1, 0xe5, 54, 0x036, 0x00, 0, false},                  // Keyboard Right Shift / KEY_RIGHTSHIFT
    {1, 0xe6, 100, 0x138, 0x00, Qt::Key_AltGr, false},     // Keyboard Right Alt / KEY_RIGHTALT
    {1, 0xe7, 126, 0x15c, 0x00, Qt::Key_Super_R, false},   // Keyboard Right GUI / KEY_RIGHTMETA
    {1, 0xe8, 164, 0x000, 0x00, Qt::Key_MediaTogglePlayPause,
     false},                                               // KEY_PLAYPAUSE / KEY_PLAYPAUSE
    {1, 0xe9, 166, 0x000, 0x00, Qt::Key_MediaStop, false}, // KEY_STOPCD / KEY_STOPCD
    {1, 0xea, 165, 0x000, 0x00, Qt::Key_MediaPrevious,
     false},                                                 // KEY_PREVIOUSSONG / KEY_PREVIOUSSONG
    {1, 0xeb, 163, 0x000, 0x00, Qt::Key_MediaNext, false},   // KEY_NEXTSONG / KEY_NEXTSONG
    {1, 0xec, 161, 0x000, 0x00, Qt::Key_Eject, false},       // KEY_EJECTCD / KEY_EJECTCD
    {1, 0xed, 115, 0x000, 0x00, Qt::Key_VolumeUp, false},    // KEY_VOLUMEUP / KEY_VOLUMEUP
    {1, 0xee, 114, 0x000, 0x00, Qt::Key_VolumeDown, false},  // KEY_VOLUMEDOWN / KEY_VOLUMEDOWN
    {1, 0xef, 113, 0x000, 0x00, Qt::Key_VolumeMute, false},  // KEY_MUTE / KEY_MUTE
    {1, 0xf0, 150, 0x000, 0x00, Qt::Key_WWW, false},         // KEY_WWW / KEY_WWW
    {1, 0xf1, 158, 0x000, 0x00, Qt::Key_Back, false},        // KEY_BACK / KEY_BACK
    {1, 0xf2, 159, 0x000, 0x00, Qt::Key_Forward, false},     // KEY_FORWARD / KEY_FORWARD
    {1, 0xf3, 128, 0x000, 0x00, Qt::Key_Stop, false},        // KEY_STOP / KEY_STOP
    {1, 0xf4, 136, 0x000, 0x00, Qt::Key_Find, false},        // KEY_FIND / KEY_FIND
    {1, 0xf5, 177, 0x000, 0x00, 0, false},                   // KEY_SCROLLUP / KEY_SCROLLUP
    {1, 0xf6, 178, 0x000, 0x00, 0, false},                   // KEY_SCROLLDOWN / KEY_SCROLLDOWN
    {1, 0xf7, 176, 0x000, 0x00, 0, false},                   // KEY_EDIT / KEY_EDIT
    {1, 0xf8, 142, 0x000, 0x00, Qt::Key_Sleep, false},       // KEY_SLEEP / KEY_SLEEP
    {1, 0xf9, 152, 0x000, 0x00, Qt::Key_ScreenSaver, false}, // KEY_COFFEE / KEY_COFFEE
    {1, 0xfa, 173, 0x000, 0x00, Qt::Key_Refresh, false},     // KEY_REFRESH / KEY_REFRESH
    {1, 0xfb, 140, 0x000, 0x00, Qt::Key_Calculator, false},  // KEY_CALC / KEY_CALC
    {2, 0x0030, 116, 0x000, 0x00, Qt::Key_PowerOff, false},  // Power / KEY_POWER
    {2, 0x0031, 408, 0x000, 0x00, 0, false},                 // Reset / KEY_RESTART
    {2, 0x0032, 142, 0x000, 0x00, Qt::Key_Sleep, false},     // Sleep / KEY_SLEEP
    {2, 0x0034, 142, 0x000, 0x00, Qt::Key_Sleep, false},     // Sleep Mode / KEY_SLEEP
    {2, 0x0040, 139, 0x000, 0x00, Qt::Key_MenuKB, false},    // Menu / KEY_MENU
    {2, 0x0041, 353, 0x000, 0x00, 0, false},                 // Menu Pick / KEY_SELECT
    {2, 0x0042, 103, 0x000, 0x00, Qt::Key_Up, false},        // Menu Up / KEY_UP
    {2, 0x0043, 108, 0x000, 0x00, Qt::Key_Down, false},      // Menu Down / KEY_DOWN
    {2, 0x0044, 105, 0x000, 0x00, Qt::Key_Left, false},      // Menu Left / KEY_LEFT
    {2, 0x0045, 106, 0x000, 0x00, Qt::Key_Right, false},     // Menu Right / KEY_RIGHT
    {2, 0x0046, 1, 0x000, 0x00, Qt::Key_Escape, false},      // Menu Escape / KEY_ESC
    {2, 0x0047, 78, 0x000, 0x00, 0, false},                  // Menu Value Increase / KEY_KPPLUS
    {2, 0x0048, 74, 0x000, 0x00, 0, false},                  // Menu Value Decrease / KEY_KPMINUS
    {2, 0x0083, 405, 0x000, 0x00, 0, false},                 // Recall Last / KEY_LAST
    {2, 0x0084, 28, 0x000, 0x00, Qt::Key_Return, false},     // Enter Channel / KEY_ENTER
    {2, 0x0088, 376, 0x000, 0x00, 0, false},                 // Media Select Computer / KEY_PC
    {2, 0x0089, 377, 0x000, 0x00, 0, false},                 // Media Select TV / KEY_TV
    {2, 0x008a, 150, 0x000, 0x00, Qt::Key_WWW, false},       // Media Select WWW / KEY_WWW
    {2, 0x008b, 389, 0x000, 0x00, 0, false},                 // Media Select DVD / KEY_DVD
    {2, 0x008c, 169, 0x000, 0x00, Qt::Key_Phone, false},     // Media Select Telephone / KEY_PHONE
    {2, 0x008d, 362, 0x000, 0x00, 0, false},            // Media Select Program Guide / KEY_PROGRAM
    {2, 0x008e, 416, 0x000, 0x00, 0, false},            // Media Select Video Phone / KEY_VIDEOPHONE
    {2, 0x008f, 417, 0x000, 0x00, 0, false},            // Media Select Games / KEY_GAMES
    {2, 0x0090, 396, 0x000, 0x00, Qt::Key_Memo, false}, // Media Select Messages / KEY_MEMO
    {2, 0x0091, 383, 0x000, 0x00, 0, false},            // Media Select CD / KEY_CD
    {2, 0x0092, 379, 0x000, 0x00, 0, false},            // Media Select VCR / KEY_VCR
    {2, 0x0093, 386, 0x000, 0x00, 0, false},            // Media Select Tuner / KEY_TUNER
    {2, 0x0094, 174, 0x000, 0x00, Qt::Key_Exit, false}, // Quit / KEY_EXIT
    {2, 0x0095, 138, 0x000, 0x00, Qt::Key_Help, false}, // Help / KEY_HELP
    {2, 0x0096, 384, 0x000, 0x00, 0, false},            // Media Select Tape / KEY_TAPE
    {2, 0x0097, 378, 0x000, 0x00, 0, false},            // Media Select Cable / KEY_TV2
    {2, 0x0098, 381, 0x000, 0x00, 0, false},            // Media Select Satellite / KEY_SAT
    {2, 0x009a, 366, 0x000, 0x00, 0, false},            // Media Select Home / KEY_PVR
    {2, 0x009c, 402, 0x000, 0x00, Qt::Key_ChannelUp, false}, // Channel Increment / KEY_CHANNELUP
    {2, 0x009d, 403, 0x000, 0x00, Qt::Key_ChannelDown,
     false},                                                  // Channel Decrement / KEY_CHANNELDOWN
    {2, 0x00a0, 380, 0x000, 0x00, 0, false},                  // VCR Plus / KEY_VCR2
    {2, 0x00b0, 207, 0x000, 0x00, Qt::Key_MediaPlay, false},  // Play / KEY_PLAY
    {2, 0x00b1, 119, 0x000, 0x00, Qt::Key_MediaPause, false}, // Pause / KEY_PAUSE
    {2, 0x00b2, 167, 0x000, 0x00, Qt::Key_MediaRecord, false},  // Record / KEY_RECORD
    {2, 0x00b3, 208, 0x000, 0x00, Qt::Key_AudioForward, false}, // Fast Forward / KEY_FASTFORWARD
    {2, 0x00b4, 168, 0x000, 0x00, Qt::Key_AudioRewind, false},  // Rewind / KEY_REWIND
    {2, 0x00b5, 163, 0x119, 0xb0, Qt::Key_MediaNext, false},    // Scan Next Track / KEY_NEXTSONG
    {2, 0x00b6, 165, 0x110, 0xb1, Qt::Key_MediaPrevious,
     false}, // Scan Previous Track / KEY_PREVIOUSSONG
    {2, 0x00b7, 166, 0x124, 0xb2, Qt::Key_MediaStop, false},       // Stop / KEY_STOPCD
    {2, 0x00b8, 161, 0x000, 0x00, Qt::Key_Eject, false},           // Eject / KEY_EJECTCD
    {2, 0x00b9, 410, 0x000, 0x00, Qt::Key_AudioRandomPlay, false}, // Random Play / KEY_SHUFFLE
    {2, 0x00bc, 439, 0x000, 0x00, Qt::Key_AudioRepeat, false},     // Repeat / KEY_MEDIA_REPEAT
    {2, 0x00cd, 164, 0x122, 0xb3, Qt::Key_MediaTogglePlayPause,
     false},                                                  // Play / Pause / KEY_PLAYPAUSE
    {2, 0x00e2, 113, 0x120, 0xad, Qt::Key_VolumeMute, false}, // Mute / KEY_MUTE
    {2, 0x00e5, 209, 0x000, 0x00, Qt::Key_BassBoost, false},  // Bass Boost / KEY_BASSBOOST
    {2, 0x00e9, 115, 0x130, 0xaf, Qt::Key_VolumeUp, false},   // Volume Increment / KEY_VOLUMEUP
    {2, 0x00ea, 114, 0x12e, 0xae, Qt::Key_VolumeDown, false}, // Volume Decrement / KEY_VOLUMEDOWN
    {2, 0x0181, 576, 0x000, 0x00, 0, false}, // AL Launch Button Config. Tool / KEY_BUTTONCONFIG
    {2, 0x0182, 156, 0x000, 0x00, 0, false}, // AL Programmable Button Config. / KEY_BOOKMARKS
    {2, 0x0183, 171, 0x16d, 0xb5, Qt::Key_LaunchMedia,
     false},                                            // AL Consumer Control Config. / KEY_CONFIG
    {2, 0x0184, 421, 0x000, 0x00, Qt::Key_Word, false}, // AL Word Processor / KEY_WORDPROCESSOR
    {2, 0x0185, 422, 0x000, 0x00, 0, false},            // AL Text Editor / KEY_EDITOR
    {2, 0x0186, 423, 0x000, 0x00, 0, false},            // AL Spreadsheet / KEY_SPREADSHEET
    {2, 0x0187, 424, 0x000, 0x00, 0, false},            // AL Graphics Editor / KEY_GRAPHICSEDITOR
    {2, 0x0188, 425, 0x000, 0x00, 0, false},            // AL Presentation App / KEY_PRESENTATION
    {2, 0x0189, 426, 0x000, 0x00, 0, false},            // AL Database App / KEY_DATABASE
    {2, 0x018a, 155, 0x16c, 0xb4, Qt::Key_LaunchMail, false}, // AL Email Reader / KEY_MAIL
    {2, 0x018b, 427, 0x000, 0x00, Qt::Key_News, false},       // AL Newsreader / KEY_NEWS
    {2, 0x018c, 428, 0x000, 0x00, 0, false},                  // AL Voicemail / KEY_VOICEMAIL
    {2, 0x018d, 429, 0x000, 0x00, 0, false}, // AL Contacts / Address Book / KEY_ADDRESSBOOK
    {2, 0x018e, 397, 0x000, 0x00, Qt::Key_Calendar, false}, // AL Calendar / Schedule / KEY_CALENDAR
    {2, 0x018f, 577, 0x000, 0x00, 0, false}, // AL Task / Project Manager / KEY_TASKMANAGER
    {2, 0x0190, 578, 0x000, 0x00, 0, false}, // AL Log / Journal / Timecard / KEY_JOURNAL
    {2, 0x0191, 219, 0x000, 0x00, Qt::Key_Finance, false}, // AL Checkbook / Finance / KEY_FINANCE
    {2, 0x0192, 140, 0x121, 0xb7, Qt::Key_Calculator, false}, // AL Calculator / KEY_CALC
    {2, 0x0193, 387, 0x000, 0x00, 0, false}, // AL A/V Capture / Playback / KEY_PLAYER
    {2, 0x0194, 144, 0x16b, 0xb6, Qt::Key_Explorer, false}, // AL Local Machine Browser / KEY_FILE
    {2, 0x0196, 150, 0x000, 0x00, Qt::Key_WWW, false},      // AL Internet Browser / KEY_WWW
    {2, 0x0199, 216, 0x000, 0x00, 0, false},                // AL Network Chat / KEY_CHAT
    {2, 0x019c, 433, 0x000, 0x00, Qt::Key_LogOff, false},   // AL Logoff / KEY_LOGOFF
    {2, 0x019e, 152, 0x000, 0x00, Qt::Key_ScreenSaver,
     false},                                 // AL Terminal Lock / Screensaver / KEY_COFFEE
    {2, 0x019f, 579, 0x000, 0x00, 0, false}, // AL Control Panel / KEY_CONTROLPANEL
    {2, 0x01a2, 580, 0x000, 0x00, 0, false}, // AL Select Task / Application / KEY_APPSELECT
    {2, 0x01a3, 407, 0x000, 0x00, 0, false}, // AL Next Task / Application / KEY_NEXT
    {2, 0x01a4, 412, 0x000, 0x00, 0, false}, // AL Previous Task / Application / KEY_PREVIOUS
    {2, 0x01a6, 138, 0x000, 0x00, Qt::Key_Help, false},      // AL Integrated Help Center / KEY_HELP
    {2, 0x01a7, 235, 0x000, 0x00, Qt::Key_Documents, false}, // AL Documents / KEY_DOCUMENTS
    {2, 0x01ab, 432, 0x000, 0x00, Qt::Key_Spell, false},     // AL Spell Check / KEY_SPELLCHECK
    {2, 0x01ae, 374, 0x000, 0x00, 0, false},                 // AL Keyboard Layout / KEY_KEYBOARD
    {2, 0x01b1, 581, 0x000, 0x00, 0, false},                 // AL Screen Saver / KEY_SCREENSAVER
    {2, 0x01b4, 144, 0x000, 0x00, Qt::Key_Explorer, false},  // AL File Browser / KEY_FILE
    {2, 0x01b6, 442, 0x000, 0x00, Qt::Key_Pictures, false},  // AL Image Browser / KEY_IMAGES
    {2, 0x01b7, 392, 0x000, 0x00, Qt::Key_Music, false},     // AL Audio Browser / KEY_AUDIO
    {2, 0x01b8, 393, 0x000, 0x00, Qt::Key_Video, false},     // AL Movie Browser / KEY_VIDEO
    {2, 0x01bc, 430, 0x000, 0x00, Qt::Key_Messenger, false}, // AL Instant Messaging / KEY_MESSENGER
    {2, 0x01bd, 358, 0x000, 0x00, Qt::Key_Info, false}, // AL OEM Features / Tips Browser / KEY_INFO
    {2, 0x0201, 181, 0x000, 0x00, Qt::Key_New, false},  // AC New / KEY_NEW
    {2, 0x0202, 134, 0x000, 0x00, Qt::Key_Open, false}, // AC Open / KEY_OPEN
    {2, 0x0203, 206, 0x000, 0x00, Qt::Key_Close, false},       // AC Close / KEY_CLOSE
    {2, 0x0204, 174, 0x000, 0x00, Qt::Key_Exit, false},        // AC Exit / KEY_EXIT
    {2, 0x0207, 234, 0x000, 0x00, Qt::Key_Save, false},        // AC Save / KEY_SAVE
    {2, 0x0208, 210, 0x000, 0x00, Qt::Key_Printer, false},     // AC Print / KEY_PRINT
    {2, 0x0209, 130, 0x000, 0x00, 0, false},                   // AC Properties / KEY_PROPS
    {2, 0x021a, 131, 0x000, 0x00, Qt::Key_Undo, false},        // AC Undo / KEY_UNDO
    {2, 0x021b, 133, 0x000, 0x00, Qt::Key_Copy, false},        // AC Copy / KEY_COPY
    {2, 0x021c, 137, 0x000, 0x00, Qt::Key_Cut, false},         // AC Cut / KEY_CUT
    {2, 0x021d, 135, 0x000, 0x00, Qt::Key_Paste, false},       // AC Paste / KEY_PASTE
    {2, 0x021f, 136, 0x000, 0x00, Qt::Key_Find, false},        // AC Find / KEY_FIND
    {2, 0x0221, 217, 0x165, 0xaa, Qt::Key_Search, false},      // AC Search / KEY_SEARCH
    {2, 0x0222, 354, 0x000, 0x00, 0, false},                   // AC Go To / KEY_GOTO
    {2, 0x0223, 172, 0x132, 0xac, Qt::Key_HomePage, false},    // AC Home / KEY_HOMEPAGE
    {2, 0x0224, 158, 0x16a, 0xa6, Qt::Key_Back, false},        // AC Back / KEY_BACK
    {2, 0x0225, 159, 0x169, 0xa7, Qt::Key_Forward, false},     // AC Forward / KEY_FORWARD
    {2, 0x0226, 128, 0x168, 0xa9, Qt::Key_Stop, false},        // AC Stop / KEY_STOP
    {2, 0x0227, 173, 0x167, 0xa8, Qt::Key_Refresh, false},     // AC Refresh / KEY_REFRESH
    {2, 0x022a, 156, 0x166, 0xab, Qt::Key_Favorites, false},   // AC Bookmarks / KEY_BOOKMARKS
    {2, 0x022d, 418, 0x000, 0x00, Qt::Key_ZoomIn, false},      // AC Zoom In / KEY_ZOOMIN
    {2, 0x022e, 419, 0x000, 0x00, Qt::Key_ZoomOut, false},     // AC Zoom Out / KEY_ZOOMOUT
    {2, 0x022f, 420, 0x000, 0x00, 0, false},                   // AC Zoom / KEY_ZOOMRESET
    {2, 0x0232, 372, 0x000, 0x00, 0, false},                   // AC View Toggle / KEY_FULL_SCREEN
    {2, 0x0233, 177, 0x000, 0x00, 0, false},                   // AC Scroll Up / KEY_SCROLLUP
    {2, 0x0234, 178, 0x000, 0x00, 0, false},                   // AC Scroll Down / KEY_SCROLLDOWN
    {2, 0x023d, 176, 0x000, 0x00, 0, false},                   // AC Edit / KEY_EDIT
    {2, 0x025f, 223, 0x000, 0x00, Qt::Key_Cancel, false},      // AC Cancel / KEY_CANCEL
    {2, 0x0269, 110, 0x000, 0x00, Qt::Key_Insert, false},      // AC Insert Mode / KEY_INSERT
    {2, 0x026a, 111, 0x000, 0x00, Qt::Key_Delete, false},      // AC Delete / KEY_DELETE
    {2, 0x0279, 182, 0x000, 0x00, Qt::Key_Redo, false},        // AC Redo / Repeat / KEY_REDO
    {2, 0x0289, 232, 0x000, 0x00, Qt::Key_Reply, false},       // AC Reply / KEY_REPLY
    {2, 0x028b, 233, 0x000, 0x00, Qt::Key_MailForward, false}, // AC Forward Msg / KEY_FORWARDMAIL
    {2, 0x028c, 231, 0x000, 0x00, Qt::Key_Send, false},        // AC Send / KEY_SEND
};
const int kKeyCodeRowCount = int(sizeof kKeyCodeRows / sizeof kKeyCodeRows[0]);

const QtKeyAlias kQtKeyAliases[] = {
    // Shifted symbols of a US layout: the toolkit names the symbol typed.
    {Qt::Key_Exclam, false, 0x1e},
    {Qt::Key_At, false, 0x1f},
    {Qt::Key_NumberSign, false, 0x20},
    {Qt::Key_Dollar, false, 0x21},
    {Qt::Key_Percent, false, 0x22},
    {Qt::Key_AsciiCircum, false, 0x23},
    {Qt::Key_Ampersand, false, 0x24},
    {Qt::Key_Asterisk, false, 0x25},
    {Qt::Key_ParenLeft, false, 0x26},
    {Qt::Key_ParenRight, false, 0x27},
    {Qt::Key_Backtab, false, 0x2b},
    {Qt::Key_Underscore, false, 0x2d},
    {Qt::Key_Plus, false, 0x2e},
    {Qt::Key_BraceLeft, false, 0x2f},
    {Qt::Key_BraceRight, false, 0x30},
    {Qt::Key_Bar, false, 0x31},
    {Qt::Key_Colon, false, 0x33},
    {Qt::Key_QuoteDbl, false, 0x34},
    {Qt::Key_AsciiTilde, false, 0x35},
    {Qt::Key_Less, false, 0x36},
    {Qt::Key_Greater, false, 0x37},
    {Qt::Key_Question, false, 0x38},
    {Qt::Key_SysReq, false, 0x46},
    {Qt::Key_Super_L, false, 0xe3},
    // The keypad with Num Lock off.
    {Qt::Key_End, true, 0x59},
    {Qt::Key_Down, true, 0x5a},
    {Qt::Key_PageDown, true, 0x5b},
    {Qt::Key_Left, true, 0x5c},
    {Qt::Key_Clear, true, 0x5d},
    {Qt::Key_Right, true, 0x5e},
    {Qt::Key_Home, true, 0x5f},
    {Qt::Key_Up, true, 0x60},
    {Qt::Key_PageUp, true, 0x61},
    {Qt::Key_Insert, true, 0x62},
    {Qt::Key_Delete, true, 0x63},
};
const int kQtKeyAliasCount = int(sizeof kQtKeyAliases / sizeof kQtKeyAliases[0]);
