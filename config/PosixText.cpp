#include "PosixText.h"

#include <QCoreApplication>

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
        {S_IFREG, QT_TRANSLATE_NOOP("FileKinds", "обычный файл")},
        {S_IFDIR, QT_TRANSLATE_NOOP("FileKinds", "каталог")},
        {S_IFIFO, QT_TRANSLATE_NOOP("FileKinds", "канал")},
        {S_IFCHR, QT_TRANSLATE_NOOP("FileKinds", "символьное устройство")},
        {S_IFBLK, QT_TRANSLATE_NOOP("FileKinds", "блочное устройство")},
        {S_IFSOCK, QT_TRANSLATE_NOOP("FileKinds", "сокет")},
    };
    for (const auto& kind : kinds)
        if ((mode & S_IFMT) == kind.type)
            return QCoreApplication::translate("FileKinds", kind.text);
    return QCoreApplication::translate("FileKinds", "особый файл");
}
