#include "CliCommon.h"

#include "Console.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// The first failed write to standard output (its error code) and whether one
// to standard error failed: either makes the exit status 1.
int gStdoutError = 0;
bool gStderrFailed = false;
bool gClosedReaderEnds = false;

// The length of the UTF-8 sequence at data[at], 0 when the bytes there are
// none (or one that a terminal takes as a control: C1, U+0080 to U+009F).
int Utf8Length(const QByteArray& data, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(data[i]); };
    const unsigned char lead = byte(at);
    int length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || at + length > data.size())
        return 0;
    for (int i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    const unsigned char second = byte(at + 1);
    if ((lead == 0xC2 && second < 0xA0) || (lead == 0xE0 && second < 0xA0) ||
        (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

} // namespace

QByteArray Shown(const QByteArray& name) {
    QByteArray shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7F) {
            shown += char(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (const int length = Utf8Length(name, i)) {
                shown += name.mid(i, length);
                i += length;
                continue;
            }
        }
        static const char named[] = "\a\b\t\n\v\f\r";
        const char* letter = c != 0 ? std::strchr(named, c) : nullptr;
        if (letter) {
            shown += '\\';
            shown += "abtnvfr"[letter - named];
        } else {
            shown += '\\';
            shown += char('0' + (c >> 6));
            shown += char('0' + ((c >> 3) & 7));
            shown += char('0' + (c & 7));
        }
        ++i;
    }
    return shown;
}

QString Shown(const QString& name) {
    return QString::fromUtf8(Shown(name.toUtf8()));
}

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
    Put(stderr, "tavrel: " + Shown(text) + "\n");
    return kFailed;
}

int Fail(const QString& text) {
    return Fail(text.toUtf8());
}

int FailAbout(const QByteArray& name, const QString& text, const QString& advice) {
    Fail(InputName(name) + ": " + text.toUtf8());
    if (!advice.isEmpty()) {
        for (const QString& line : advice.split(QLatin1Char('\n')))
            Put(stderr, Shown(line.toUtf8()) + "\n");
    }
    return kFailed;
}

int UsageError(const QString& command, const QString& reason) {
    Fail(reason);
    const QString help = command.isEmpty() ? QStringLiteral("tavrel help")
                                           : QStringLiteral("tavrel help ") + command;
    Put(stderr, Cli::tr("Подробнее: %1").arg(help).toUtf8() + "\n");
    return kUsage;
}

void ClosedReaderEndsNormally() {
    gClosedReaderEnds = true;
}

int Finish(int code) {
    errno = 0;
    if (std::fflush(stdout) != 0 && gStdoutError == 0)
        gStdoutError = errno != 0 ? errno : EIO;
    if (gStdoutError == 0 && std::ferror(stdout))
        gStdoutError = EIO;
    if (gStdoutError == EPIPE) {
        // The reader went away (`| head`): nothing to tell it, and nobody to
        // tell but the shell, which knows a writer ended by a closed pipe.
        if (gClosedReaderEnds)
            gStdoutError = 0;
#ifdef SIGPIPE
        else {
            std::signal(SIGPIPE, SIG_DFL);
            std::raise(SIGPIPE);
        }
#endif
    }
    if (gStdoutError == EPIPE) {
        code = kFailed;
    } else if (gStdoutError != 0) {
        Put(stderr, QByteArray("tavrel: ") + Cli::tr("стандартный вывод").toUtf8() + ": " +
                        std::strerror(gStdoutError) + "\n");
        code = kFailed;
    }
    if (std::fflush(stderr) != 0 || std::ferror(stderr) || gStderrFailed)
        code = kFailed;
    return code;
}

bool Words::Take(const QString& option) {
    bool found = false;
    for (qsizetype i = options.size() - 1; i >= 0; --i) {
        if (options[i].name == option) {
            options.removeAt(i);
            found = true;
        }
    }
    return found;
}

bool Words::TakeValues(const QString& option, QList<QByteArray>& values) {
    for (qsizetype i = 0; i < options.size();) {
        if (options[i].name != option) {
            ++i;
            continue;
        }
        values.append(options[i].value);
        options.removeAt(i);
    }
    return true;
}

bool IsStandardStream(const QByteArray& name) {
    return name == "-";
}

QByteArray InputName(const QByteArray& name) {
    return IsStandardStream(name) ? Cli::tr("стандартный ввод").toUtf8() : name;
}
