#pragma once
// Runs programs as a user would: the tool, the simulated device, the
// configurator, a shell.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

struct ProgramResult {
    int code = -1; // the exit status; -1 when the program crashed or was killed
    QString out;
    QString err;
};

// Runs program with args and waits for its end. prepare may set the
// environment, the folder, the standard streams or even the program first.
// Standard input is closed unless prepare redirects it. A run that does not
// end by itself within timeoutMs is killed and gives the code -1.
ProgramResult RunProgram(const QString& program, const QStringList& args,
                         const std::function<void(QProcess&)>& prepare = {}, int timeoutMs = 30000);

// The next line process writes to its standard output, without its line
// break; empty when none comes within timeoutMs or the process ends first.
QString NextLine(QProcess& process, int timeoutMs = 5000);

} // namespace testsupport
