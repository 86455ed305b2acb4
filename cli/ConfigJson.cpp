/*
 * Turns a configuration image into a JSON object and builds an image back from such text. On the
 * way in, ConfigFromJson checks the text and the top-level names, lays down the raw bytes, hands
 * each element of "rows" to ApplyRow, and then takes the switches and the tail. ApplyRow compares
 * the decoded fields with what the image already holds and writes a slot only where they differ,
 * so the raw layer has to be in place first. The first fault ends the import with its reason in
 * error.
 */
#include "ConfigJson.h"

#include "CliCommon.h"
#include "HexText.h"
#include "RowEdit.h"
#include "SlotTexts.h"
#include "StrictJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

QJsonObject RowJson(const ConfigImage& img, int row) {
    const int s = kRows[row].slot;
    QJsonObject o{{"row", RowName(row)},
                  {"slot", s},
                  {"kind", KindName(KindOfRow(img, row))},
                  {"text", SlotText(img, s, Names::Own)},
                  {"bytes", QString::fromStdString(bus::Hex(&img.slots[s].b0, sizeof(Slot)))}};
    // An action slot yields page, key and modifiers, any other yields function and invert. An
    // object never carries both sets, and ApplyRow refuses fields from the wrong one.
    if (IsActionSlot(img, s)) {
        int32_t page, keycode, modifers;
        ReadAction(img, s, page, keycode, modifers);
        o["page"] = page;
        o["key"] = keycode;
        o["modifiers"] = modifers;
    } else {
        int32_t code;
        bool invert;
        ReadOutput(img, s, code, invert);
        o["function"] = code;
        o["invert"] = invert;
    }
    return o;
}

// Reads the hexadecimal bytes of text (blanks allowed between them).
bool HexRun(const QString& text, std::vector<uint8_t>& bytes) {
    return bus::ReadHex(text.toStdString(), bytes, " ") == bus::HexRead::Read;
}

// The same into out, which must be filled exactly.
bool HexBytes(const QString& text, uint8_t* out, int count) {
    std::vector<uint8_t> bytes;
    // The length is compared before the copy, so a text that is too short or too long leaves out
    // untouched.
    if (!HexRun(text, bytes) || bytes.size() != size_t(count))
        return false;
    std::memcpy(out, bytes.data(), size_t(count));
    return true;
}

// Bytes as the JSON holds them: lower-case hex without blanks.
QString JsonHex(const uint8_t* bytes, size_t size) {
    return QString::fromStdString(bus::Hex(bytes, size, false)).toLower();
}

// A value as the JSON spells it, for messages: "in", 5, null, [].
QString JsonText(const QJsonValue& v) {
    // The value is wrapped in an array because a QJsonDocument holds only an array or an object.
    // The brackets are then cut off: 5 becomes [5] and comes back as 5.
    const QByteArray text = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

// Reads field `key` of o as a whole number from 0 to max into value; a
// missing field leaves value as it is.
bool NumberField(const QJsonObject& o, const char* key, int max, int& value, const QString& where,
                 QString& error) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    // The range first: a number beyond it need not fit any whole type.
    const double d = v.toDouble(-1);
    // With max 255, 0 and 255 pass, while 256, -1 and 2.5 are refused. On refusal value keeps what
    // the caller put there.
    if (!v.isDouble() || !(d >= 0 && d <= max) || d != std::floor(d)) {
        error = Cli::tr("%1: «%2» должно быть целым числом от 0 до %3")
                    .arg(where, QLatin1String(key))
                    .arg(max);
        return false;
    }
    value = int(d);
    return true;
}

// Only true and false count: 1 or "true" is refused, not converted. A missing field leaves value
// alone, so callers preset it with the current state.
bool BoolField(const QJsonObject& o, const QString& key, bool& value, const QString& where,
               QString& error) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
        return true;
    if (!v.isBool()) {
        error = Cli::tr("%1: «%2» должно быть true или false").arg(where, key);
        return false;
    }
    value = v.toBool();
    return true;
}

