#pragma once
// What the shells' completion offers (`tavrel __complete WORD...`, called by
// the bash, zsh and fish completion scripts in packaging/linux): made from
// the tool's own command table and names, so that it never lags behind them.

#include <QStringList>

// words are the words after the program's name, the last the one being typed
// (empty when a new one begins). Gives what fits there, one a line, ready to
// take: commands, options, port names, row and switch names, values, module
// names; ":files" (any file) or ":files EXT..." (files with one of these
// extensions, and folders) where the shell is to complete a file name.
QStringList Completions(const QStringList& words);
