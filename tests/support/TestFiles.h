#pragma once
// Whole files for tests: writing a file's content and reading it back.

#include <QByteArray>
#include <QString>

namespace testsupport {

// Writes content as the whole of path; false when it could not be written.
bool WriteFile(const QString& path, const QByteArray& content);
// The whole of path; "(unreadable)" when it cannot be read, so that a
// missing file never passes for an empty one.
QByteArray ReadFile(const QString& path);

} // namespace testsupport
