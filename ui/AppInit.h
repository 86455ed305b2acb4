#pragma once
// What the program does at start before it creates its forms.

class QApplication;

// Loads the forms' font and installs Qt's own translations for the system's
// language, so that the standard texts of message boxes and file dialogs
// (buttons, titles) follow it.
void InitializeApplication(QApplication& app);
