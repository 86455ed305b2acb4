#include "PosixText.h"

#include <cstring>
#include <sys/stat.h>

QString ErrnoText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QString FileKindText(mode_t mode) {
    static const struct {
        mode_t type;
        const char* text;
    } kinds[] = {
        {S_IFREG, "обычный файл"},
        {S_IFDIR, "каталог"},
        {S_IFIFO, "канал"},
        {S_IFCHR, "символьное устройство"},
        {S_IFBLK, "блочное устройство"},
        {S_IFSOCK, "сокет"},
    };
    for (const auto& kind : kinds)
        if ((mode & S_IFMT) == kind.type)
            return QString::fromUtf8(kind.text);
    return QStringLiteral("особый файл");
}
