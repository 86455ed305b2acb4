// The completion of tavrel and tavrel-devsim in bash, zsh and fish: what each
// shell offers after the words typed so far, the same in all three. A shell
// that is not installed is skipped (CI installs all three).

#include "TestProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs each shell's completion script in a child process and compares what it offers with one
// expected list, so the shells are held to the same answers. For every test the fixture makes a
// folder of sample files and reads the machine's ports from the program itself. Complete turns a
// list of words into a shell command line, sets the environment through which the script constants
// find the completion files, and reduces the output to a sorted list. The tests loop over the
// shells that Have finds and compare that list with their tables.
enum class Shell { Bash, BashCompletion, Zsh, Fish };

const char* ShellName(Shell shell) {
    switch (shell) {
    case Shell::Bash:
        return "bash";
    case Shell::BashCompletion:
        return "bash with bash-completion";
    case Shell::Zsh:
        return "zsh";
    case Shell::Fish:
        return "fish";
    }
    // The switch has no default, so a compiler can warn when a new shell lacks a name. This return
    // serves only a value outside the enumeration.
    return "";
}

// bash takes the words as bash parts them (COMP_WORDS, COMP_LINE); zsh's
// completion system is stood in for by compadd and _files that print what
// they would add (compadd matching the prefix unless told -U), the files
// matched as _files would; fish completes the line itself (complete -C).
const char* const kBash =
    "[ -n \"$BASH_COMPLETION\" ] && source \"$BASH_COMPLETION\"\n"
    "source \"$COMPLETION\"\n"
    "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}\n"
    "case $1 in tavrel-devsim) _tavrel_devsim ;; *) _tavrel ;; esac\n"
    "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
// In zsh arrays count from 1, so CURRENT=$# makes PREFIX the last word, the one being typed.
// Options such as -S and -P carry a value, hence the second shift, without which the value would
// be printed as an offer. The N in the globs lets a pattern with no match vanish instead of ending
// the script with an error. The return 0 is needed because the loop's last word may fail the
// prefix test and leave a failure status.
const char* const kZsh =
    "setopt extendedglob\n"
    "compadd() {\n"
    "    local all= w\n"
    "    while [[ $1 == -* ]]; do\n"
    "        [[ $1 == -- ]] && { shift; break }\n"
    "        [[ $1 == -U ]] && all=1\n"
    "        [[ $1 == -[SPJXx] ]] && shift\n"
    "        shift\n"
    "    done\n"
    "    for w in \"$@\"; do [[ -n $all || $w == ${PREFIX}* ]] && print -r -- $w; done\n"
    "    return 0\n"
    "}\n"
    "_files() {\n"
    "    local pat='*'\n"
    "    [[ $1 == -g ]] && pat=$2\n"
    "    print -rl -- ${PREFIX}*(N/) ${~PREFIX}${~pat}(N.)\n"
    "}\n"
    "service=$1; words=(\"$@\"); CURRENT=$#; PREFIX=${words[CURRENT]}\n"
    "source \"$COMPLETION\"\n";
// COMPLETION holds two paths with a space between them, so neither path may itself contain a
// space. The line to complete arrives as one argument.
const char* const kFish =
    "for f in (string split ' ' -- $COMPLETION); source $f; end; complete -C \"$argv\"";

