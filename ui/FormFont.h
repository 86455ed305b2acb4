#pragma once
// The font of every form: Tahoma at a character height of 11 pixels, or a
// close sans-serif of the same height where Tahoma is not available.

#include <QFont>
#include <QString>

QFont FormFont();
// True when FormFont() found Tahoma.
bool FormFontIsTahoma();

// Tahoma as a file of the system's shared data folders (QStandardPaths'
// GenericDataLocation: on Linux ~/.local/share and XDG_DATA_DIRS), where
// Debian's Wine fonts put it without fontconfig knowing it; empty when none
// holds it.
QString TahomaInDataFolders();
