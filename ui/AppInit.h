#pragma once
// What the program does at start before it creates its forms.

class QApplication;
class QLocale;
class QTranslator;

// Loads the forms' font and installs Qt's own translations for the system's
// language, so that the standard texts of message boxes and file dialogs
// (buttons, titles) follow it.
void InitializeApplication(QApplication& app);

// Installs Qt's translations for locale; returns the translator, owned by the
// application, or nullptr when Qt has none for that language.
QTranslator* InstallQtTranslations(const QLocale& locale);
