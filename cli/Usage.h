#pragma once

#include <QString>

// Help text of the tool (empty command) or of one command; empty when the
// command is unknown.
QString UsageText(const QString& command = QString());
