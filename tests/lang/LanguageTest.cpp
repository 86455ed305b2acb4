// Which language the programs speak (the system's first language, --lang
// over it) and the English translation built into them.

#include "Language.h"
#include "ConfigImage.h"
#include "SlotTexts.h"
#include "UsageLists.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Checks the choice of language first, with tables of inputs that go through LanguageForSystem and
// ChooseLanguage, and then the texts that come out once a language is installed. InstallLanguage
// changes state shared by the whole process, so the tests that call it put Russian back at their
// end; one of them relies on finding Russian at its start. Name turns the enum into text so that a
// failed comparison prints "ru" or "en".
const char* Name(Language language) {
    return language == Language::Russian ? "ru" : "en";
}

// Only the first entry of the list decides: "uk" before "en" gives Russian, while "de" before "ru"
// gives English. Russian, Ukrainian and Belarusian tags lead to Russian, with either "-" or "_"
// before the region, and so do "C", "POSIX" and an empty list.
TEST(Language, FollowsTheSystemsFirstLanguage) {
    const struct {
        QStringList ui;
        Language want;
    } cases[] = {
        {{"ru-RU", "ru-Cyrl-RU", "ru"}, Language::Russian},
        {{"uk-UA", "uk-Cyrl-UA", "uk"}, Language::Russian},
        {{"be-BY"}, Language::Russian},
        {{"ru"}, Language::Russian},
        {{"ru_RU"}, Language::Russian},
        // LANG=C, LANG=POSIX, nothing set: the program's own language.
        {{"C"}, Language::Russian},
        {{"POSIX"}, Language::Russian},
        {{}, Language::Russian},
        {{"en-US", "en-Latn-US", "en"}, Language::English},
        {{"en-GB"}, Language::English},
        {{"de-DE", "de-Latn-DE", "de"}, Language::English},
        {{"pl-PL"}, Language::English},
        {{"kk-KZ"}, Language::English},
        // LANGUAGE=de:ru: the first one counts.
        {{"de", "de-Latn-DE", "ru", "ru-RU"}, Language::English},
        {{"uk", "en"}, Language::Russian},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Name(LanguageForSystem(c.ui)), Name(c.want)) << c.ui.join(',').toStdString();
}

// The first argument is the program's name. A repeated option takes its last value, the value's
// case does not matter, and the option may follow other words such as "show car.tvr".
TEST(Language, CommandLineOverridesTheSystem) {
    const QStringList russian = {"ru-RU"}, english = {"en-US"}, c = {"C"};
    const struct {
        QStringList args;
        QStringList ui;
        Language want;
        bool error;
    } cases[] = {
        {{"p"}, english, Language::English, false},
        {{"p"}, russian, Language::Russian, false},
        {{"p", "--lang", "ru"}, english, Language::Russian, false},
        {{"p", "--lang", "en"}, russian, Language::English, false},
        {{"p", "--lang", "en"}, c, Language::English, false},
        {{"p", "--lang=en"}, russian, Language::English, false},
        {{"p", "--lang=ru"}, english, Language::Russian, false},
        {{"p", "--lang", "EN"}, russian, Language::English, false},
        {{"p", "show", "car.tvr", "--lang", "en"}, russian, Language::English, false},
        {{"p", "--lang", "en", "--lang", "ru"}, english, Language::Russian, false},
        // After "--" the words are no options.
        {{"p", "--", "--lang", "en"}, russian, Language::Russian, false},
        // Unknown or missing: the system decides, and the caller is told.
        {{"p", "--lang", "de"}, russian, Language::Russian, true},
        {{"p", "--lang"}, english, Language::English, true},
        {{"p", "--lang="}, english, Language::English, true},
    };
    for (const auto& k : cases) {
        const LanguageChoice choice = ChooseLanguage(k.args, k.ui);
        const std::string what = k.args.join(' ').toStdString();
        EXPECT_EQ(Name(choice.language), Name(k.want)) << what;
        // Only the presence of an error text is compared, not its wording.
        EXPECT_EQ(!choice.error.isEmpty(), k.error) << what;
    }
}

// The output functions' names: the window's in the program's language, the
// code's own (what scripts read) in both.
TEST(Language, OutputFunctionNamesInEnglish) {
    // Taken before any language is installed, this list is the reference for the checks after both
    // switches.
    const QStringList russian = OutputFunctionList();
    const QStringList english = {"Always 0",
                                 "Always 1",
                                 "Num Lock",
                                 "Caps Lock",
                                 "Scroll Lock",
                                 "IBUS activity",
                                 "IBUS packet received",
                                 "Blinking"};
    EXPECT_EQ(ShownOutputFunctionList(), russian) << "Russian until English is installed";

    InstallLanguage(Language::English);
    EXPECT_EQ(CurrentLanguage(), Language::English);
    EXPECT_EQ(ShownOutputFunctionList(), english);
    EXPECT_EQ(OutputFunctionList(), russian);
    // Numbers count from 0, so 7 is the last name in the list, "Blinking", and 9 lies past its end
    // and gives "unknown". The flag puts "Invert" in front, which stays English even beside a
    // Russian name.
    EXPECT_EQ(OutputText(7, true), QStringLiteral("Invert Blinking"));
    EXPECT_EQ(OutputText(0, false), QStringLiteral("Always 0"));
    EXPECT_EQ(OutputText(0, false, Names::Own), QStringLiteral("Всегда 0"));
    EXPECT_EQ(OutputText(9, true), QStringLiteral("Invert unknown"));

    ConfigImage img;
    InitImage(img);
    SetMaskBit(img.dirMask[1], 4, true); // B4, slot 12, an output
    // Function 5 is "IBUS activity" and the flag inverts it, hence "Invert IBUS activity" for the
    // slot below.
    WriteOutput(img, 12, 5, true);
    EXPECT_EQ(SlotText(img, 12), QStringLiteral("Invert IBUS activity"));
    EXPECT_EQ(SlotText(img, 12, Names::Own), QStringLiteral("Invert Активность IBUS"));

    InstallLanguage(Language::Russian);
    EXPECT_EQ(CurrentLanguage(), Language::Russian);
    EXPECT_EQ(ShownOutputFunctionList(), russian);
    // The image has not changed since the English check, so the name must be looked up at each
    // call and not kept from an earlier one.
    EXPECT_EQ(SlotText(img, 12), QStringLiteral("Invert Активность IBUS"));
}

// EnglishText must give the same result under either installed language, unlike the Shown list,
// which follows the installed one.
TEST(Language, EnglishTextWhateverTheLanguage) {
    for (Language language : {Language::Russian, Language::English}) {
        InstallLanguage(language);
        // Ё and ё are listed separately in the pattern because they lie outside the А-я range in
        // Unicode.
        for (int n = 0; n < OutputFunctionList().size(); ++n)
            EXPECT_FALSE(EnglishText(kOutputFunctionsContext, OutputFunctionSource(n))
                             .contains(QRegularExpression("[А-Яа-яЁё]")))
                << n;
        // The search for Cyrillic letters would also pass on an empty text, so one name is
        // compared in full.
        EXPECT_EQ(EnglishText(kOutputFunctionsContext, OutputFunctionSource(6)),
                  QStringLiteral("IBUS packet received"));
    }
    // The loop ends with English installed; left so, a later test that expects Russian at its
    // start would fail.
    InstallLanguage(Language::Russian);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Qt keeps installed translators on the application object, so it exists before the tests run.
    // GoogleTest has by then taken its own options out of argv.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