class Completion : public ::testing::Test {
  protected:
    // The names cover the cases the tables tell apart: the configuration extension in both letter
    // cases, a JSON file, a file that is neither, and a folder, which is offered wherever files
    // are. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"car.tvr", "notes.txt", "backup.TVR", "in.json"})
            QFile(dir_.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("saved")));
        // The expected ports come from the program, so the tables suit any machine, with no ports
        // at all too. The list is read once per test, so the ports must stay the same while it
        // runs.
        const testsupport::ProgramResult ports =
            testsupport::RunProgram(QStringLiteral(TAVREL_EXE), {QStringLiteral("ports")});
        ASSERT_EQ(ports.code, 0);
        ports_ = ports.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Whether the shell is there to be tried.
    static bool Have(Shell shell) {
        // This variant shares its program with plain bash, so it is the library's main script that
        // tells whether it can be tried.
        if (shell == Shell::BashCompletion)
            return QFileInfo::exists(QStringLiteral(BASH_COMPLETION_MAIN));
        const char* program = shell == Shell::Zsh ? "zsh" : shell == Shell::Fish ? "fish" : "bash";
        return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
    }

    // What the shell offers after words (the program first; the last word is
    // being typed), sorted, folders without their trailing slash.
    QStringList Complete(Shell shell, const QStringList& words) {
        QStringList args;
        QString program;
        switch (shell) {
        case Shell::Bash:
        case Shell::BashCompletion:
            program = QStringLiteral("bash");
            // The argument after the -c script becomes $0, so the words start at $1 as kBash
            // expects. The two options keep the user's startup files from changing the result; -f
            // and --no-config do so for the other shells.
            args = QStringList{"--norc", "--noprofile", "-c", kBash, "bash"} + words;
            break;
        case Shell::Zsh:
            program = QStringLiteral("zsh");
            args = QStringList{"-f", "-c", kZsh, "zsh"} + words;
            break;
        case Shell::Fish:
            program = QStringLiteral("fish");
            // An empty last word leaves a space at the end of the joined line: "tavrel" and ""
            // give "tavrel ", which asks for a new word and not for the rest of "tavrel".
            args = QStringList{"--no-config", "-c", kFish, words.join(QLatin1Char(' '))};
            break;
        }
        const testsupport::ProgramResult r =
            testsupport::RunProgram(program, args, [&](QProcess& p) {
                // File offers are relative names, so the shell has to stand in the folder with the
                // sample files.
                p.setWorkingDirectory(dir_.path());
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                // The programs under test come first.
                env.insert(QStringLiteral("PATH"),
                           QFileInfo(QStringLiteral(TAVREL_EXE)).path() + ':' +
                               QFileInfo(QStringLiteral(DEVSIM_EXE)).path() + ':' +
                               env.value(QStringLiteral("PATH")));
                const char* script = shell == Shell::Zsh    ? ZSH_COMPLETION
                                     : shell == Shell::Fish ? FISH_COMPLETION
                                                            : BASH_COMPLETION_SCRIPT;
                env.insert(QStringLiteral("COMPLETION"), QString::fromLatin1(script));
                // fish finds each program's completion in a file of its own.
                if (shell == Shell::Fish)
                    env.insert(QStringLiteral("COMPLETION"),
                               QStringLiteral(FISH_COMPLETION " " FISH_DEVSIM_COMPLETION));
                // Set for every shell, and empty for plain bash, so that a value inherited from
                // the user's environment cannot make kBash load the library there.
                env.insert(QStringLiteral("BASH_COMPLETION"),
                           shell == Shell::BashCompletion ? QStringLiteral(BASH_COMPLETION_MAIN)
                                                          : QString());
                // fish looks for the user's own settings and completions under these two folders.
                // The leading dot keeps them out of a plain * should a shell create them.
                env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(".config"));
                env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(".data"));
                p.setProcessEnvironment(env);
            });
        EXPECT_EQ(r.code, 0) << ShellName(shell) << ": " << r.err.toStdString();
        // bash replaces what follows the word's last colon (port:NAME): the
        // whole word is what stands before it and the offer.
        const QString current = words.last();
        // For "port:tt" the last colon is at 4, so left(5) gives "port:", and an offer of "ttyS0"
        // is compared as "port:ttyS0".
        const QString beforeColon =
            shell == Shell::Fish || shell == Shell::Zsh || !current.contains(QLatin1Char(':'))
                ? QString()
                : current.left(current.lastIndexOf(QLatin1Char(':')) + 1);
        QStringList offered;
        // With nothing to offer, the bash script still prints one empty line. It is skipped before
        // the prefix is added, or "port:" alone would count as an offer.
        for (QString line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            line.prepend(beforeColon);
            line = line.section(QLatin1Char('\t'), 0, 0); // fish's description
            if (line.endsWith(QLatin1Char('/')))
                line.chop(1);
            // The slash is gone by now, so "saved" and "saved/" count as one offer.
            if (!line.isEmpty() && !offered.contains(line))
                offered.append(line);
        }
        // The order in which a shell lists its offers is not part of the comparison.
        offered.sort();
        return offered;
    }

    QTemporaryDir dir_;
    QStringList ports_;
};

