/*
 * Builds the usage lists from static tables and answers lookups on them. Each cached list is made
 * at its first call and then handed out by reference for the rest of the run. A number becomes a
 * name by way of KeyText, RowOfKey and NameOfKey, while NumberOfRow leads from a row back to its
 * number. The output-function names have one source table, read untranslated for the cached list
 * and translated afresh for what is shown.
 */
#include "UsageLists.h"

#include "UsageListsData.h"

#include <QCoreApplication>

#include <iterator>

namespace {

QStringList FromRows(const char* const* rows, int count) {
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(QString::fromLatin1(rows[i]));
    return list;
}

} // namespace

const QStringList& KeyboardList() {
    static const QStringList list = FromRows(kKeyboardRows, kKeyboardRowCount);
    return list;
}

const QStringList& ConsumerList() {
    static const QStringList list = FromRows(kConsumerRows, kConsumerRowCount);
    return list;
}

const QStringList& ModifierList() {
    static const QStringList list = {
        QStringLiteral("Left Control"),
        QStringLiteral("Left Shift"),
        QStringLiteral("Left Alt"),
        QStringLiteral("Left GUI"),
        QStringLiteral("Right Control"),
        QStringLiteral("Right Shift"),
        QStringLiteral("Right Alt"),
        QStringLiteral("Right GUI"),
        QString(),
    };
    return list;
}

namespace {

// The output functions' own names; the translation gives them in English.
const char* const kOutputFunctionNames[] = {
    QT_TRANSLATE_NOOP("OutputFunctions", "Всегда 0"),
    QT_TRANSLATE_NOOP("OutputFunctions", "Всегда 1"),
    QT_TRANSLATE_NOOP("OutputFunctions", "Num Lock"),
    QT_TRANSLATE_NOOP("OutputFunctions", "Caps Lock"),
    QT_TRANSLATE_NOOP("OutputFunctions", "Scroll Lock"),
    QT_TRANSLATE_NOOP("OutputFunctions", "Активность IBUS"),
    QT_TRANSLATE_NOOP("OutputFunctions", "Принят пакет IBUS"),
    QT_TRANSLATE_NOOP("OutputFunctions", "Мигание"),
};

} // namespace

// Has to equal the context written in the QT_TRANSLATE_NOOP rows above, or their translations are
// not found.
const char* const kOutputFunctionsContext = "OutputFunctions";

const QStringList& OutputFunctionList() {
    static const QStringList list = [] {
        QStringList names;
        for (const char* name : kOutputFunctionNames)
            names.append(QString::fromUtf8(name));
        return names;
    }();
    return list;
}

// Not cached, unlike the list above, because the result depends on the translators installed at
// the time of the call.
QStringList ShownOutputFunctionList() {
    QStringList names;
    for (const char* name : kOutputFunctionNames)
        names.append(QCoreApplication::translate(kOutputFunctionsContext, name));
    return names;
}

const char* OutputFunctionSource(int n) {
    return n >= 0 && n < int(std::size(kOutputFunctionNames)) ? kOutputFunctionNames[n] : nullptr;
}

// The cast keeps the low 32 bits, so -1 gives "0xFFFFFFFF" even for width 2, and 10 gives "0x0A".
// Only the digits are put in upper case; the "0x" is added afterwards.
QString KeyText(int64_t number, int width) {
    const uint32_t value = static_cast<uint32_t>(number);
    return QStringLiteral("0x") +
           QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

int RowOfKey(const QStringList& list, const QString& key) {
    for (int i = 0; i < list.size(); ++i) {
        const QString& row = list.at(i);
        const int eq = row.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Case must not matter here: KeyText writes uppercase digits while the rows hold lowercase
        // ones.
        if (QStringView(row).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString NameOfKey(const QStringList& list, const QString& key) {
    const int r = RowOfKey(list, key);
    if (r < 0)
        return QString();
    const QString& row = list.at(r);
    return row.mid(row.indexOf(QLatin1Char('=')) + 1);
}

// Skips the "0x" and reads width digits: "0x1a=..." with width 2 gives 26. The width must be that
// of the row's list, since a wider cut would take in the "=", fail to parse and give 0.
int NumberOfRow(const QString& row, int width) {
    return QStringView(row).mid(2, width).toInt(nullptr, 16);
}

// value() gives an empty string for an index outside the list, where at() would assert.
QString ModifierName(int n) {
    return ModifierList().value(n);
}

QString OutputFunctionName(int n) {
    return OutputFunctionList().value(n);
}

QString ShownOutputFunctionName(int n) {
    const char* name = OutputFunctionSource(n);
    return name ? QCoreApplication::translate(kOutputFunctionsContext, name) : QString();
}
