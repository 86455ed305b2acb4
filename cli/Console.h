#pragma once
// Where the tool's texts go: standard output and error, written whole. One
// implementation per platform (Console_unix.cpp, Console_win.cpp).

#include <QByteArray>

#include <cstdio>

// Writes bytes, UTF-8 text or the 155 bytes of an image, to stream (stdout
// or stderr). A file or a pipe gets them unchanged. False when the write
// failed, with errno set where the system gave a reason.
bool WriteOutput(std::FILE* stream, const QByteArray& bytes);

// Reads from standard input into data, waiting at most waitMs for bytes to
// come (a signal ends the wait sooner; on Windows the wait lasts until bytes
// or the end come): the number of bytes read, 0 at the end of the input,
// kNothingYet when none came, -1 on a failure with errno set.
inline constexpr long long kNothingYet = -2;
long long ReadInput(char* data, long long maxBytes, int waitMs);

// Whether stream is a terminal that takes the control sequences of a screen
// redrawn in place (bold, clearing), switching them on where the system needs
// that; with rows, its height in lines (0 when it is not known).
bool TerminalControls(std::FILE* stream, int* rows = nullptr);
