#pragma once
// The tables in which the monitor and the button test show rows as they
// come, alike: one line a row at the form's font, no grid, nothing edited,
// moved by a finger's drag, and column widths that the user set kept from
// one run to the next.

#include <QSettings>

#include <initializer_list>

class QTableView;

// Sets view, which already has its model, up as such a table; widths are
// those of its columns but the last, which takes the rest of the width.
void SetUpRowView(QTableView* view, std::initializer_list<int> widths);

// Where the window keeps what the user set.
QSettings ProgramSettings();

// The widths of view's columns under key, and back (but the last, which takes
// the rest; nothing when what is kept does not fit the columns).
void KeepColumnWidths(QSettings& settings, const char* key, const QTableView* view);
void RestoreColumnWidths(const QSettings& settings, const char* key, QTableView* view);
