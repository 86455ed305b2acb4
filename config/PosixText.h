#pragma once

#include <QString>

#include <sys/types.h>

// Texts about POSIX errors and files, shared by the file and port layers so
// that both name things the same way.

// The text of an error code in the program's language (the C library's, in
// the system's locale, for a code the programs seldom meet).
QString ErrnoText(int code);
// The C library's own text for an error code, in the system's locale: as Qt
// words a system's failure.
QString SystemErrnoText(int code);
// A system's failure as Qt words it (the C library's text) in the program's
// language where it is one the programs know; otherwise as it is.
QString OwnSystemText(const QString& text);

// What kind of file a mode is, as a noun: "каталог", "канал", ...
QString FileKindText(mode_t mode);
