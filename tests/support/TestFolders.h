#pragma once
// What a folder holds, for tests that check what a save left behind (POSIX:
// names as the bytes the system keeps).

#include <QByteArray>
#include <QList>

namespace testsupport {

// The names in dir, hidden ones included, byte for byte, sorted; none when it
// cannot be read.
QList<QByteArray> Entries(const QByteArray& dir);

} // namespace testsupport
