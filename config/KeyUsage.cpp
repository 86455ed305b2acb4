#include "KeyUsage.h"

#include "ConfigRows.h"
#include "KeyUsageData.h"

#include <QtCore/qnamespace.h>

#include <algorithm>
#include <cstring>

namespace {

void AddOnce(std::vector<Usage>& usages, Usage u) {
    if (std::find(usages.begin(), usages.end(), u) == usages.end())
        usages.push_back(u);
}

// The keyboard page's names of media keys (Keyboard Mute, Volume Up and
// Volume Down, and the KEY_ names from 0xe8 on): where the consumer page
// gives the same key, its usage comes first, as media keys send it.
bool MediaAlias(const Usage& u) {
    return u.page == 1 && ((u.id >= 0x7f && u.id <= 0x81) || u.id >= 0xe8);
}

void AddByQtKey(std::vector<Usage>& usages, int qtKey, bool keypad) {
    for (int i = 0; i < kKeyCodeRowCount; ++i) {
        const KeyCodeRow& r = kKeyCodeRows[i];
        if (r.qtKey == qtKey && r.keypad == keypad)
            AddOnce(usages, {r.page, r.usage});
    }
    for (int i = 0; i < kQtKeyAliasCount; ++i) {
        const QtKeyAlias& a = kQtKeyAliases[i];
        if (a.qtKey == qtKey && a.keypad == keypad)
            AddOnce(usages, {1, a.usage});
    }
}

// The modifier bits of the pairs Control, Shift, Alt and GUI, left and right.
struct ModifierPair {
    uint32_t qt; // the Qt::KeyboardModifier flags that say the pair is down
    int left, right;
};
const ModifierPair kPairs[] = {
    {Qt::ControlModifier, 0, 4},
    {Qt::ShiftModifier, 1, 5},
    // A right Alt that the layout makes its third level (AltGr) shows as
    // the group switch, not as Alt.
    {Qt::AltModifier | Qt::GroupSwitchModifier, 2, 6},
    {Qt::MetaModifier, 3, 7},
};

} // namespace

NativeKeys NativeKeysOfPlatform(const char* platformName) {
    const auto is = [platformName](const char* name) {
        return std::strcmp(platformName, name) == 0;
    };
    // Qt's Linux keyboard input (xcb, Wayland, libinput and its own evdev
    // reader) reports the key code that X would: the event code + 8.
    if (is("xcb") || is("wayland") || is("wayland-egl") || is("eglfs") || is("linuxfb") ||
        is("vkkhrdisplay"))
        return NativeKeys::XKeycode;
    if (is("windows"))
        return NativeKeys::Windows;
    return NativeKeys::None;
}

std::vector<Usage> UsagesOfKey(NativeKeys native, const KeyCodes& key) {
    std::vector<Usage> usages;
    const auto byEvdev = [&usages](uint32_t code) {
        for (int i = 0; i < kKeyCodeRowCount; ++i)
            if (kKeyCodeRows[i].evdev != 0 && kKeyCodeRows[i].evdev == code)
                AddOnce(usages, {kKeyCodeRows[i].page, kKeyCodeRows[i].usage});
    };
    switch (native) {
    case NativeKeys::XKeycode:
        if (key.scanCode > 8)
            byEvdev(key.scanCode - 8);
        break;
    case NativeKeys::Evdev:
        if (key.scanCode != 0)
            byEvdev(key.scanCode);
        break;
    case NativeKeys::Windows:
        // The virtual key alone names the media keys and the keys whose
        // scan codes Windows reports alike (Pause and Num Lock); the scan
        // code names the physical key of all others, whatever the layout.
        if (key.virtualKey != 0)
            for (int i = 0; i < kKeyCodeRowCount; ++i)
                if (kKeyCodeRows[i].winVk == key.virtualKey)
                    AddOnce(usages, {kKeyCodeRows[i].page, kKeyCodeRows[i].usage});
        if (usages.empty() && key.scanCode != 0)
            for (int i = 0; i < kKeyCodeRowCount; ++i)
                if (kKeyCodeRows[i].winScan == key.scanCode)
                    AddOnce(usages, {kKeyCodeRows[i].page, kKeyCodeRows[i].usage});
        break;
    case NativeKeys::None:
        break;
    }
    if (usages.empty() && key.qtKey != 0 && key.qtKey != Qt::Key_unknown) {
        AddByQtKey(usages, key.qtKey, key.keypad);
        // Qt::Key_Enter comes without the keypad flag on some platforms, and
        // a key with the flag may be one the keypad does not have.
        if (usages.empty())
            AddByQtKey(usages, key.qtKey, !key.keypad);
    }
    std::stable_partition(usages.begin(), usages.end(),
                          [](const Usage& u) { return !MediaAlias(u); });
    return usages;
}

