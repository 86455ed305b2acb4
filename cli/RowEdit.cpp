#include "RowEdit.h"

#include "CliCommon.h"
#include "Language.h"
#include "UsageLists.h"
#include "UsageSearch.h"

#include <QHash>
#include <functional>
#include <optional>

namespace {

// Case, blanks, dashes and underscores do not matter in names typed on a
// command line: "Left Shift", "left-shift" and "LEFTSHIFT" are one name.
QString Fold(const QString& text) {
    QString out;
    for (QChar c : text)
        if (!c.isSpace() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            out += c.toLower();
    return out;
}

std::optional<int> NumberIn(const QString& text, qint64 max, const QString& what, QString& error) {
    qint64 v;
    if (!ParseNumber(text, v))
        return std::nullopt;
    if (v < 0 || v > max) {
        error = Cli::tr("%1 %2 вне диапазона (от 0 до %3)").arg(what, text).arg(max);
        return -1;
    }
    return int(v);
}

// A number from 0 to max, or else a name that byName knows (-1 when it does
// not). -1 with error set when typed is neither, or a number out of range.
int NumberOrName(const QString& typed, qint64 max, const QString& what, QString& error,
                 const std::function<int(const QString&)>& byName) {
    if (const auto num = NumberIn(typed, max, what, error))
        return *num;
    const int value = byName(typed);
    if (value < 0)
        error = Cli::tr("%1: нет имени «%2»").arg(what, typed);
    return value;
}

// Usage number of a name in a keyed list: the whole name, or for the keyboard
// list also the name without its leading "Keyboard ", or a single letter or
// digit ("a" finds "Keyboard a and A").
int UsageOfName(const QStringList& list, int width, const QString& typed, bool keyboard) {
    const QString want = Fold(typed);
    // Text made only of blanks, dashes or underscores folds to nothing and must not match a row.
    if (want.isEmpty())
        return -1;
    for (const QString& row : list) {
        // The name is what follows the first "=". Without one, indexOf gives -1, mid starts at 0
        // and the whole row counts as the name.
        const QString name = row.mid(row.indexOf(QLatin1Char('=')) + 1);
        if (name.isEmpty())
            continue;
        const QString folded = Fold(name);
        if (folded == want)
            return NumberOfRow(row, width);
        // mid(8) cuts off the eight letters of "keyboard": "Keyboard F1" folds to "keyboardf1",
        // which leaves "f1".
        if (keyboard && folded.startsWith(QStringLiteral("keyboard")) && folded.mid(8) == want)
            return NumberOfRow(row, width);
    }
    if (keyboard && typed.size() == 1 && typed.at(0).isLetterOrNumber()) {
        // Tried only after no full name matched. A typed "A" gives the prefix "Keyboard a and ",
        // compared with its blanks and unfolded, so the letter has to stand as a word of its own.
        const QString prefix =
            QStringLiteral("Keyboard ") + typed.toLower() + QStringLiteral(" and ");
        for (const QString& row : list) {
            const QString name = row.mid(row.indexOf(QLatin1Char('=')) + 1);
            if (name.startsWith(prefix))
                return NumberOfRow(row, width);
        }
    }
    return -1;
}

int ModifierBitOfName(const QString& typed) {
    // The keys must be in folded form, lower case without blanks or dashes, because they are
    // looked up with the folded text. A name without a side, such as ctrl or shift, means the left
    // key.
    static const QHash<QString, int> aliases = {
        {"lctrl", 0},  {"lcontrol", 0}, {"ctrl", 0},  {"control", 0}, {"lshift", 1},
        {"shift", 1},  {"lalt", 2},     {"alt", 2},   {"lgui", 3},    {"gui", 3},
        {"lwin", 3},   {"win", 3},      {"super", 3}, {"rctrl", 4},   {"rcontrol", 4},
        {"rshift", 5}, {"ralt", 6},     {"altgr", 6}, {"rgui", 7},    {"rwin", 7},
    };
    const QString want = Fold(typed);
    // The names from ModifierName win; the aliases are asked only when none of the eight fits.
    for (int n = 0; n < 8; ++n)
        if (Fold(ModifierName(n)) == want)
            return n;
    return aliases.value(want, -1);
}

int FunctionOfName(const QString& typed) {
    static const QHash<QString, int> aliases = {
        {"always0", 0},    {"off", 0},      {"low", 0},        {"always1", 1},      {"high", 1},
        {"numlock", 2},    {"capslock", 3}, {"scrolllock", 4}, {"ibusactivity", 5}, {"activity", 5},
        {"ibuspacket", 6}, {"packet", 6},   {"blink", 7},      {"blinking", 7},
    };
    // The window's names in either language: a script written on a Russian
    // desktop works on an English one and the other way round.
    const QString want = Fold(typed);
    for (int n = 0; n < OutputFunctionList().size(); ++n)
        if (Fold(OutputFunctionName(n)) == want ||
            Fold(EnglishText(kOutputFunctionsContext, OutputFunctionSource(n))) == want)
            return n;
    return aliases.value(want, -1);
}

bool SetAction(ConfigImage& img, int row, int page, int key, int mods, QString& error) {
    const int s = kRows[row].slot;
    if (KindOfRow(img, row) == RowKind::Out) {
        if (kRows[row].fixedDirection) {
            error = FixedDirectionText(row, true);
            return false;
        }
        SetRowOutput(img, row, false);
    }
    WriteAction(img, s, page, key, mods);
    return true;
}

// The switch whose name folds to the same as name, or -1.
int FindSwitch(const QString& name) {
    for (int n = 0; n < kSwitchCount; ++n)
        if (Fold(name) == SwitchName(n))
            return n;
    return -1;
}

bool SetSwitchValue(ConfigImage& img, int index, const QString& name, const QStringList& values,
                    QString& error) {
    if (values.size() != 1) {
        error = Cli::tr("у %1 одно значение: on или off").arg(name);
        return false;
    }
    const QString v = Fold(values.first());
    bool on;
    if (v == "on" || v == "1" || v == "yes" || v == "true")
        on = true;
    else if (v == "off" || v == "0" || v == "no" || v == "false")
        on = false;
    else {
        error = Cli::tr("%1 — это on или off, не %2").arg(name, values.first());
        return false;
    }
    SetSwitch(img, index, on);
    return true;
}

bool SetKey(ConfigImage& img, int row, const QStringList& args, QString& error) {
    if (args.isEmpty()) {
        error = Cli::tr("после key нужен клавиатурный код: число от 0 до 255 или имя");
        return false;
    }
    // The longest run of leading words that names a key is the key; the rest
    // are modifiers. This lets names with blanks go unquoted. A run longer
    // than the longest name can name none, so only so many words are tried:
    // a long list of modifiers costs no more than the words it has.
    static const int longest = [] {
        int most = 0;
        for (const QString& row : KeyboardList())
            most = qMax(most, int(Fold(row.mid(row.indexOf(QLatin1Char('=')) + 1)).size()));
        return most;
    }();
    int words = 0;
    for (int folded = 0; words < args.size() && words < longest; ++words) {
        folded += int(Fold(args.at(words)).size());
        if (folded > longest)
            break;
    }
    int key = -1, used = 0;
    for (int n = qMax(words, 1); n >= 1 && key < 0; --n) {
        const QString typed = args.mid(0, n).join(QLatin1Char(' '));
        if (n == 1) {
            const auto num = NumberIn(typed, 255, Cli::tr("клавиатурный код"), error);
            if (num && *num < 0)
                return false;
            if (num) {
                key = *num;
                used = 1;
                break;
            }
        }
        key = UsageOfName(KeyboardList(), kKeyboardKeyWidth, typed, true);
        used = n;
    }
    if (key < 0) {
        error = Cli::tr("клавиатурный код: нет имени «%1»").arg(args.first());
        return false;
    }
    int mods = 0;
    for (const QString& word : args.mid(used)) {
        for (const QString& part : word.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
            const auto num = NumberIn(part, 255, Cli::tr("маска модификаторов"), error);
            if (num && *num < 0)
                return false;
            if (num) {
                mods |= *num;
                continue;
            }
            const int bit = ModifierBitOfName(part);
            if (bit < 0) {
                error = Cli::tr("модификатор: нет имени «%1»").arg(part);
                return false;
            }
            mods |= 1 << bit;
        }
    }
    return SetAction(img, row, 1, key, mods, error);
}

bool SetConsumer(ConfigImage& img, int row, const QStringList& args, QString& error) {
    const QString typed = args.join(QLatin1Char(' '));
    if (typed.isEmpty()) {
        error = Cli::tr("после consumer нужен код: число от 0 до 65535 или имя");
        return false;
    }
    const int usage =
        NumberOrName(typed, 65535, Cli::tr("код consumer"), error, [](const QString& t) {
            return UsageOfName(ConsumerList(), kConsumerKeyWidth, t, false);
        });
    return usage >= 0 && SetAction(img, row, 2, usage, 0, error);
}

bool SetOutput(ConfigImage& img, int row, QStringList args, QString& error) {
    if (!IsPinRow(row)) {
        error = Cli::tr("%1 — кнопка шины, она не может быть выходом").arg(RowName(row));
        return false;
    }
    if (kRows[row].fixedDirection && KindOfRow(img, row) == RowKind::In) {
        error = FixedDirectionText(row, false);
        return false;
    }
    bool invert = false;
    if (!args.isEmpty() && Fold(args.last()) == QStringLiteral("invert")) {
        invert = true;
        args.removeLast();
    }
    if (args.isEmpty()) {
        if (invert) {
            error = Cli::tr("после out invert нужна функция выхода");
            return false;
        }
        SetRowOutput(img, row, true); // direction only; the slot keeps its bytes
        return true;
    }
    const QString typed = args.join(QLatin1Char(' '));
    const int code = NumberOrName(typed, 255, Cli::tr("функция выхода"), error, FunctionOfName);
    if (code < 0)
        return false;
    SetRowOutput(img, row, true);
    WriteOutput(img, kRows[row].slot, code, invert);
    return true;
}

} // namespace

int FindRow(const QString& name) {
    static const QHash<QString, QString> spelled = {
        {"plus", "+"}, {"minus", "-"}, {"next", ">"}, {"prev", "<"}, {"previous", "<"}};
    // Not folded, since Fold would drop the dash and the row "-" could no longer be found. The
    // table is asked in lower case, and a word it does not hold stays as typed.
    QString want = name.trimmed().toLower();
    want = spelled.value(want, want);
    for (int i = 0; i < kRowCount; ++i)
        if (RowName(i).toLower() == want)
            return i;
    return -1;
}

QString FixedDirectionText(int row, bool output) {
    return output ? Cli::tr("%1 — выход, его направление менять нельзя").arg(RowName(row))
                  : Cli::tr("%1 — вход, его направление менять нельзя").arg(RowName(row));
}

bool ApplySet(ConfigImage& img, const QStringList& words, QString& error) {
    if (words.size() < 2) {
        error = Cli::tr("set: нужны строка или переключатель и значение");
        return false;
    }
    const QString target = words.first();
    const QString verb = Fold(words.at(1));
    const QStringList rest = words.mid(2);
    if (const int n = FindSwitch(target); n >= 0)
        return SetSwitchValue(img, n, target, words.mid(1), error);

    const int row = FindRow(target);
    if (row < 0) {
        error = Cli::tr("нет строки или переключателя «%1»").arg(target);
        return false;
    }
    // Work on a copy so a refused change leaves img exactly as it was.
    ConfigImage work = img;
    bool ok = false;
    if (verb == QStringLiteral("none") && rest.isEmpty())
        ok = SetAction(work, row, 0, 0, 0, error);
    else if (verb == QStringLiteral("key"))
        ok = SetKey(work, row, rest, error);
    else if (verb == QStringLiteral("consumer"))
        ok = SetConsumer(work, row, rest, error);
    else if (verb == QStringLiteral("out"))
        ok = SetOutput(work, row, rest, error);
    else if (verb == QStringLiteral("in") && rest.isEmpty()) {
        if (!IsPinRow(row))
            ok = true; // a bus button is always an input
        else if (kRows[row].fixedDirection && KindOfRow(work, row) == RowKind::Out)
            error = FixedDirectionText(row, true);
        else {
            SetRowOutput(work, row, false);
            ok = true;
        }
    } else
        error = Cli::tr("неизвестное значение «%1» для %2: none, key, consumer, out или in")
                    .arg(words.mid(1).join(QLatin1Char(' ')), RowName(row));
    if (ok)
        img = work;
    return ok;
}
