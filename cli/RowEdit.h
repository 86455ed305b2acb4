#pragma once
// The `set` command's grammar: one change to one row or switch of an image.

#include "ConfigRows.h"

#include <QString>
#include <QStringList>

// Index into kRows of a row name, ignoring case and surrounding blanks ("B4",
// "+", "-"), or of a spelled-out bus button ("plus", "minus", "next",
// "prev"). -1 when the name is no row.
int FindRow(const QString& name);

// The refusal of a change to the direction of a row whose direction is fixed
// (D7, as in the window); output tells what the row is now.
QString FixedDirectionText(int row, bool output);

// Applies `ROW VALUE...` (or `SWITCH on|off`) to img. Returns false with a
// one-line reason when the words do not form a change; img is then untouched.
bool ApplySet(ConfigImage& img, const QStringList& words, QString& error);
