#pragma once
// The tool's commands: each one's name, its help text and the function that
// runs it, in one table.

#include "CliCommon.h"

#include <QString>

struct Command {
    const char* name;
    const char* usage; // its help, as `tavrel help NAME` prints it
    int (*run)(Words args);
};

// The command of that name; nullptr when there is none.
const Command* FindCommand(const QString& name);

// Help text of the tool (empty command) or of one command; empty when the
// command is unknown.
QString UsageText(const QString& command = QString());
