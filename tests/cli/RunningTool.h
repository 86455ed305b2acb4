#pragma once
// The tool running on its own while a test goes on, as a user runs it from a
// shell: its output read as it comes, and ended as a user ends it.

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <functional>
#include <sys/types.h>

// The non-empty lines of a text.
inline QStringList Lines(const QString& text) {
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class RunningTool {
  public:
    // prepare may redirect its standard streams first.
    explicit RunningTool(const QStringList& args,
                         const std::function<void(QProcess&)>& prepare = {}) {
        p_.setProgram(QStringLiteral(TAVREL_EXE));
        p_.setArguments(args);
        if (prepare)
            prepare(p_);
        p_.start();
    }
    ~RunningTool() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    QProcess& Process() { return p_; }

    // Waits until standard output holds at least n lines, or the tool ends.
    bool WaitForLines(int n) {
        QDeadlineTimer deadline(20000);
        for (;;) {
            out_ += p_.readAllStandardOutput();
            if (out_.count('\n') >= n)
                return true;
            if (deadline.hasExpired() || !p_.waitForReadyRead(int(deadline.remainingTime())))
                return out_.count('\n') >= n;
        }
    }
    // Waits until standard error holds text, or the tool ends.
    bool WaitForError(const QString& text) {
        QDeadlineTimer deadline(20000);
        p_.setReadChannel(QProcess::StandardError);
        for (;;) {
            err_ += p_.readAllStandardError();
            if (QString::fromUtf8(err_).contains(text))
                return true;
            if (deadline.hasExpired() || !p_.waitForReadyRead(int(deadline.remainingTime())))
                return QString::fromUtf8(err_).contains(text);
        }
    }
    // Ctrl+C.
    void Interrupt() { ::kill(pid_t(p_.processId()), SIGINT); }
    // Waits for the end; the exit status, -1 when the tool crashed or hung.
    int Finish() {
        if (!p_.waitForFinished(20000)) {
            p_.kill();
            p_.waitForFinished();
        }
        out_ += p_.readAllStandardOutput();
        err_ += p_.readAllStandardError();
        return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
    }
    QStringList OutLines() const { return Lines(QString::fromUtf8(out_)); }
    QString Out() const { return QString::fromUtf8(out_); }
    QString Err() const { return QString::fromUtf8(err_); }

  private:
    QProcess p_;
    QByteArray out_, err_;
};
