/*
 * Puts errno values and file modes into words of the program's language. One table pairs error
 * codes with source texts and serves two directions: ErrnoText looks a code up in it, while
 * OwnSystemText starts from a finished C library text and finds the row by having SystemErrnoText
 * word each code in turn. A lookup that misses falls back to the library's text, to the text it
 * was given or, for files, to a general noun. Translation happens at each call, so a result
 * follows the translators installed at that moment.
 */
#include "PosixText.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// The errors a user of the programs meets, in the program's language: the C
// library's own text follows the system's locale, which need not be the
// language chosen. Others keep the library's text.
struct KnownError {
    int code;
    const char* text;
};
// QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves it unchanged. The
// context named in the rows has to stay equal to the one given to translate() below; otherwise the
// lookup misses and the Russian source text is shown.
const KnownError kKnownErrors[] = {
    {ENOENT, QT_TRANSLATE_NOOP("ErrnoText", "Нет такого файла или каталога")},
    {EACCES, QT_TRANSLATE_NOOP("ErrnoText", "Отказано в доступе")},
    {EPERM, QT_TRANSLATE_NOOP("ErrnoText", "Операция не позволена")},
    {EISDIR, QT_TRANSLATE_NOOP("ErrnoText", "Это каталог")},
    {ENOTDIR, QT_TRANSLATE_NOOP("ErrnoText", "Это не каталог")},
    {ENOSPC, QT_TRANSLATE_NOOP("ErrnoText", "На устройстве не осталось свободного места")},
    {EROFS, QT_TRANSLATE_NOOP("ErrnoText", "Файловая система доступна только для чтения")},
    {EEXIST, QT_TRANSLATE_NOOP("ErrnoText", "Файл существует")},
    {EBUSY, QT_TRANSLATE_NOOP("ErrnoText", "Устройство или ресурс занято")},
    {EIO, QT_TRANSLATE_NOOP("ErrnoText", "Ошибка ввода/вывода")},
    {ENXIO, QT_TRANSLATE_NOOP("ErrnoText", "Нет такого устройства или адреса")},
    {ENODEV, QT_TRANSLATE_NOOP("ErrnoText", "Нет такого устройства")},
    {ELOOP, QT_TRANSLATE_NOOP("ErrnoText", "Слишком много уровней символьных ссылок")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("ErrnoText", "Слишком длинное имя файла")},
    {EPIPE, QT_TRANSLATE_NOOP("ErrnoText", "Обрыв канала")},
    {EAGAIN, QT_TRANSLATE_NOOP("ErrnoText", "Ресурс временно недоступен")},
    {ETXTBSY, QT_TRANSLATE_NOOP("ErrnoText", "Текстовый файл занят")},
    {EMFILE, QT_TRANSLATE_NOOP("ErrnoText", "Слишком много открытых файлов")},
    {ENFILE, QT_TRANSLATE_NOOP("ErrnoText", "Слишком много открытых файлов в системе")},
    {EFBIG, QT_TRANSLATE_NOOP("ErrnoText", "Файл слишком велик")},
    {EDQUOT, QT_TRANSLATE_NOOP("ErrnoText", "Превышена квота диска")},
    {EINVAL, QT_TRANSLATE_NOOP("ErrnoText", "Недопустимый аргумент")},
    {EINTR, QT_TRANSLATE_NOOP("ErrnoText", "Прерван системный вызов")},
    {ENOMEM, QT_TRANSLATE_NOOP("ErrnoText", "Невозможно выделить память")},
    {EXDEV, QT_TRANSLATE_NOOP("ErrnoText", "Неверная ссылка между устройствами")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("ErrnoText", "Каталог не пуст")},
    {EBADF, QT_TRANSLATE_NOOP("ErrnoText", "Неправильный дескриптор файла")},
    {ENOTTY, QT_TRANSLATE_NOOP("ErrnoText", "Неприменимый к данному устройству ioctl")},
    {ETIMEDOUT, QT_TRANSLATE_NOOP("ErrnoText", "Время ожидания соединения истекло")},
};

} // namespace

QString ErrnoText(int code) {
    for (const KnownError& known : kKnownErrors)
        if (known.code == code)
            return QCoreApplication::translate("ErrnoText", known.text);
    return SystemErrnoText(code);
}

QString SystemErrnoText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// The comparison is exact, so text must be the library's bare wording in the locale in force now;
// with a file name in front of it no row matches and it comes back unchanged. In the C locale of
// glibc, "No such file or directory" equals the wording of ENOENT and yields that row's
// translation.
QString OwnSystemText(const QString& text) {
    for (const KnownError& known : kKnownErrors)
        if (text == SystemErrnoText(known.code))
            return QCoreApplication::translate("ErrnoText", known.text);
    return text;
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
    // The mask drops the permission bits, and the type is then compared as a whole, because type
    // values share bits on Linux: S_IFBLK (060000) contains those of S_IFDIR (040000). Mode 040755
    // masks to 040000 and is a directory.
    for (const auto& kind : kinds)
        if ((mode & S_IFMT) == kind.type)
            return QCoreApplication::translate("FileKinds", kind.text);
    // A symbolic link's own mode, as lstat gives it, has no row and also ends here.
    return QCoreApplication::translate("FileKinds", "особый файл");
}
