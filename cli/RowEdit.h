#pragma once
// The `set` command's grammar: one change to one row or switch of an image.

#include "ConfigImage.h"

#include <QString>
#include <QStringList>

// Index into kRows of a row name: the caption without blanks, ignoring case
// ("B4", "+", "-"), or a spelled-out bus button ("plus", "minus", "next",
// "prev"). -1 when the name is no row.
int FindRow(const QString& name);

// The row caption without blanks, as the command line names rows.
QString RowName(int row);

// D7's direction box is shown but never changeable in the window: its
// direction is only ever what a file or the device gave. The command line
// keeps to the same rule.
bool DirectionLocked(int row);

// The refusal of a change to the direction of such a row; output tells what
// the row is now.
QString LockedDirectionText(int row, bool output);

// What a row holds in img: "in" or "out" for a pin, "bus" for a bus button.
QString RowKind(const ConfigImage& img, int row);

// Applies `ROW VALUE...` (or `SWITCH on|off`) to img. Returns false with a
// one-line reason when the words do not form a change; img is then untouched.
bool ApplySet(ConfigImage& img, const QStringList& words, QString& error);
