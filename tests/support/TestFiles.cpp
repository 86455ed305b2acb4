/*
 * Each call moves a whole file through its own QFile, which the destructor closes; WriteOnly
 * truncates what was there before.
 */
#include "TestFiles.h"

#include <QFile>

namespace testsupport {

bool WriteFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

} // namespace testsupport
