#pragma once
// The tool's commands: each one's name, its help text and the function that
// runs it, in one table.

#include "CliCommon.h"

#include <QString>

struct Command {
    const char* name;
    // Its arguments, as the command line is checked against them: "PORT
    // FILE", optional ones in brackets ("[COMMAND]"), the last one taking
    // any number from one on when it ends in "..." ("FILE ROW VALUE...").
    const char* arguments;
    // Its options: "--verify", "--count= --json" ("=": it takes a value).
    // --help, -h and --lang are every command's.
    const char* options;
    const char* usage; // its help, as `tavrel help NAME` prints it
    int (*run)(Words args);
};

// The command of that name; nullptr when there is none.
const Command* FindCommand(const QString& name);
// Refuses a command name that is none, suggesting the nearest; kUsage.
int UnknownCommand(const QString& name);
// Every command's name, in the order of the tool's help.
QStringList CommandNames();

// Help text of the tool (empty command) or of one command; empty when the
// command is unknown.
QString UsageText(const QString& command = QString());
