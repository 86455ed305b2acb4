#pragma once
// What the JSON that import reads must also be beyond what Qt's parser
// checks: Qt keeps the last of two members of one name and takes control
// characters inside a string as they are. A configuration's JSON is edited
// by hand or made by scripts, so a name given twice is a mistake whose one
// half would be dropped unseen, and a raw control character is no JSON.

#include <QByteArray>
#include <QString>

// Returns false with a one-line reason naming the place (the member whose
// name is given twice, or whose string holds the character) when json,
// which Qt's parser has taken, holds an object with two members of one name
// or a string with a raw control character (below U+0020).
bool StrictJsonChecked(const QByteArray& json, QString& error);
