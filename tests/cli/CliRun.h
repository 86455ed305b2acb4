#pragma once
// Runs the command-line tool as a user would, and small file fixtures.

#include "ConfigImage.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

struct CliResult {
    int code = -1;
    QString out;
    QString err;
};

inline CliResult RunCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TAVREL_EXE), args);
    p.waitForFinished(20000);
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
