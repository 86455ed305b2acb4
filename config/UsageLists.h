#pragma once
// The four fixed usage name lists and the lookups on them. The keyed lists
// (keyboard, consumer) hold rows "key=name" with lowercase hexadecimal keys;
// the modifier and output-function lists hold plain names.

#include <QString>
#include <QStringList>
#include <cstdint>

inline constexpr int kKeyboardKeyWidth = 2;
inline constexpr int kConsumerKeyWidth = 4;

const QStringList& KeyboardList();       // 255 rows, 0x01..0xff
const QStringList& ConsumerList();       // 290 rows
const QStringList& ModifierList();       // 9 rows, the last one empty
const QStringList& OutputFunctionList(); // 8 rows, the names files and scripts carry
// The output-function list in the program's language, as the window shows it.
QStringList ShownOutputFunctionList();
// The translation context of the output-function names, and row n's name as
// written in the code (nullptr outside the list), for looking up its
// translation.
extern const char* const kOutputFunctionsContext;
const char* OutputFunctionSource(int n);

// "0x" and the number as unsigned 32-bit in uppercase hexadecimal, padded to
// width digits and never cut.
QString KeyText(int64_t number, int width);

// First row whose key part (text before its first "=") equals key, ignoring
// letter case; rows without "=" never match. -1 when there is none.
int RowOfKey(const QStringList& list, const QString& key);

// The name after the first "=" of the row found for key; empty when that row's
// name is empty or when there is no row.
QString NameOfKey(const QStringList& list, const QString& key);

// The hexadecimal digits of a row's key from the third character on, width of them.
int NumberOfRow(const QString& row, int width);

// Row n of the modifier list (0..7) and of the output-function list (0..7).
QString ModifierName(int n);
QString OutputFunctionName(int n);
// Row n of the output-function list in the program's language.
QString ShownOutputFunctionName(int n);
