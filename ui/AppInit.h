#pragma once
// What the program does at start before it creates its forms.

#include "Language.h"

class QApplication;
class QIcon;

// Loads the forms' font, installs Qt's own translations for the program's
// language, so that the standard texts of message boxes and file dialogs
// (buttons, titles) follow it whatever the system's language, and gives
// every window the program's icon.
void InitializeApplication(QApplication& app);

// The program's icon, from the pictures built into the program; empty where
// the build had none to give (see ui/CMakeLists.txt).
QIcon ProgramIcon();

// For the time after the start: freed blocks of up to a few megabytes stay in
// the heap for reuse instead of going back to the system at once. Qt makes a
// dialog's native window anew at every showing and sends the window system
// the program's icon at every size, in buffers of up to half a megabyte; each
// one taken afresh from the system is faulted in page by page, which made
// every opening of a picker several milliseconds slower.
void KeepFreedBlocksForReuse();
