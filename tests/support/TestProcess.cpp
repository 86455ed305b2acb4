/*
 * Runs child programs and collects what they print, or reads single lines from a running one, by
 * blocking waits that need no event loop.
 */
#include "TestProcess.h"

#include <QDeadlineTimer>

namespace testsupport {

ProgramResult RunProgram(const QString& program, const QStringList& args,
                         const std::function<void(QProcess&)>& prepare, int timeoutMs) {
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    if (prepare)
        prepare(p);
    p.start();
    ProgramResult r;
    // A program that did not start keeps the code -1 and gives QProcess's reason as err.
    if (!p.waitForStarted(timeoutMs)) {
        r.err = p.errorString();
        return r;
    }
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Lets the kill take effect first, so that exitStatus() reports a crash and the code
        // becomes -1.
        p.waitForFinished();
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString NextLine(QProcess& process, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine() && !deadline.hasExpired()) {
        // A silent 100 ms slice just goes round again; a process that has ended stops the wait
        // early.
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            break;
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

} // namespace testsupport
