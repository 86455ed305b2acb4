#pragma once
// What the system knows of each port, shown beside its name in the port
// box's drop-down list only: the box's text, and what connecting uses, stay
// the bare name.

#include <QStringList>

class QComboBox;

// Item i of the box gets details[i] (none where it is empty or missing); the
// drop-down list is made wide enough to show every item whole, up to the
// width of the screen.
void ShowPortDetails(QComboBox* box, const QStringList& details);

// The role under which an item keeps its details, one of those Qt leaves to
// programs (the combo box's own user data keeps Qt::UserRole).
inline constexpr int kPortDetailsRole = Qt::UserRole + 1;
