// The configurator's command line, run as a program: the texts that need no
// display, the refusals, and a start with the options to idle.

#include "TestProcess.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ProgramResult;

// Runs the configurator as a separate process and judges it by its exit code and its output. Help
// and version are asked for in an environment where no window system can be reached, while the
// refusals and the idle start use Qt's offscreen platform, which lets the application come up
// without a display.
const QString kConfigurator = QStringLiteral(CONFIGURATOR_EXE);

// No display of any kind: a program that reached the windowing system fails.
QProcessEnvironment Headless() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // xcb needs an X server, and DISPLAY is gone, so a GUI application created here fails instead
    // of falling back to another platform.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QProcessEnvironment Offscreen() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Runs the configurator with args in env.
ProgramResult RunConfigurator(const QStringList& args, const QProcessEnvironment& env) {
    return testsupport::RunProgram(kConfigurator, args,
                                   [&env](QProcess& p) { p.setProcessEnvironment(env); });
}

TEST(StartLine, HelpAndVersionWorkWithoutADisplay) {
    for (const char* help : {"--help", "-h"}) {
        const ProgramResult r =
            RunConfigurator({"--lang", "en", QString::fromLatin1(help)}, Headless());
        EXPECT_EQ(r.code, 0) << help << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: ")));
        EXPECT_TRUE(r.out.contains(QStringLiteral("tavrel-configurator [options] [FILE]\n")))
            << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("--port <NAME>")));
        EXPECT_TRUE(r.out.contains(QStringLiteral("--version")));
    }
    // The help in one language, Qt's headings with the program's texts.
    const ProgramResult russian = RunConfigurator({"--lang", "ru", "--help"}, Headless());
    EXPECT_TRUE(russian.out.startsWith(QStringLiteral("Использование: ")))
        << russian.out.toStdString();
    EXPECT_TRUE(russian.out.contains(QStringLiteral("«Загрузить из файла»")));
    const ProgramResult v = RunConfigurator({QStringLiteral("--version")}, Headless());
    EXPECT_EQ(v.code, 0) << v.err.toStdString();
    EXPECT_EQ(v.out.trimmed(), QStringLiteral("tavrel-configurator " TAVREL_VERSION));
}

// Where no display can be opened (none at all, or one that is gone), the
// window says so in one line that tells what to use, and ends with 1 instead
// of aborting with the toolkit's advice to reinstall.
TEST(StartLine, WithoutADisplayItSaysWhatToUseAndEnds) {
    QProcessEnvironment stale = Headless();
    stale.insert(QStringLiteral("DISPLAY"), QStringLiteral(":7301"));
    const struct {
        const char* what;
        QProcessEnvironment env;
        QStringList args;
        const char* says;
    } cases[] = {
        {"no display", Headless(), {}, "не удаётся открыть дисплей"},
        {"a display that is gone", stale, {}, "не удаётся открыть дисплей"},
        {"in English", stale, {"--lang", "en"}, "no display could be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult r = RunConfigurator(c.args, c.env);
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("tavrel-configurator: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("tavrel --help")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << "one line: " << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
}

TEST(StartLine, AWrongCommandLineIsRefusedWithTheReason) {
    struct {
        QStringList args;
        const char* reason;
    } const cases[] = {
        {{QStringLiteral("--bogus")}, "Unknown option 'bogus'"},
        {{QStringLiteral("--port")}, "Missing value after '--port'"},
        {{QStringLiteral("a.tvr"), QStringLiteral("b.tvr")}, "only one FILE"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = RunConfigurator(QStringList{"--lang", "en"} + c.args, Offscreen());
        EXPECT_EQ(r.code, 1) << c.reason;
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.reason))) << r.err.toStdString();
    }
}

TEST(StartLine, StartsToIdleWithPortsGiven) {
    QProcessEnvironment env = Offscreen();
    env.insert(QStringLiteral("TAVREL_BENCH_IDLE"), QStringLiteral("1"));
    const ProgramResult r =
        RunConfigurator({QStringLiteral("--port"), QStringLiteral("/tmp/ttySIM0"),
                         QStringLiteral("--port"), QStringLiteral("/tmp/ttySIM1")},
                        env);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("idle "))) << r.out.toStdString();
}

} // namespace
