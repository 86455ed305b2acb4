#pragma once
// Reading the tool's command line: the command, its options (each as its
// table entry declares it) and its arguments, with every mistake told on one
// line before anything is read or written.

#include "CliCommon.h"

#include <QString>
#include <QStringList>

struct Command;

// The word among candidates nearest to typed (a mistyped letter or two, or
// the start of one word only); empty when none is near.
QString Nearest(const QString& typed, const QStringList& candidates);

// The options of a command's declaration ("--count= --json": "=" marks one
// that takes a value), each as "--count" with whether it takes a value.
struct OptionForm {
    QString name;
    bool valued = false;
};
QList<OptionForm> OptionForms(const char* declaration);

// Splits words (everything after the command's name) into args: options by
// the command's declaration (--name VALUE and --name=VALUE alike), the rest
// as arguments; "--" ends the options, and "-" alone is an argument. The
// program-wide --lang is passed over. help is set when --help or -h is among
// the options. False with a one-line reason for an unknown option, a value
// missing or given where none is taken, or arguments too few or too many.
bool ReadCommandLine(const Command& command, const Words& words, Words& args, bool& help,
                     QString& error);
