#include "CliCommon.h"

#include "Console.h"
#include "Usage.h"

#include <cerrno>
#include <cstring>

namespace {

// The first failed write to standard output (its error code) and whether one
// to standard error failed: either makes the exit status 1.
int gStdoutError = 0;
bool gStderrFailed = false;

} // namespace

void Put(std::FILE* stream, const QByteArray& bytes) {
    errno = 0;
    if (WriteOutput(stream, bytes))
        return;
    if (stream == stdout && gStdoutError == 0)
        gStdoutError = errno != 0 ? errno : EIO;
    if (stream == stderr)
        gStderrFailed = true;
}

void Flush(std::FILE* stream) {
    errno = 0;
    if (std::fflush(stream) == 0)
        return;
    if (stream == stdout && gStdoutError == 0)
        gStdoutError = errno != 0 ? errno : EIO;
    if (stream == stderr)
        gStderrFailed = true;
}

void Out(const QByteArray& bytes) {
    Put(stdout, bytes);
}

void Out(const QString& text) {
    Out(text.toUtf8());
}

int Fail(const QByteArray& text) {
    Put(stderr, "tavrel: " + text + "\n");
    return kFailed;
}

int Fail(const QString& text) {
    return Fail(text.toUtf8());
}

int UsageError(const QString& command, const QString& reason) {
    if (!reason.isEmpty())
        Put(stderr, ("tavrel: " + reason + "\n").toUtf8());
    Put(stderr, UsageText(command).toUtf8());
    return kUsage;
}

// Everything written reaches its place or the status says otherwise.
int Finish(int code) {
    errno = 0;
    if (std::fflush(stdout) != 0 && gStdoutError == 0)
        gStdoutError = errno != 0 ? errno : EIO;
    if (gStdoutError == 0 && std::ferror(stdout))
        gStdoutError = EIO;
    if (gStdoutError != 0) {
        Put(stderr, QByteArray("tavrel: standard output: ") + std::strerror(gStdoutError) + "\n");
        code = kFailed;
    }
    if (std::fflush(stderr) != 0 || std::ferror(stderr) || gStderrFailed)
        code = kFailed;
    return code;
}

bool Words::Take(const QString& word) {
    bool found = false;
    for (qsizetype i = size() - 1; i >= 0; --i) {
        if (text[i] == word) {
            text.removeAt(i);
            names.removeAt(i);
            found = true;
        }
    }
    return found;
}

bool Words::TakeValues(const QString& word, QList<QByteArray>& values) {
    for (qsizetype i = 0; i < size();) {
        if (text[i] != word) {
            ++i;
            continue;
        }
        if (i + 1 >= size())
            return false;
        values.append(names[i + 1]);
        text.remove(i, 2);
        names.remove(i, 2);
    }
    return true;
}

// "-" names standard input or output.
bool IsStandardStream(const QByteArray& name) {
    return name == "-";
}
