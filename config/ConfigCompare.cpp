/*
 * Answers whether two images differ at all with one byte comparison, and lists what differs by
 * walking kRows and then the switches. The walk decides on a row's kind and raw slot bytes. Texts
 * are made just for rows already found different, with the bytes added when the texts alone would
 * look equal.
 */
#include "ConfigCompare.h"

#include "HexText.h"
#include "SlotTexts.h"

#include <cstddef>
#include <cstring>

namespace {

// Bytes 4 to 153: flags, reserved, the direction masks and the slots.
constexpr size_t kConfigFirst = offsetof(ConfigImage, flags);
// Exclusive end: the checksum sits at 154, so 154 - 4 = 150 bytes are compared.
constexpr size_t kConfigEnd = offsetof(ConfigImage, checksum);

QString ShownText(const ConfigImage& img, int row) {
    const QString text = SlotText(img, kRows[row].slot);
    return text.isEmpty() ? QStringLiteral("none") : text;
}

QString WithBytes(const ConfigImage& img, int row, const QString& text) {
    const Slot& sl = img.slots[kRows[row].slot];
    return QStringLiteral("%1 [%2 %3]")
        .arg(text, KindName(KindOfRow(img, row)),
             QString::fromStdString(bus::Hex(&sl.b0, sizeof sl)));
}

} // namespace

bool SameConfiguration(const ConfigImage& a, const ConfigImage& b) {
    return std::memcmp(ImageBytes(a) + kConfigFirst, ImageBytes(b) + kConfigFirst,
                       kConfigEnd - kConfigFirst) == 0;
}

std::vector<ConfigChange> ConfigChanges(const ConfigImage& a, const ConfigImage& b) {
    std::vector<ConfigChange> changes;
    for (int r = 0; r < kRowCount; ++r) {
        const int s = kRows[r].slot;
        const bool sameKind = KindOfRow(a, r) == KindOfRow(b, r);
        // The direction bit lies outside the slot, so a pin that changes direction while its three
        // bytes stay equal is caught by the kind alone.
        if (sameKind && std::memcmp(&a.slots[s], &b.slots[s], sizeof(Slot)) == 0)
            continue;
        QString ta = ShownText(a, r), tb = ShownText(b, r);
        if (ta == tb) {
            ta = WithBytes(a, r, ta);
            tb = WithBytes(b, r, tb);
        }
        changes.push_back({ConfigChange::Row, r, ta, tb});
    }
    for (int n = 0; n < kSwitchCount; ++n) {
        const bool on_a = SwitchOn(a, n), on_b = SwitchOn(b, n);
        if (on_a != on_b)
            changes.push_back({ConfigChange::Switch, n, on_a ? "on" : "off", on_b ? "on" : "off"});
    }
    return changes;
}
