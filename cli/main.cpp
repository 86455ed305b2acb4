// tavrel: the configurator on the command line, for scripts and for devices
// reached without a screen.
//
//   tavrel [--lang ru|en] COMMAND [OPTIONS] [ARGUMENTS]
//   tavrel --help | --version

#include "CliCommon.h"
#include "CommandLine.h"
#include "Completion.h"
#include "FilePlatform.h"
#include "Language.h"
#include "Usage.h"

#include <QCoreApplication>
#include <QLocale>

#include <csignal>

namespace {

int Run(int argc, char** argv) {
    Words words;
    fileplatform::CommandLineArguments(argc, argv, words.text, words.names);
    // The shells' completion asks for what fits where (Completion.h).
    if (words.text.value(0) == QLatin1String("__complete")) {
        for (const QString& offer : Completions(words.text.mid(1)))
            Out(offer + '\n');
        return kOk;
    }
    // The language first, wherever --lang stands, so that every text speaks it.
    const LanguageChoice language = ChooseLanguage(
        QStringList(QStringLiteral("tavrel")) + words.text, QLocale::system().uiLanguages());
    InstallLanguage(language.language);
    // Qt's own texts too (a JSON parser's or a file's failure).
    SpeakQtTexts(language.language);
    if (!language.error.isEmpty())
        return UsageError(QString(), Cli::tr("--lang принимает ru или en"));
    // The program's own options come before the command.
    qsizetype at = 0;
    for (; at < words.size(); ++at) {
        const QString& word = words.text[at];
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            Out(UsageText());
            return kOk;
        }
        if (word == QLatin1String("--version") || word == QLatin1String("-V")) {
            Out(QStringLiteral("tavrel " TAVREL_VERSION "\n"));
            return kOk;
        }
        if (word == QLatin1String("--lang")) {
            ++at;
            continue;
        }
        if (word.startsWith(QLatin1String("--lang=")))
            continue;
        if (word == QLatin1String("--")) {
            ++at;
            break;
        }
        if (word.startsWith(QLatin1Char('-')) && word != QLatin1String("-")) {
            const QString near =
                Nearest(word, {QStringLiteral("--help"), QStringLiteral("--version"),
                               QStringLiteral("--lang")});
            return UsageError(
                QString(),
                near.isEmpty()
                    ? Cli::tr("неизвестный параметр %1").arg(word)
                    : Cli::tr("неизвестный параметр %1; может быть, «%2»?").arg(word, near));
        }
        break;
    }
    if (at >= words.size())
        return UsageError(QString(), Cli::tr("не указана команда"));
    const QString name = words.text[at];
    const Command* command = FindCommand(name);
    if (!command)
        return UnknownCommand(name);
    Words rest;
    rest.text = words.text.mid(at + 1);
    rest.names = words.names.mid(at + 1);
    Words args;
    bool help = false;
    QString error;
    if (!ReadCommandLine(*command, rest, args, help, error))
        return UsageError(name, error);
    if (help) {
        Out(UsageText(name));
        return kOk;
    }
    return command->run(args);
}

} // namespace

int main(int argc, char** argv) {
    fileplatform::EnsureStandardDescriptors();
    fileplatform::RemoveUnfinishedFilesOnInterrupt();
#ifdef SIGPIPE
    // A reader that goes away ends the program as it ends every writer to a
    // closed pipe, also where the parent left the signal ignored; the
    // monitor, which keeps its capture then, takes the failed write instead.
    std::signal(SIGPIPE, SIG_DFL);
#endif
    QCoreApplication app(argc, argv);
    return Finish(Run(argc, argv));
}
