#pragma once
// From a key press the computer received back to the USB HID usage that the
// device sent for it (keyboard page or consumer page), with the modifiers
// held, left and right told apart; and which rows of a configuration hold
// that action. The button test shows this for every press it receives.
//
// The key codes come as the toolkit gives them: its own key code, and the
// system's codes where the platform passes them (an X key code, an evdev
// code, a Windows scan code and virtual key). The system's codes name the
// physical key whatever the keyboard layout, so they are used first; the
// toolkit's key code is the way back where they are missing.

#include "ConfigImage.h"

#include <cstdint>
#include <vector>

// What the system's codes of a key event are.
enum class NativeKeys {
    None,     // none: only the toolkit's key code (the offscreen platform, say)
    XKeycode, // the scan code is an X key code, the Linux input event code + 8, as
              // Qt gives it on every Linux platform: X11, Wayland, a screen without
              // them (eglfs, linuxfb)
    Evdev,    // the scan code is the Linux input event code itself
    Windows   // a scan code (0x100 set for the E0 prefix) and a virtual key
};

// The kind of codes that the toolkit's platform plugin passes, by its name
// (QGuiApplication::platformName()).
NativeKeys NativeKeysOfPlatform(const char* platformName);

// One key event as the toolkit gives it.
struct KeyCodes {
    int qtKey = 0;            // Qt::Key
    bool keypad = false;      // Qt::KeypadModifier was set
    uint32_t scanCode = 0;    // QKeyEvent::nativeScanCode(), 0 when none
    uint32_t virtualKey = 0;  // QKeyEvent::nativeVirtualKey(), 0 when none
    uint32_t qtModifiers = 0; // Qt::KeyboardModifiers of the event
};

struct Usage {
    int32_t page = 0; // 1 keyboard, 2 consumer
    int32_t id = 0;
    bool operator==(const Usage& o) const { return page == o.page && id == o.id; }
};

// Every usage whose key gives this event, in the order of the tables: the
// system's codes when the event has them, the toolkit's key code otherwise
// (or when the system's codes name no usage). More than one where several
// usages give the same key (the volume-up key: Volume Increment on the
// consumer page and Keyboard Volume Up); empty for a key no usage gives.
std::vector<Usage> UsagesOfKey(NativeKeys native, const KeyCodes& key);

// Which of the eight modifier bits (bit n = row n of the modifier list) a
// keyboard usage is (0xe0 Left Control ... 0xe7 Right GUI); -1 for others.
int ModifierBitOfUsage(int32_t page, int32_t id);

// An action as a slot holds it (config image: page, key, modifier bits).
struct KeyAction {
    int32_t page = 0;
    int32_t key = 0;
    int32_t modifers = 0;
    bool operator==(const KeyAction& o) const {
        return page == o.page && key == o.key && modifers == o.modifers;
    }
};

// What one press may have come from: the actions a row could hold to make
// it. The first `shown` of them are what the press is shown as when no row
// holds any of them; the rest only find rows (a lone Left Shift is shown as
// Keyboard Left Shift, and also finds a row that holds "0x00 + Left Shift").
struct KeyPress {
    std::vector<KeyAction> actions;
    int shown = 0;
};

// Follows the presses and releases of one window: which modifiers are held
// (left and right apart), and what each press that makes a row may have
// come from. A modifier makes a row of its own only when it is released
// with no other key pressed while it was held.
class KeyPresses {
  public:
    explicit KeyPresses(NativeKeys native) : native_(native) {}

    // A key went down (auto-repeats are not given). True with the press
    // when it makes a row.
    bool Press(const KeyCodes& key, KeyPress& press);
    // A key came up; true with the press of a lone modifier.
    bool Release(const KeyCodes& key, KeyPress& press);
    // The window lost the keyboard: nothing is held any more.
    void Reset();
    // The modifier bits held.
    int32_t Held() const { return held_; }

  private:
    // Brings the bits held in line with the modifiers the event says are
    // down: one pressed while the window did not have the keyboard is taken
    // as the left one, and one released meanwhile is let go.
    void Reconcile(uint32_t qtModifiers);

    NativeKeys native_;
    int32_t held_ = 0;
    int lone_ = -1; // the modifier bit pressed last, while no other key was
};

// A press as the configuration explains it: what it is shown as (the
// actions rows hold, or the first `shown` when none does), and the rows
// (indices of kRows, in row order) that hold one of its actions.
struct KeyMatch {
    std::vector<KeyAction> shown;
    std::vector<int> rows;
};
KeyMatch MatchRows(const ConfigImage& img, const KeyPress& press);

// The rows of img that hold action a: an input pin or a bus button whose
// slot has this page and key (and, on the keyboard page, these modifiers).
std::vector<int> RowsHolding(const ConfigImage& img, const KeyAction& a);