int ModifierBitOfUsage(int32_t page, int32_t id) {
    return page == 1 && id >= 0xe0 && id <= 0xe7 ? id - 0xe0 : -1;
}

bool KeyPresses::Press(const KeyCodes& key, KeyPress& press) {
    const std::vector<Usage> usages = UsagesOfKey(native_, key);
    for (const Usage& u : usages) {
        const int bit = ModifierBitOfUsage(u.page, u.id);
        if (bit >= 0) {
            held_ |= 1 << bit;
            lone_ = bit;
            return false;
        }
    }
    Reconcile(key.qtModifiers);
    lone_ = -1;
    press = KeyPress{};
    for (const Usage& u : usages)
        press.actions.push_back(u.page == 1 ? KeyAction{1, u.id, held_} : KeyAction{2, u.id, 0});
    press.shown = int(press.actions.size());
    return true;
}

bool KeyPresses::Release(const KeyCodes& key, KeyPress& press) {
    for (const Usage& u : UsagesOfKey(native_, key)) {
        const int bit = ModifierBitOfUsage(u.page, u.id);
        if (bit < 0)
            continue;
        const bool lone = bit == lone_;
        lone_ = -1;
        const int32_t others = held_ & ~(1 << bit);
        const int32_t all = others | (1 << bit);
        held_ = others;
        if (!lone)
            return false;
        // Shown as the modifier's own key; a row may also make it as the
        // modifier bit with no key, or as the key with its own bit set.
        press = KeyPress{{{1, u.id, others}, {1, u.id, all}, {1, 0, all}}, 1};
        return true;
    }
    return false;
}

void KeyPresses::Reset() {
    held_ = 0;
    lone_ = -1;
}

void KeyPresses::Reconcile(uint32_t qtModifiers) {
    for (const ModifierPair& p : kPairs) {
        const int32_t bits = (1 << p.left) | (1 << p.right);
        if (qtModifiers & p.qt) {
            if (!(held_ & bits))
                held_ |= 1 << p.left;
        } else {
            held_ &= ~bits;
        }
    }
}

std::vector<int> RowsHolding(const ConfigImage& img, const KeyAction& a) {
    std::vector<int> rows;
    for (int r = 0; r < kRowCount; ++r) {
        const int s = kRows[r].slot;
        if (!IsActionSlot(img, s))
            continue;
        int32_t page, key, modifers;
        ReadAction(img, s, page, key, modifers);
        if (page != a.page || key != a.key)
            continue;
        if (page == 1 && (modifers & 0xff) != a.modifers)
            continue;
        if (page == 1 || page == 2)
            rows.push_back(r);
    }
    return rows;
}

KeyMatch MatchRows(const ConfigImage& img, const KeyPress& press) {
    KeyMatch m;
    for (const KeyAction& a : press.actions) {
        const std::vector<int> rows = RowsHolding(img, a);
        if (rows.empty())
            continue;
        m.shown.push_back(a);
        m.rows.insert(m.rows.end(), rows.begin(), rows.end());
    }
    std::sort(m.rows.begin(), m.rows.end());
    m.rows.erase(std::unique(m.rows.begin(), m.rows.end()), m.rows.end());
    if (m.shown.empty())
        m.shown.assign(press.actions.begin(),
                       press.actions.begin() + std::min<size_t>(size_t(std::max(press.shown, 0)),
                                                                press.actions.size()));
    return m;
}
