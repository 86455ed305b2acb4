// tavrel: the configurator on the command line, for scripts and for devices
// reached without a screen.

#include "CliCommon.h"
#include "FilePlatform.h"
#include "Usage.h"

#include <QCoreApplication>

namespace {

int Run(int argc, char** argv) {
    Words args;
    fileplatform::CommandLineArguments(argc, argv, args.text, args.names);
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