// The field readers take a missing field as "no change", so a misspelled name would pass without
// effect if it were not refused here.
bool OnlyKnownFields(const QJsonObject& o, const QStringList& known, const QString& where,
                     QString& error) {
    for (const QString& key : o.keys())
        if (!known.contains(key)) {
            error = Cli::tr("%1: неизвестное поле «%2»").arg(where, key);
            return false;
        }
    return true;
}

// One element of "rows": its bytes first, then its decoded values where they
// differ from what the bytes hold.
bool ApplyRow(const QJsonValue& value, bool haveImage, ConfigImage& img, QSet<int>& seen,
              QString& error) {
    if (!value.isObject()) {
        error = Cli::tr("каждый элемент «rows» должен быть объектом");
        return false;
    }
    const QJsonObject o = value.toObject();
    const QJsonValue name = o.value(QLatin1String("row"));
    // One negative result stands for a missing name, a name that is no string and an unknown name;
    // the message below tells them apart.
    const int row = name.isString() ? FindRow(name.toString()) : -1;
    if (row < 0) {
        error = name.isString() ? Cli::tr("неизвестная строка «%1»").arg(name.toString())
                                : Cli::tr("строка без имени «row»");
        return false;
    }
    const QString where = Cli::tr("строка ") + RowName(row);
    if (seen.contains(row)) {
        error = where + Cli::tr(" указана дважды");
        return false;
    }
    // The set is shared by all elements of one import, so a second object for the same row is
    // refused instead of overriding the first.
    seen.insert(row);
    if (!OnlyKnownFields(o,
                         {"row", "slot", "kind", "text", "bytes", "page", "key", "modifiers",
                          "function", "invert"},
                         where, error))
        return false;
    const int s = kRows[row].slot;
    // A "slot" that is a string or a fraction reads as -1 and fails the comparison like a wrong
    // number.
    if (o.contains(QLatin1String("slot")) && o.value(QLatin1String("slot")).toInt(-1) != s) {
        error = Cli::tr("%1: «slot» у этой строки — %2").arg(where).arg(s);
        return false;
    }
    Slot bytes{};
    if (o.contains(QLatin1String("bytes"))) {
        // A value that is no string reads as empty text and fails on the length. The form is
        // checked even when the object has an "image", although these bytes are then not used.
        if (!HexBytes(o.value(QLatin1String("bytes")).toString(),
                      reinterpret_cast<uint8_t*>(&bytes), 3)) {
            error = where + Cli::tr(": «bytes» должно быть тремя шестнадцатеричными байтами");
            return false;
        }
    }

    const bool pin = IsPinRow(row);
    // Only a missing "kind" is left to the other fields; any value given
    // must be one of the row's kinds.
    const QJsonValue kindValue = o.value(QLatin1String("kind"));
    QString kind = kindValue.toString();
    if (kindValue.isUndefined())
        kind = !pin                                    ? QStringLiteral("bus")
               : o.contains(QLatin1String("function")) ? QStringLiteral("out")
                                                       : QStringLiteral("in");
    // A pin may be given as input or output, a bus row only as bus. Without "kind", a pin with
    // "function" counts as output and one without it as input.
    const QStringList kinds = pin ? QStringList{KindName(RowKind::In), KindName(RowKind::Out)}
                                  : QStringList{KindName(RowKind::Bus)};
    if (!kinds.contains(kind)) {
        error = Cli::tr("%1: неизвестный вид %2 (%3)")
                    .arg(where, JsonText(kindValue), kinds.join(Cli::tr(" или ")));
        return false;
    }

    const QStringList foreign = kind == QLatin1String("out")
                                    ? QStringList{"page", "key", "modifiers"}
                                    : QStringList{"function", "invert"};
    for (const QString& key : foreign)
        if (o.contains(key)) {
            error = Cli::tr("%1: «%2» не подходит к виду «%3»").arg(where, key, kind);
            return false;
        }

    // Without the whole image, a row's bytes and kind are its raw layer.
    if (!haveImage && o.contains(QLatin1String("bytes"))) {
        // This must come before the image is asked for the row's kind and values below, since they
        // are the base the decoded fields are compared with.
        img.slots[s] = bytes;
        if (pin)
            SetRowOutput(img, row, kind == QLatin1String("out"));
    }

    // A row that changes its kind takes its values from the object alone.
    const bool wasOutput = KindOfRow(img, row) == RowKind::Out;
    // Tested before the decoded values are written, so a refused change of direction leaves the
    // row as its raw layer gave it.
    if (kRows[row].fixedDirection && wasOutput != (kind == QLatin1String("out"))) {
        error = Cli::tr("строка ") + FixedDirectionText(row, wasOutput);
        return false;
    }
    if (kind == QLatin1String("out")) {
        // A former input has no function code to fall back on, so the object must bring one; a
        // missing "invert" then means false.
        if (!wasOutput && !o.contains(QLatin1String("function"))) {
            error = where + Cli::tr(": выходу нужна «function»");
            return false;
        }
        int32_t oldCode = 0;
        bool oldInvert = false;
        if (wasOutput)
            ReadOutput(img, s, oldCode, oldInvert);
        int code = oldCode;
        bool invert = oldInvert;
        if (!NumberField(o, "function", 0xFF, code, where, error) ||
            !BoolField(o, "invert", invert, where, error))
            return false;
        // If the bytes hold function 5 and the object says 5 with the same invert, nothing is
        // written and the slot keeps its exact bytes. Changing it to 6 writes the slot anew.
        if (!wasOutput || code != oldCode || invert != oldInvert) {
            SetRowOutput(img, row, true);
            WriteOutput(img, s, code, invert);
        }
        return true;
    }

    // A former output has no page or key to keep, so both are required; "modifiers" may be missing
    // and is then 0.
    if (wasOutput && !(o.contains(QLatin1String("page")) && o.contains(QLatin1String("key")))) {
        error = where + Cli::tr(": входу нужны «page» и «key»");
        return false;
    }
    int32_t page = 0, key = 0, mods = 0;
    if (!wasOutput)
        ReadAction(img, s, page, key, mods);
    int newPage = page, newKey = key, newMods = mods;
    // The page is read first because it sets the range of the key: page 2 with key 300 passes,
    // page 7 with key 300 is refused, as the limit there is 255.
    if (!NumberField(o, "page", 0xFF, newPage, where, error) ||
        !NumberField(o, "key", newPage == 2 ? 0xFFFF : 0xFF, newKey, where, error) ||
        !NumberField(o, "modifiers", 0xFF, newMods, where, error))
        return false;
    if (newPage == 2) {
        // A consumer usage fills all of b2: its modifiers are always 0.
        if (newMods != 0 && o.contains(QLatin1String("modifiers"))) {
            error = where + Cli::tr(": «modifiers» не подходит к page 2 (у кода consumer их нет)");
            return false;
        }
        // Modifiers left over from the old page are dropped when the object doesn't name them; a
        // given 0 is accepted too.
        newMods = 0;
    }
    // Same rule as for outputs: equal values leave the slot's bytes alone. Only pins have a
    // direction to set, so bus rows skip that call.
    if (wasOutput || newPage != page || newKey != key || newMods != mods) {
        if (pin)
            SetRowOutput(img, row, false);
        WriteAction(img, s, newPage, newKey, newMods);
    }
    return true;
}

} // namespace

