#pragma once
// Where the tool's texts go: standard output and error, written whole. One
// implementation per platform (Console_unix.cpp, Console_win.cpp).

#include <QByteArray>

#include <cstdio>

// Writes bytes, UTF-8 text or the 155 bytes of an image, to stream (stdout
// or stderr). A file or a pipe gets them unchanged. False when the write
// failed, with errno set where the system gave a reason.
bool WriteOutput(std::FILE* stream, const QByteArray& bytes);
