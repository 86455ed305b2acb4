// tavrel: the configurator on the command line, for scripts and for devices
// reached without a screen.

#include "CliCommon.h"
#include "FilePlatform.h"
#include "Language.h"
#include "Usage.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Takes --lang and its value out of the command line, wherever they stand,
// and speaks the language chosen. False when --lang names no language.
bool TakeLanguage(Words& args) {
    const LanguageChoice choice = ChooseLanguage(QStringList(QStringLiteral("tavrel")) + args.text,
                                                 QLocale::system().uiLanguages());
    InstallLanguage(choice.language);
    for (qsizetype i = args.size() - 1; i >= 0; --i) {
        if (args.text[i].startsWith(QLatin1String("--lang="))) {
            args.text.removeAt(i);
            args.names.removeAt(i);
        }
    }
    QList<QByteArray> values;
    return args.TakeValues(QStringLiteral("--lang"), values) && choice.error.isEmpty();
}

int Run(int argc, char** argv) {
    Words args;
    fileplatform::CommandLineArguments(argc, argv, args.text, args.names);
    if (!TakeLanguage(args))
        return UsageError(QString(), QStringLiteral("--lang takes ru or en"));
    if (args.text.isEmpty())
        return UsageError(QString(), "no command given");
    const QString name = args.text.takeFirst();
    args.names.removeFirst();
    if (name == "--help" || name == "-h" || name == "help") {
        const QString text = UsageText(args.text.value(0));
        if (text.isEmpty())
            return UsageError(QString(), "unknown command \"" + args.text.value(0) + "\"");
        Out(text);
        return kOk;
    }
    const Command* command = FindCommand(name);
    if (!command)
        return UsageError(QString(), "unknown command \"" + name + "\"");
    if (args.text.contains("--help") || args.text.contains("-h")) {
        Out(UsageText(name));
        return kOk;
    }
    return command->run(args);
}

} // namespace

int main(int argc, char** argv) {
    fileplatform::EnsureStandardDescriptors();
    QCoreApplication app(argc, argv);
    return Finish(Run(argc, argv));
}
