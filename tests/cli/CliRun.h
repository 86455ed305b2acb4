#pragma once
// Runs the command-line tool as a user would, and small file fixtures.

#include "ConfigImage.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

struct CliResult {
    int code = -1;
    QString out;
    QString err;
};

// Runs tavrel with args; prepare may redirect or close its standard
// streams first. A run that does not end by itself is killed and fails.
inline CliResult RunCli(const QStringList& args,
                        const std::function<void(QProcess&)>& prepare = {}) {
    QProcess p;
    p.setProgram(QStringLiteral(TAVREL_EXE));
    p.setArguments(args);
    if (prepare)
        prepare(p);
    p.start();
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
    }
    CliResult r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline QByteArray ImageData(const ConfigImage& img) {
    return QByteArray(reinterpret_cast<const char*>(ImageBytes(img)), kImageSize);
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
