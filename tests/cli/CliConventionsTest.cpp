// The tool behaves as the shell's own tools do: --version, one-line usage
// errors that point to the help and suggest the nearest word, options that
// are never taken for files, diff's three outcomes, a reader that goes away,
// and names shown first and escaped.

#include "CliRun.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {

class CliConventions : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        WriteFile(file, ImageData(StartImage()));
    }
    // Runs the tool in English inside the test's folder.
    CliResult Run(const QStringList& args) {
        return RunCli(QStringList{"--lang", "en"} + args,
                      [this](QProcess& p) { p.setWorkingDirectory(dir.path()); });
    }
    QStringList Entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QString file = dir.filePath("car.tvr");
};

TEST_F(CliConventions, VersionAndHelpOfHelp) {
    for (const char* word : {"--version", "-V"}) {
        const CliResult r = RunCli({word});
        EXPECT_EQ(r.code, 0) << word;
        EXPECT_EQ(r.out, QStringLiteral("tavrel " TAVREL_VERSION "\n")) << word;
    }
    const CliResult help = Run({"help", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: tavrel help [COMMAND]\n")) << help.out.toStdString();
}

// Each mistake is told on one line, with where to read more on a second,
// status 2; a mistyped word gets the nearest one offered.
TEST_F(CliConventions, UsageErrorsAreOneLineWithTheNearestWord) {
    const struct {
        QStringList args;
        QString line;
        QString help;
    } cases[] = {
        {{"identfy", "x"}, "unknown command 'identfy'; did you mean 'identify'?", "tavrel help"},
        {{"shwo"}, "unknown command 'shwo'; did you mean 'show'?", "tavrel help"},
        {{"frobnicate"}, "unknown command 'frobnicate'", "tavrel help"},
        {{"help", "monitr"}, "unknown command 'monitr'; did you mean 'monitor'?", "tavrel help"},
        {{}, "no command given", "tavrel help"},
        {{"--verison"}, "unknown option --verison; did you mean '--version'?", "tavrel help"},
        {{"identify", "a", "b"}, "too many arguments: b", "tavrel help identify"},
        {{"diff", "a", "b", "c", "d"}, "too many arguments: c d", "tavrel help diff"},
        {{"identify"}, "missing PORT", "tavrel help identify"},
        {{"read", "p"}, "missing FILE", "tavrel help read"},
        {{"show", "car.tvr", "--jsno"},
         "unknown option --jsno; did you mean '--json'?",
         "tavrel help show"},
        {{"show", "car.tvr", "--json=yes"}, "--json takes no value", "tavrel help show"},
        {{"monitor", "p", "--count"}, "--count needs a value", "tavrel help monitor"},
        {{"write", "p", "car.tvr", "-x"}, "unknown option -x", "tavrel help write"},
        {{"ports", "extra"}, "too many arguments: extra", "tavrel help ports"},
        // Not a number at all, though the parser of numbers reads it as one.
        {{"report", "p", "--seconds", "nan"},
         "--seconds: give a number of seconds from 0 to 3600",
         "tavrel help report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "tavrel: " + c.line + "\nTry '" + c.help + "'.\n");
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Values may be joined to their option.
    const CliResult joined = Run({"monitor", "--from=car.tvr", "--count=1", "--json"});
    EXPECT_EQ(joined.code, 0) << joined.err.toStdString();
}

// An option in a file's place is refused before anything is read or written;
// "--" ends the options, and ./--json names a file so called.
TEST_F(CliConventions, OptionsAreNeverTakenForFiles) {
    const QStringList before = Entries();
    for (const QStringList& args : {QStringList{"read", "/nonexistent/port", "--json"},
                                    {"import", "car.json", "--jsn"},
                                    {"set", "car.tvr", "B4", "none", "--force"},
                                    {"show", "--json", "--verify"}}) {
        const CliResult r = Run(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("tavrel: unknown option --")) << r.err.toStdString();
        EXPECT_EQ(Entries(), before) << args.join(' ').toStdString();
    }
    EXPECT_EQ(ReadFile(file), ImageData(StartImage()));

    WriteFile(dir.filePath("--json"), ImageData(StartImage()));
    for (const QStringList& args : {QStringList{"show", "--", "--json"}, {"show", "./--json"}}) {
        const CliResult r = Run(args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("B4\tin\t")) << r.out.toStdString();
    }
    const CliResult set = Run({"set", "--", "--json", "B4", "none"});
    EXPECT_EQ(set.code, 0) << set.err.toStdString();
    // After "--" --lang is a file's name too.
    EXPECT_EQ(Run({"show", "--", "--lang"}).err.left(16), "tavrel: --lang: ");
}

TEST_F(CliConventions, DiffTellsSameDifferentAndTrouble) {
    ConfigImage other = StartImage();
    other.flags = 0x01;
    WriteFile(dir.filePath("other.tvr"), ImageData(other));
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{"diff", "car.tvr", "car.tvr"}, 0},
        {{"diff", "car.tvr", "other.tvr"}, 1},
        {{"diff", "car.tvr", "missing.tvr"}, 2},
        {{"diff", "missing.tvr", "car.tvr"}, 2},
        {{"diff", "car.tvr"}, 2},
        {{"diff", "car.tvr", "other.tvr", "--brief"}, 2},
        {{"diff", "car.tvr", "port:/nonexistent/port"}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.args).code, c.code) << c.args.join(' ').toStdString();
}

// Every error about a file or port begins with its name, and a name's control
// characters are shown escaped: one message is one line, and no name reaches
// the terminal's controls.
TEST_F(CliConventions, NamesComeFirstAndEscaped) {
    const struct {
        QStringList args;
        QString start;
    } cases[] = {
        {{"show", "missing.tvr"}, "tavrel: missing.tvr: "},
        {{"show", "no\nsuch"}, "tavrel: no\\nsuch: "},
        {{"show", "a\x1b[31mred"}, "tavrel: a\\033[31mred: "},
        {{"show", "tab\there"}, "tavrel: tab\\there: "},
        {{"identify", "/nonexistent/tty\x1b]0;x\x07"}, "tavrel: /nonexistent/tty\\033]0;x\\a: "},
        {{"diff", "car.tvr", "port:/nonexistent/port"}, "tavrel: /nonexistent/port: "},
        {{"monitor", "--from", "missing.cap"}, "tavrel: missing.cap: "},
        {{"show", "\x1b[2J", "--jsno"}, "tavrel: unknown option --jsno"},
        {{"import", "missing.json", "x.tvr"}, "tavrel: missing.json: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = Run(c.args);
        EXPECT_NE(r.code, 0);
        EXPECT_TRUE(r.err.startsWith(c.start)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QChar(0x1b))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains('\t')) << r.err.toStdString();
    }
    // A row's name from JSON is shown the same way.
    WriteFile(dir.filePath("rows.json"), "{\"rows\": [{\"row\": \"\\u001b[31mB4\\n\"}]}");
    const CliResult imported = Run({"import", "rows.json", "x.tvr"});
    EXPECT_EQ(imported.code, 2);
    EXPECT_EQ(imported.err.count('\n'), 1) << imported.err.toStdString();
    EXPECT_TRUE(imported.err.contains("\\033[31mB4\\n")) << imported.err.toStdString();
    // What is saved is named the same way on standard output.
    const CliResult saved = Run({"import", "-", "new\x1b.tvr"});
    EXPECT_FALSE(saved.out.contains(QChar(0x1b)));
}

#ifdef Q_OS_UNIX
// A command whose reader has gone ends as the system ends every writer to a
// closed pipe, without a word: killed by SIGPIPE, as a shell expects.
TEST_F(CliConventions, AClosedReaderEndsACommandQuietly) {
    QProcess p;
    p.setProgram(QStringLiteral(TAVREL_EXE));
    p.setArguments({"--lang", "en", "show", file, "--json"});
    p.setChildProcessModifier([] {
        int ends[2];
        if (::pipe(ends) == 0) {
            ::close(ends[0]);
            ::dup2(ends[1], 1);
        }
        // Left ignored by the parent, as some shells and services do.
        std::signal(SIGPIPE, SIG_IGN);
    });
    p.start();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(p.exitCode(), SIGPIPE);
    EXPECT_TRUE(p.readAllStandardError().isEmpty());
}
#endif

} // namespace
