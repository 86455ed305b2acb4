#pragma once

#include <QString>

#include <sys/types.h>

// Texts about POSIX errors and files, shared by the file and port layers so
// that both name things the same way.

// The C library's text for an error code, in the user's locale.
QString ErrnoText(int code);

// What kind of file a mode is, as a noun: "каталог", "канал", ...
QString FileKindText(mode_t mode);
