/*
 * Turns errno values and file modes into texts for messages.
 */
#include "PosixText.h"

#include <cstring>
#include <sys/stat.h>

QString ErrnoText(int code) {
    // The C library may reuse strerror's buffer on the next call, so the text is copied into a
    // QString at once.
    return QString::fromLocal8Bit(std::strerror(code));
}

QString FileKindText(mode_t mode) {
    if (S_ISREG(mode))
        return QStringLiteral("обычный файл");
    if (S_ISDIR(mode))
        return QStringLiteral("каталог");
    if (S_ISFIFO(mode))
        return QStringLiteral("канал");
    if (S_ISCHR(mode))
        return QStringLiteral("символьное устройство");
    if (S_ISBLK(mode))
        return QStringLiteral("блочное устройство");
    if (S_ISSOCK(mode))
        return QStringLiteral("сокет");
    // Reached by a mode that no test above matches, such as a symbolic link's from lstat.
    return QStringLiteral("особый файл");
}
