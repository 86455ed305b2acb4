// The tool in both languages: what people read follows the language, what
// scripts read (show --json, import, exit statuses) does not, and set takes
// an output function by its name in either.

#include "CliRun.h"
#include "ConfigImage.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the tool under a system whose languages come from the variables env
// sets (LANGUAGE, LC_ALL, LC_MESSAGES and LANG cleared first).
CliResult RunIn(const QStringList& env, const QStringList& args) {
    // The callback is handed to RunCli, which runs the tool with the process it sets up; the
    // test's own environment is never changed.
    return RunCli(args, [&](QProcess& p) {
        // setProcessEnvironment replaces the whole environment, so it starts from a copy of the
        // system's and changes only the language variables; PATH and the like stay.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Without this the language of the machine running the tests could decide a case; an empty
        // env then means that none of the four is set.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            e.remove(QString::fromLatin1(name));
        // The split is at the first '=' only: "LANG=ru_RU.UTF-8" gives LANG and ru_RU.UTF-8, and a
        // value with a further '=' would stay whole.
        for (const QString& assignment : env)
            e.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
        p.setProcessEnvironment(e);
    });
}

// Ё and ё are listed apart because Unicode puts them outside the ranges А-Я and а-я.
bool HasCyrillic(const QString& text) {
    return text.contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]")));
}

// Each test gets a fresh folder with its own car.tvr, so a test that changes the file with set
// cannot disturb another. The folder and all that the tests put there go when dir_ is destroyed.
class CliLanguage : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a folder.
        ASSERT_TRUE(dir_.isValid());
        ConfigImage img = StartImage();
        // Slots are numbered eight to a port letter: B is port 1, so B4 is slot 8 + 4 = 12, B5 is
        // 13 and B6 is 14. An output needs both its bit in dirMask and its slot written.
        SetMaskBit(img.dirMask[1], 4, true); // B4: output 5, inverted
        WriteOutput(img, 12, 5, true);
        SetMaskBit(img.dirMask[1], 5, true); // B5: output 0
        WriteOutput(img, 13, 0, false);
        WriteAction(img, 14, 1, 0x04, 3); // B6: a key with modifiers
        file_ = Path("car.tvr");
        WriteFile(file_, ImageData(img));
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QString file_;
};

// The language of each system and of --lang, as the tool's plain show tells.
TEST_F(CliLanguage, ChosenByTheSystemAndByLang) {
    // "Invert" is the same in both languages; only the function's name is translated.
    const QString english = QStringLiteral("B4\tout\tInvert IBUS activity\n");
    const QString russian = QStringLiteral("B4\tout\tInvert Активность IBUS\n");
    // Ukrainian and Belarusian systems get Russian, as do the C locale and no locale at all;
    // German gets English. LC_ALL and LC_MESSAGES each outrank LANG, and --lang outranks the
    // system, written with a space or with '='.
    const struct {
        QStringList env;
        QStringList lang;
        QString line;
        // The C locale and the order of the POSIX variables are Unix's: Windows
        // has a language of the user's (Wine makes it from LANG).
        bool unixOnly = false;
    } cases[] = {
        {{"LANG=en_US.UTF-8"}, {}, english},
        {{"LANG=de_DE.UTF-8"}, {}, english},
        {{"LANG=ru_RU.UTF-8"}, {}, russian},
        {{"LANG=uk_UA.UTF-8"}, {}, russian},
        {{"LANG=C"}, {}, russian, true},
        {{}, {}, russian, true},
        {{"LANG=ru_RU.UTF-8", "LC_ALL=en_GB.UTF-8"}, {}, english, true},
        {{"LANG=en_US.UTF-8", "LC_MESSAGES=be_BY.UTF-8"}, {}, russian, true},
        {{"LANG=en_US.UTF-8"}, {"--lang", "ru"}, russian},
        {{"LANG=ru_RU.UTF-8"}, {"--lang", "en"}, english},
        {{"LANG=C"}, {"--lang=en"}, english},
    };
    for (const auto& c : cases) {
#ifdef Q_OS_WIN
        if (c.unixOnly)
            continue;
#endif
        const CliResult r = RunIn(c.env, c.lang + QStringList{"show", file_});
        EXPECT_EQ(r.code, 0);
        // B4 must be the first line shown, so the fixture may not configure a pin that is listed
        // before it.
        EXPECT_TRUE(r.out.startsWith(c.line)) << (c.env + c.lang).join(' ').toStdString() << "\n"
                                              << r.out.toStdString();
    }
}

