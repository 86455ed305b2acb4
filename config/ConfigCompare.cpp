/*
 * Compares two images at two depths: a plain byte comparison over the configuration range, and a
 * walk over kRows and two flag bits that yields texts to show. The walk decides on direction and
 * bytes first and fetches texts only for rows that differ. An empty list of changes does not prove
 * equality: slots without a row, the reserved byte and the other flag bits count only in the byte
 * comparison.
 */
#include "ConfigCompare.h"

#include "SlotTexts.h"

#include <QByteArray>
#include <cstring>

namespace {

constexpr int kConfigFirst = 4;  // flags
constexpr int kConfigLast = 153; // last byte of the last slot

bool IsOutputPin(const ConfigImage& img, int row) {
    return kRows[row].dirBit >= 0 && !IsActionSlot(img, kRows[row].slot);
}

QString ShownText(const ConfigImage& img, int row) {
    const QString text = SlotText(img, kRows[row].slot);
    return text.isEmpty() ? QStringLiteral("none") : text;
}

QString WithBytes(const ConfigImage& img, int row, const QString& text) {
    const Slot& sl = img.slots[kRows[row].slot];
    const char raw[3] = {char(sl.b0), char(sl.b1), char(sl.b2)};
    const QString kind = kRows[row].dirBit < 0   ? QStringLiteral("bus")
                         : IsOutputPin(img, row) ? QStringLiteral("out")
                                                 : QStringLiteral("in");
    // The three-argument arg fills the markers in one pass, so a "%2" inside text stays as it is.
    return QStringLiteral("%1 [%2 %3]")
        .arg(text, kind, QString::fromLatin1(QByteArray(raw, 3).toHex(' ').toUpper()));
}

} // namespace

bool SameConfiguration(const ConfigImage& a, const ConfigImage& b) {
    // Both ends count: 153 - 4 + 1 = 150 bytes.
    return std::memcmp(ImageBytes(a) + kConfigFirst, ImageBytes(b) + kConfigFirst,
                       kConfigLast - kConfigFirst + 1) == 0;
}

QString SwitchName(int index) {
    return index == 0 ? QStringLiteral("ibus2cdc") : QStringLiteral("cdc2ibus");
}

std::vector<ConfigChange> ConfigChanges(const ConfigImage& a, const ConfigImage& b) {
    std::vector<ConfigChange> changes;
    for (int r = 0; r < kRowCount; ++r) {
        const int s = kRows[r].slot;
        // The direction bit lies outside the slot, so equal slot bytes can still belong to an
        // input on one side and an output on the other.
        const bool sameDirection = IsOutputPin(a, r) == IsOutputPin(b, r);
        if (sameDirection && std::memcmp(&a.slots[s], &b.slots[s], sizeof(Slot)) == 0)
            continue;
        QString ta = ShownText(a, r), tb = ShownText(b, r);
        if (ta == tb) {
            ta = WithBytes(a, r, ta);
            tb = WithBytes(b, r, tb);
        }
        changes.push_back({ConfigChange::Row, r, ta, tb});
    }
    // The position in this array becomes the change's index, so it must match SwitchName.
    const uint8_t bits[2] = {FLAG_IBUS_TO_CDC, FLAG_CDC_TO_IBUS};
    for (int n = 0; n < 2; ++n) {
        const bool on_a = a.flags & bits[n], on_b = b.flags & bits[n];
        if (on_a != on_b)
            changes.push_back({ConfigChange::Switch, n, on_a ? "on" : "off", on_b ? "on" : "off"});
    }
    return changes;
}
