/*
 * Starts a program, closes its input, waits up to 30 seconds for its end and returns the exit code
 * with both outputs read as UTF-8.
 */
#pragma once
// Runs a program as a user would, in an environment of the test's choosing.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct RunResult {
    int code = -1;
    QString out;
    QString err;
};

inline RunResult
RunProgram(const QString& program, const QStringList& args,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
           const QString& workDir = QString()) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, args);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    RunResult r;
    // After a crash the exit code means nothing, so -1 stands for it.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
