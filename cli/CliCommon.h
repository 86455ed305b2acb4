#pragma once
// What every command of the tool shares: the exit statuses, writing to the
// standard streams with every failure noted, and the command line's words.

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

// The tool's own texts: Cli::tr("...").
struct Cli {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

// Writes bytes to a standard stream; a failure makes the exit status 1.
void Put(std::FILE* stream, const QByteArray& bytes);
// Sends on what a standard stream holds back, noting a failure as Put does.
void Flush(std::FILE* stream);
void Out(const QByteArray& bytes);
void Out(const QString& text);
// "tavrel: " and the text on standard error, as one line: control
// characters in it (from a name, a system's text) are shown escaped. Gives
// kFailed.
int Fail(const QByteArray& text);
int Fail(const QString& text);
// "tavrel: NAME: text": a failure of the port or file called name; then,
// when there is one, the whole reason with what to do about it, in lines of
// its own (each shown as Fail shows its line).
int FailAbout(const QByteArray& name, const QString& text, const QString& advice = QString());
// The reason on one line and where to read more (`tavrel help COMMAND`) on
// another, on standard error; gives kUsage.
int UsageError(const QString& command, const QString& reason);
// A name as the terminal may be given it: control characters (and bytes that
// are no UTF-8) as backslash escapes, as `ls -b` shows them, so that a
// name is one line and cannot drive the terminal.
QByteArray Shown(const QByteArray& name);
QString Shown(const QString& name);
// A reader that goes away ends the command normally: what it did stands
// (the monitor, which keeps its capture). Without it a closed reader ends
// the program as the system ends a writer to a closed pipe.
void ClosedReaderEndsNormally();
// Everything written reaches its place or the status says otherwise.
int Finish(int code);

// The command line: the arguments left once the options are taken out, each
// as text and as the file name it may be, byte for byte (a file name need
// not be text); and the options given, in their order.
struct Words {
    QStringList text;
    QList<QByteArray> names;
    struct Option {
        QString name; // "--json"
        QByteArray value;
    };
    QList<Option> options;

    qsizetype size() const { return text.size(); }
    void Append(const QString& word, const QByteArray& name) {
        text.append(word);
        names.append(name);
    }
    // Takes out an option without a value; true when it was given.
    bool Take(const QString& option);
    // Takes out an option's values, each time it was given, in order. True
    // (a missing value is refused before the command runs).
    bool TakeValues(const QString& option, QList<QByteArray>& values);
};

// "-" names standard input or output.
bool IsStandardStream(const QByteArray& name);
// How errors name a file: "standard input" for "-".
QByteArray InputName(const QByteArray& name);