// Uses the same default, case-sensitive order as Complete, so both sides of a comparison line up.
// The list is taken by value and the caller's stays as it was.
QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

TEST_F(Completion, EveryShellOffersWhatEachPlaceTakes) {
    const QStringList commands = {"diff",    "find",  "help",      "identify", "import",
                                  "monitor", "ports", "read",      "report",   "send",
                                  "set",     "show",  "udev-rule", "write"};
    const QStringList rows = {"B4",   "B5",   "B6",       "B7",      "C2", "C4",   "C5",
                              "C6",   "C7",   "D0",       "D1",      "D4", "D5",   "D6",
                              "D7",   "+",    "-",        ">",       "<",  "plus", "minus",
                              "next", "prev", "ibus2cdc", "cdc2ibus"};
    const QStringList configurations = {"backup.TVR", "car.tvr", "saved"};
    const QStringList everything = {"backup.TVR", "car.tvr", "in.json", "notes.txt", "saved"};
    QStringList portsOrFiles = configurations;
    portsOrFiles.append(QStringLiteral("port:"));
    QStringList devicePorts;
    for (const QString& p : ports_)
        devicePorts.append(QStringLiteral("port:") + p);
    // The last word of each case is the one being typed; when it is empty, everything that fits
    // the place is expected. The "p" merely fills the port's place and need not name a real port.
    const struct {
        QStringList words;
        QStringList offered;
    } cases[] = {
        {{"tavrel", ""}, commands},
        {{"tavrel", "m"}, {"monitor"}},
        {{"tavrel", "s"}, {"send", "set", "show"}},
        {{"tavrel", "--lang", "ru", "mon"}, {"monitor"}},
        {{"tavrel", "--lang", ""}, {"en", "ru"}},
        {{"tavrel", "--"}, {"--help", "--lang", "--version"}},
        {{"tavrel", "help", "se"}, {"send", "set"}},
        {{"tavrel", "identify", ""}, ports_},
        {{"tavrel", "find", ""}, ports_},
        {{"tavrel", "udev-rule", ""}, ports_},
        {{"tavrel", "find", ports_.value(0), ""}, ports_},
        {{"tavrel", "read", "p", ""}, configurations},
        {{"tavrel", "show", "c"}, {"car.tvr"}},
        {{"tavrel", "show", "--lang", "en", ""}, configurations},
        {{"tavrel", "write", "p", "car.tvr", "--"}, {"--help", "--lang", "--verify"}},
        {{"tavrel", "show", "car.tvr", "--"}, {"--help", "--json", "--lang"}},
        {{"tavrel", "set", "car.tvr", ""}, rows},
        {{"tavrel", "set", "car.tvr", "ibus"}, {"ibus2cdc"}},
        {{"tavrel", "set", "car.tvr", "IBUS2CDC", ""}, {"off", "on"}},
        {{"tavrel", "set", "car.tvr", "B4", ""}, {"consumer", "in", "key", "none", "out"}},
        {{"tavrel", "set", "car.tvr", "C2", "out", ""},
         {"always0", "always1", "blink", "capslock", "ibusactivity", "ibuspacket", "numlock",
          "scrolllock"}},
        {{"tavrel", "set", "car.tvr", "C2", "out", "capslock", ""}, {"invert"}},
        {{"tavrel", "set", "car.tvr", "B4", "key", "a", "ls"}, {"lshift"}},
        {{"tavrel", "set", "car.tvr", "B4", "key", "a", "lshift", "r"},
         {"ralt", "rctrl", "rgui", "rshift"}},
        {{"tavrel", "set", "car.tvr", "+", "consumer", ""}, {}},
        {{"tavrel", "ports", ""}, {}},
        {{"tavrel", "diff", ""}, portsOrFiles},
        {{"tavrel", "diff", "car.tvr", "port:"}, devicePorts},
        {{"tavrel", "import", ""}, {"in.json", "saved"}},
        {{"tavrel", "import", "in.json", ""}, configurations},
        {{"tavrel", "monitor", ""}, ports_},
        {{"tavrel", "monitor", "--count", "5", ""}, ports_},
        {{"tavrel", "monitor", "p", "--only", "M"}, {"MFL", "MID", "MM0", "MM1", "MM2"}},
        {{"tavrel", "monitor", "p", "--only", "ra"}, {"RAD"}},
        {{"tavrel", "monitor", "p", "--count", ""}, {}},
        {{"tavrel", "monitor", "p", "--save", ""}, everything},
        {{"tavrel", "monitor", "--from", "n"}, {"notes.txt"}},
        {{"tavrel", "monitor", "--from", "notes.txt", ""}, {}},
        {{"tavrel", "send", "p", "T"}, {"TEL", "TV"}},
        {{"tavrel", "send", "p", "MFL", "r"}, {"RAD", "RLS"}},
        {{"tavrel", "send", "p", "MFL", "RAD", ""}, {}},
        {{"tavrel", "send", "p", "--raw", ""}, {}},
        {{"tavrel", "show", "--", ""}, configurations},
        {{"tavrel-devsim", "--link", ""}, everything},
        {{"tavrel-devsim", "--lang", ""}, {"en", "ru"}},
        {{"tavrel-devsim", "--bus-r"}, {"--bus-replay"}},
        {{"tavrel-devsim", "--program"}, {"--program-version"}},
    };
    // A missing shell is passed over quietly; the test reports itself as skipped only when none
    // could be tried.
    bool tried = false;
    for (Shell shell : {Shell::Bash, Shell::BashCompletion, Shell::Zsh, Shell::Fish}) {
        if (!Have(shell))
            continue;
        tried = true;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ShellName(shell)) + ": " +
                         c.words.join(QLatin1Char(' ')).toStdString());
            // Joined into one string, a mismatch prints both lists whole.
            EXPECT_EQ(Complete(shell, c.words).join(' ').toStdString(),
                      Sorted(c.offered).join(' ').toStdString());
        }
    }
    if (!tried)
        GTEST_SKIP() << "no shell to try";
}

// Every option a command declares is offered, in every shell.
TEST_F(Completion, EveryOptionOfTheBusCommands) {
    for (Shell shell : {Shell::Bash, Shell::Zsh, Shell::Fish}) {
        if (!Have(shell))
            continue;
        SCOPED_TRACE(ShellName(shell));
        const QStringList monitor = Complete(shell, {"tavrel", "monitor", "p", "--"});
        // Only presence is checked for monitor, so an option added there does not fail the test
        // until it is listed. The send and ports lists below must match exactly.
        for (const char* option :
             {"--by-message", "--count", "--from", "--help", "--json", "--lang", "--only", "--save",
              "--seconds", "--send", "--summary"})
            EXPECT_TRUE(monitor.contains(QLatin1String(option))) << option;
        EXPECT_EQ(Complete(shell, {"tavrel", "send", "p", "--"}),
                  Sorted({"--help", "--interval", "--lang", "--raw", "--repeat"}));
        EXPECT_EQ(Complete(shell, {"tavrel", "ports", "--"}),
                  Sorted({"--help", "--lang", "--long"}));
    }
}

} // namespace
