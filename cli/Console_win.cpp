// The tool writes its texts as UTF-8. A file or a pipe gets those bytes
// unchanged. A console gets them as wide text through WriteConsoleW, whole:
// the C runtime hands a console one byte per call, and a console shows each
// piece of a split UTF-8 character as a replacement character, whatever its
// code page. Whatever else writes to the console (the C runtime, Qt's
// messages) finds its output page set to UTF-8 while the tool runs; the
// console gets its own page back when the tool ends.
//
// Standard input and output carry configuration images ("-" as a file name),
// so they are binary: in the C runtime's text mode a 0A byte would go out as
// 0D 0A and a 1A byte would end the input. Texts end their lines with LF.
#include "Console.h"

#include <QStringDecoder>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

UINT gConsolePage = 0;

void RestoreConsolePage() {
    SetConsoleOutputCP(gConsolePage);
}

struct Utf8Console {
    Utf8Console() {
        _setmode(_fileno(stdin), _O_BINARY);
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        const UINT page = GetConsoleOutputCP(); // 0 without a console
        if (page != 0 && page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
            gConsolePage = page;
            std::atexit(RestoreConsolePage);
        }
    }
};

const Utf8Console gUtf8Console;

// The console behind a stream, or nullptr when it leads to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    DWORD mode = 0;
    if (handle == -1 || !GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode))
        return nullptr;
    return reinterpret_cast<HANDLE>(handle);
}

// One decoder a stream: a character split between two writes is still
// shown whole.
QStringDecoder& DecoderOf(std::FILE* stream) {
    static QStringDecoder out(QStringDecoder::Utf8);
    static QStringDecoder err(QStringDecoder::Utf8);
    return stream == stderr ? err : out;
}

bool WriteConsoleText(HANDLE console, const QString& text) {
    // In pieces the console takes in one call; a surrogate pair is not cut.
    constexpr qsizetype kPiece = 8192;
    const auto* data = reinterpret_cast<const wchar_t*>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        qsizetype piece = qMin(left, kPiece);
        if (piece < left && QChar::isHighSurrogate(data[piece - 1]))
            --piece;
        DWORD wrote = 0;
        if (!WriteConsoleW(console, data, DWORD(piece), &wrote, nullptr) || wrote == 0) {
            errno = EIO;
            return false;
        }
        data += wrote;
        left -= wrote;
    }
    return true;
}

} // namespace

bool WriteOutput(std::FILE* stream, const QByteArray& bytes) {
    const HANDLE console = ConsoleOf(stream);
    if (!console)
        return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) ==
               size_t(bytes.size());
    // Whatever the C runtime still holds goes first.
    if (std::fflush(stream) != 0)
        return false;
    return WriteConsoleText(console, DecoderOf(stream).decode(bytes));
}

long long ReadInput(char* data, long long maxBytes, int) {
    const int n =
        _read(_fileno(stdin), data, unsigned(maxBytes < (1 << 20) ? maxBytes : (1 << 20)));
    return n;
}

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

bool TerminalControls(std::FILE* stream, int* rows) {
    const HANDLE console = ConsoleOf(stream);
    DWORD mode = 0;
    // Consoles take control sequences once asked to (Windows 10 and later).
    if (!console || !GetConsoleMode(console, &mode) ||
        !SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
        return false;
    if (rows) {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        *rows = GetConsoleScreenBufferInfo(console, &info)
                    ? info.srWindow.Bottom - info.srWindow.Top + 1
                    : 0;
    }
    return true;
}
