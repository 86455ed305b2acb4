#include "StrictJson.h"

#include "CliCommon.h"

#include <QList>
#include <QSet>

namespace {

// An object or array the scan is inside, with the member or element it is at.
struct Level {
    bool object = true;
    QSet<QString> names; // the object's members so far
    QString name;        // the object's member being read
    int index = 0;       // the array's element being read
};

// The place of the first `depth` levels in words: the object itself, or
// `"rows" element 3 "key"` for the member "key" of the third row.
QString Place(const QList<Level>& levels, qsizetype depth) {
    QStringList words;
    for (qsizetype i = 0; i < depth; ++i)
        words << (levels[i].object ? Cli::tr("«%1»").arg(levels[i].name)
                                   : Cli::tr("элемент %1").arg(levels[i].index + 1));
    return words.isEmpty() ? Cli::tr("объект") : words.join(QLatin1Char(' '));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the string that starts at p (its opening quote) into text, escapes
// decoded, and leaves p after its closing quote. Returns false at a raw
// control character, left in control.
bool ReadString(const char*& p, const char* end, QString& text, uchar& control) {
    ++p;
    while (p < end && *p != '"') {
        if (uchar(*p) < 0x20) {
            control = uchar(*p);
            return false;
        }
        if (*p != '\\') {
            const char* run = p;
            while (p < end && *p != '"' && *p != '\\' && uchar(*p) >= 0x20)
                ++p;
            text += QString::fromUtf8(run, p - run);
            continue;
        }
        // The parser took the text: an escape is whole.
        const char e = p + 1 < end ? p[1] : '\0';
        p += 2;
        switch (e) {
        case 'b':
            text += QLatin1Char('\b');
            break;
        case 'f':
            text += QLatin1Char('\f');
            break;
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case 'u': {
            char16_t unit = 0;
            for (int i = 0; i < 4 && p < end; ++i, ++p)
                unit = char16_t(unit * 16 + qMax(0, HexDigit(*p)));
            text += QChar(unit);
            break;
        }
        default:
            text += QLatin1Char(e);
        }
    }
    ++p;
    return true;
}

} // namespace

bool StrictJsonChecked(const QByteArray& json, QString& error) {
    QList<Level> levels;
    bool atName = false; // the next string names a member
    const char* p = json.constData();
    const char* const end = p + json.size();
    while (p < end) {
        switch (*p) {
        case '{':
        case '[':
            levels.append(Level{*p == '{', {}, {}, 0});
            atName = *p == '{';
            ++p;
            break;
        case '}':
        case ']':
            if (!levels.isEmpty())
                levels.removeLast();
            atName = false;
            ++p;
            break;
        case ',':
            if (!levels.isEmpty()) {
                atName = levels.last().object;
                if (!atName)
                    ++levels.last().index;
            }
            ++p;
            break;
        case '"': {
            QString text;
            uchar control = 0;
            const bool whole = ReadString(p, end, text, control);
            if (!whole || atName) {
                const qsizetype depth = atName ? levels.size() - 1 : levels.size();
                const QString place = Place(levels, qMax<qsizetype>(0, depth));
                if (!whole) {
                    error = Cli::tr("%1: управляющий символ (0x%2) как есть в %3; JSON записывает "
                                    "его экранированным, как \\u%4")
                                .arg(place, QString::number(control, 16).rightJustified(2, u'0'),
                                     atName ? Cli::tr("имени члена") : Cli::tr("строке"),
                                     QString::number(control, 16).rightJustified(4, u'0'));
                    return false;
                }
                Level& level = levels.last();
                if (level.names.contains(text)) {
                    error = Cli::tr("%1: «%2» указано дважды").arg(place, text);
                    return false;
                }
                level.names.insert(text);
                level.name = text;
                atName = false;
            }
            break;
        }
        default:
            ++p;
        }
    }
    return true;
}