// Each language does a full round trip, show --json to a file and import into a new one, and the
// results are compared with each other and with the original.
TEST_F(CliLanguage, ScriptsReadTheSameInBothLanguages) {
    const QStringList langs[] = {{"--lang", "ru"}, {"--lang", "en"}};
    QString json[2];
    QByteArray imported[2];
    for (int i = 0; i < 2; ++i) {
        const CliResult shown = RunCli(langs[i] + QStringList{"show", file_, "--json"});
        ASSERT_EQ(shown.code, 0);
        json[i] = shown.out;
        const QString source = Path(QStringLiteral("car%1.json").arg(i));
        WriteFile(source, shown.out.toUtf8());
        const QString copy = Path(QStringLiteral("copy%1.tvr").arg(i));
        EXPECT_EQ(RunCli(langs[i] + QStringList{"import", source, copy}).code, 0);
        imported[i] = ReadFile(copy);
    }
    EXPECT_EQ(json[0], json[1]);
    // json[1] is the run in English, and it must still carry the Russian text. Either spacing
    // after the colon is accepted.
    EXPECT_TRUE(json[1].contains(QStringLiteral("\"text\":\"Invert Активность IBUS\"")) ||
                json[1].contains(QStringLiteral("\"text\": \"Invert Активность IBUS\"")))
        << json[1].toStdString();
    EXPECT_EQ(imported[0], imported[1]);
    // Import has to rebuild the original byte for byte, so the JSON may lose nothing of the
    // configuration.
    EXPECT_EQ(imported[0], ReadFile(file_));

    // Exit statuses: success, a failure, a wrong command line.
    WriteFile(Path("bad.tvr"), QByteArray(155, '\0'));
    // Only the equality of the two statuses is checked here, not their values.
    const QStringList runs[] = {{"show", file_},
                                {"show", Path("bad.tvr")},
                                {"show", Path("missing.tvr")},
                                {"diff", file_, Path("bad.tvr")},
                                {"set", file_, "B4", "out", "nonsense"},
                                {"frobnicate"}};
    for (const QStringList& run : runs)
        EXPECT_EQ(RunCli(langs[0] + run).code, RunCli(langs[1] + run).code)
            << run.join(' ').toStdString();
}

TEST_F(CliLanguage, SetTakesOutputFunctionsByEitherName) {
    // Names are given under their own language and under the other one; "ibuspacket" is a further
    // spelling of function 6.
    const struct {
        const char* lang;
        const char* name;
        int function;
    } cases[] = {
        {"ru", "IBUS packet received", 6},
        {"en", "Принят пакет IBUS", 6},
        {"en", "IBUS packet received", 6},
        {"ru", "Принят пакет IBUS", 6},
        {"ru", "Blinking", 7},
        {"en", "Мигание", 7},
        {"en", "always 1", 1},
        {"ru", "Всегда 1", 1},
        {"en", "ibuspacket", 6},
    };
    for (const auto& c : cases) {
        const CliResult r =
            RunCli({"--lang", c.lang, "set", file_, "C2", "out", QString::fromUtf8(c.name)});
        EXPECT_EQ(r.code, 0) << c.name << r.err.toStdString();
        const QByteArray bytes = ReadFile(file_);
        // The stored byte is read, not the tool's output. C2 is slot 2 * 8 + 2 = 18, a slot takes
        // 3 bytes and the function is its second, so the offset within slots is 3 * 18 + 1 = 55.
        EXPECT_EQ(uint8_t(bytes[offsetof(ConfigImage, slots) + 3 * 18 + 1]), c.function) << c.name;
    }
}

TEST_F(CliLanguage, MessagesInEnglish) {
    WriteFile(Path("bad.tvr"), QByteArray(155, '\0'));
    const CliResult refused = RunCli({"--lang", "en", "show", Path("bad.tvr")});
    EXPECT_EQ(refused.code, 1);
    // The whole of stderr is compared, so any extra line fails the test.
    EXPECT_EQ(refused.err,
              "tavrel: " + Path("bad.tvr") + ": The file does not have the expected format\n");

    const CliResult folder = RunCli({"--lang", "en", "show", dir_.path()});
    EXPECT_EQ(folder.code, 1);
    // Only the start and the end of the message are fixed; what stands between them is left open.
    EXPECT_TRUE(
        folder.err.startsWith("tavrel: " + dir_.path() + ": Error loading the configuration: "))
        << folder.err.toStdString();
    EXPECT_TRUE(folder.err.endsWith("This is not a regular file but a folder\n"))
        << folder.err.toStdString();

    const CliResult port = RunCli({"--lang", "en", "identify", dir_.path()});
    EXPECT_EQ(port.code, 1);
    // Windows names the port as the system opens it (\\.\ in front).
    EXPECT_TRUE(port.err.startsWith("tavrel: " + dir_.path() + ": Not connected: "))
        << port.err.toStdString();
    EXPECT_TRUE(port.err.endsWith(dir_.path() + " is not a serial port (it is a folder)\n"))
        << port.err.toStdString();

    const CliResult shown = RunCli({"--lang", "en", "show", file_});
    EXPECT_TRUE(shown.out.contains("B5\tout\tAlways 0\n")) << shown.out.toStdString();
    // The fixture's pins are all in this output, so an untranslated function name on any of them
    // would show up here.
    EXPECT_FALSE(HasCyrillic(shown.out)) << shown.out.toStdString();

    // Every help in English quotes the window's English captions.
    for (const char* command : {"", "identify", "monitor", "send", "show", "set"}) {
        const CliResult help = RunCli({"--lang", "en", "help", QString::fromLatin1(command)});
        EXPECT_EQ(help.code, 0);
        EXPECT_FALSE(HasCyrillic(help.out)) << command << help.out.toStdString();
    }
    // The Russian help is checked as well, to show that the quoted caption changes with the
    // language.
    EXPECT_TRUE(RunCli({"--lang", "en", "help", "identify"}).out.contains("\"Connect\""));
    EXPECT_TRUE(RunCli({"--lang", "ru", "help", "identify"}).out.contains("«Подключиться»"));

    const CliResult wrong = RunCli({"--lang", "de", "show", file_});
    // A wrong command line gives 2, where the failures above give 1. This run has the language of
    // the machine, so its text is not compared; the run below fixes LANG for that.
    EXPECT_EQ(wrong.code, 2);
    // No language was chosen: the system's tells it.
    EXPECT_TRUE(RunIn({"LANG=en_US.UTF-8"}, {"--lang", "de", "show", file_})
                    .err.startsWith("tavrel: --lang takes ru or en\n"))
        << wrong.err.toStdString();
}

} // namespace
