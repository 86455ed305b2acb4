#pragma once
// What every command of the tool shares: the exit statuses, writing to the
// standard streams with every failure noted, and the command line's words.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

// Writes bytes to a standard stream; a failure makes the exit status 1.
void Put(std::FILE* stream, const QByteArray& bytes);
// Sends on what a standard stream holds back, noting a failure as Put does.
void Flush(std::FILE* stream);
void Out(const QByteArray& bytes);
void Out(const QString& text);
// "tavrel: " and the text on standard error; gives kFailed.
int Fail(const QByteArray& text);
int Fail(const QString& text);
// The reason and the command's usage on standard error; gives kUsage.
int UsageError(const QString& command, const QString& reason = QString());
// Everything written reaches its place or the status says otherwise.
int Finish(int code);

// The command line: each word as text, and as the file name it may be,
// byte for byte (a file name need not be text).
struct Words {
    QStringList text;
    QList<QByteArray> names;

    qsizetype size() const { return text.size(); }
    // Removes every occurrence of a switch; true when there was one.
    bool Take(const QString& word);
    // Removes a switch and the word after it, each time it occurs, and gives
    // those words. False when the switch is last, with nothing after it.
    bool TakeValues(const QString& word, QList<QByteArray>& values);
};

// "-" names standard input or output.
bool IsStandardStream(const QByteArray& name);
