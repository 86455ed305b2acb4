#pragma once
// The language the programs speak. Their texts are written in Russian, the
// language they were made in; English comes from translations/tavrel_en.ts,
// compiled into the programs. What scripts read and write (files, JSON, exit
// statuses) is the same in both.

#include <QString>
#include <QStringList>

class QLocale;
class QTranslator;

#include <optional>

enum class Language { Russian, English };

// The language for the system's user-interface languages, the preferred one
// first (QLocale::uiLanguages()): Russian when the first is Russian,
// Ukrainian or Belarusian, or names no language at all (the C and POSIX
// locales); English for every other.
Language LanguageForSystem(const QStringList& uiLanguages);

// The language that --lang names: "ru" or "en", in any letter case.
std::optional<Language> LanguageNamed(const QString& word);

// The program's language: the one --lang gives on the command line
// (`--lang ru`, `--lang=en`; arguments after "--" are no options), else the
// system's. A --lang without a known language leaves error saying so and the
// language the system's.
struct LanguageChoice {
    Language language = Language::Russian;
    QString error;
};
LanguageChoice ChooseLanguage(const QStringList& arguments, const QStringList& uiLanguages);

// What --help says of --lang.
QString LanguageOptionHelp();

// Makes the program's own texts speak language from now on: the English
// translation is installed for English and removed for Russian. Needs the
// application object; texts made earlier stay as they were made.
void InstallLanguage(Language language);
// The language installed last; Russian until then.
Language CurrentLanguage();

// A text of the program in English whatever the program's language: for
// names that are accepted in both languages.
QString EnglishText(const char* context, const char* source);

// Qt's own texts in language: Qt's Russian translation installed for
// Russian, removed for English (Qt's texts are English by themselves).
void SpeakQtTexts(Language language);

// Installs Qt's translations for locale; returns the translator, owned by the
// application, or nullptr when Qt has none for that language.
QTranslator* InstallQtTranslations(const QLocale& locale);