QString TailTooLongText() {
    return Cli::tr("за первыми 155 байтами идёт больше %1 байт, слишком много для JSON")
        .arg(kMaxTailSize);
}

QJsonObject ConfigToJson(const ConfigImage& img, const QByteArray& tail) {
    QJsonArray rows;
    for (int r = 0; r < kRowCount; ++r)
        rows.append(RowJson(img, r));
    // The rows show decoded values, while "image" carries every byte, so import can start from it
    // and lose nothing.
    QJsonObject o{{"rows", rows}, {"image", JsonHex(ImageBytes(img), kImageSize)}};
    for (int n = 0; n < kSwitchCount; ++n)
        o[SwitchName(n)] = SwitchOn(img, n);
    // The size is not tested here: a caller has to compare it with kMaxTailSize beforehand.
    if (!tail.isEmpty())
        o["tail"] =
            JsonHex(reinterpret_cast<const uint8_t*>(tail.constData()), size_t(tail.size()));
    return o;
}

bool ConfigFromJson(const QByteArray& json, ConfigImage& img, std::optional<QByteArray>& tail,
                    QString& error) {
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (doc.isNull()) {
        error =
            Cli::tr("неверный JSON в позиции %1: %2").arg(parse.offset).arg(parse.errorString());
        return false;
    }
    if (!doc.isObject()) {
        error = Cli::tr("JSON должен быть одним объектом, как его печатает `tavrel show --json`");
        return false;
    }
    // Gets the raw text, not the parsed document, and runs before any value is taken from the
    // object.
    if (!StrictJsonChecked(json, error))
        return false;
    const QJsonObject o = doc.object();
    // The switches are listed one by one here, while the loops run to kSwitchCount; a further
    // switch needs its name added, or import would refuse it.
    if (!OnlyKnownFields(o, {"rows", "image", SwitchName(0), SwitchName(1), "tail"},
                         Cli::tr("объект"), error))
        return false;
    const bool haveImage = o.contains(QLatin1String("image"));
    if (!haveImage && !o.contains(QLatin1String("rows"))) {
        error = Cli::tr("в объекте нет ни «image», ни «rows»");
        return false;
    }
    // Without "image", rows that the object doesn't mention keep the values of this start image.
    InitImage(img);
    if (haveImage) {
        if (!HexBytes(o.value(QLatin1String("image")).toString(), ImageBytes(img), kImageSize)) {
            error =
                Cli::tr("«image» должно быть %1 байтами в шестнадцатеричном виде").arg(kImageSize);
            return false;
        }
        if (img.sync != 0xFFFF || img.format != 1) {
            error = Cli::tr("«image» должно начинаться с ff ff 01");
            return false;
        }
    }
    const QJsonValue rows = o.value(QLatin1String("rows"));
    if (!rows.isUndefined() && !rows.isArray()) {
        error = Cli::tr("«rows» должно быть массивом");
        return false;
    }
    QSet<int> seen;
    // Rows are applied in the order of the array; a missing "rows" gives an empty array and
    // changes nothing.
    for (const QJsonValue& row : rows.toArray())
        if (!ApplyRow(row, haveImage, img, seen, error))
            return false;
    for (int n = 0; n < kSwitchCount; ++n) {
        // Starting from the image's own state means a switch missing from the object is written
        // back unchanged.
        bool on = SwitchOn(img, n);
        if (!BoolField(o, SwitchName(n), on, Cli::tr("объект"), error))
            return false;
        SetSwitch(img, n, on);
    }
    // Clears whatever the caller passed in, so that "no tail" differs from an empty one. A failure
    // further up leaves the caller's value as it was.
    tail.reset();
    const QJsonValue tailValue = o.value(QLatin1String("tail"));
    if (!tailValue.isUndefined()) {
        std::vector<uint8_t> bytes;
        // The type needs its own test: a number would read as empty text, and with no fixed length
        // that could pass for a tail of no bytes.
        if (!tailValue.isString() || !HexRun(tailValue.toString(), bytes)) {
            error = Cli::tr("«tail» должно быть байтами в шестнадцатеричном виде");
            return false;
        }
        // The limit of 262144 bytes makes 524288 hex digits, half of kMaxJsonSize.
        if (bytes.size() > kMaxTailSize) {
            error = Cli::tr("«tail»: ") + TailTooLongText();
            return false;
        }
        tail = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    return true;
}
