#pragma once

#include <QString>

// A system or library error text without its trailing run of blanks, control
// characters and full stops, as every message of the program shows it.
QString TrimSystemText(const QString& text);
