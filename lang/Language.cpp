/*
 * Chooses the program's language and switches the translators to it. ChooseLanguage starts from
 * the system's language and lets --lang override it; InstallLanguage puts the choice into effect
 * and records it for CurrentLanguage. Qt's own texts are switched separately by SpeakQtTexts. The
 * English translator is loaded once and kept, installed or not, whereas Qt's Russian one is
 * deleted when English is chosen and loaded again when needed.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

Language gLanguage = Language::Russian;

// The English translation, built into the program (lang/CMakeLists.txt).
QTranslator& EnglishTranslator() {
    // Made at first use, so the application object must exist by then to become its parent. If
    // loading fails, the translator stays empty and lookups in it find nothing, which leaves the
    // source texts in use.
    static QTranslator* translator = [] {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (!t->load(QStringLiteral(":/translations/tavrel_en.qm")))
            qWarning("The English translation is missing from the program");
        return t;
    }();
    return *translator;
}

bool IsLanguageOption(const QString& word) {
    return word == QLatin1String("--lang") || word.startsWith(QLatin1String("--lang="));
}

} // namespace

// Only the first entry decides: "de-DE" followed by "ru-RU" gives English. "uk_UA" is cut to "uk"
// and gives Russian.
Language LanguageForSystem(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty())
        return Language::Russian;
    // "ru-RU", "uk", "be-BY": the language is what comes before the first
    // "-" or "_". The C locale gives "C" (Qt names POSIX so as well).
    const QString first =
        uiLanguages.first().section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    for (const char* own : {"ru", "uk", "be", "C", "POSIX"})
        if (first.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return Language::Russian;
    return first.isEmpty() ? Language::Russian : Language::English;
}

std::optional<Language> LanguageNamed(const QString& word) {
    if (word.compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0)
        return Language::Russian;
    if (word.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return Language::English;
    return std::nullopt;
}

LanguageChoice ChooseLanguage(const QStringList& arguments, const QStringList& uiLanguages) {
    LanguageChoice choice;
    choice.language = LanguageForSystem(uiLanguages);
    // The first word is the program.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (word == QLatin1String("--"))
            break;
        if (!IsLanguageOption(word))
            continue;
        const bool joined = word.startsWith(QLatin1String("--lang="));
        // For the joined form the 7 characters of "--lang=" are cut off. When --lang is the last
        // word, value() gives an empty string, which names no language and so sets the error.
        const QString value = joined ? word.mid(7) : arguments.value(i + 1);
        if (const std::optional<Language> named = LanguageNamed(value)) {
            choice.language = *named;
            // A later valid --lang makes up for an earlier invalid one.
            choice.error.clear();
        } else {
            choice.error = QStringLiteral("--lang takes ru or en");
        }
        // The separate form has used the next word as its value, so that word is not examined as
        // an option itself.
        if (!joined)
            ++i;
    }
    return choice;
}

QString LanguageOptionHelp() {
    return QCoreApplication::translate(
        "Language",
        "Язык программы: ru (русский) или en (английский); без него решает язык системы.");
}

void InstallLanguage(Language language) {
    QTranslator& english = EnglishTranslator();
    if (language == Language::English)
        QCoreApplication::installTranslator(&english);
    else
        QCoreApplication::removeTranslator(&english);
    gLanguage = language;
}

Language CurrentLanguage() {
    return gLanguage;
}

// Asks the English translator directly, so it works while Russian is the installed language. A
// text without a translation comes back as its source, read as UTF-8.
QString EnglishText(const char* context, const char* source) {
    const QString text = EnglishTranslator().translate(context, source);
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

QTranslator* InstallQtTranslations(const QLocale& locale) {
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

// The static pointer remembers the installed translator, so asking for Russian twice does not
// install a second one. If loading failed it is still null, and the next call for Russian tries
// again. It is reset after deletion so that a switch back to Russian loads the file anew.
void SpeakQtTexts(Language language) {
    static QTranslator* russian = nullptr;
    if (language == Language::Russian && !russian)
        russian = InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
    if (language == Language::English && russian) {
        QCoreApplication::removeTranslator(russian);
        delete russian;
        russian = nullptr;
    }
}
