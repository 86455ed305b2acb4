// The file code's own refusals, shared by every platform.
#include "FilePlatform.h"

#include <QCoreApplication>

namespace fileplatform {

// The kind is put in after the lookup and is not translated here, so pass it in the reader's
// language, as a noun that fits after "а": "каталог" gives "Это не обычный файл, а каталог".
QString NotRegularText(const QString& kind) {
    return QCoreApplication::translate("FileTexts", "Это не обычный файл, а %1").arg(kind);
}

// The literal is also the lookup key: without a matching translation it is returned as it stands,
// and rewording it here orphans existing translations.
QString DanglingLinkText() {
    return QCoreApplication::translate("FileTexts", "Ссылка ведёт к несуществующему файлу");
}

QString ReadOnlyText() {
    return QCoreApplication::translate("FileTexts", "Файл только для чтения");
}

QString UnrepresentableNameText() {
    return QCoreApplication::translate("FileTexts",
                                       "Имя файла нельзя передать системе без искажений");
}

// A translation must keep %1, or the system's reason drops out of the message.
QString OwnerNotKeptText(const QString& systemText) {
    return QCoreApplication::translate("FileTexts",
                                       "Не удаётся сохранить владельца и группу файла: %1")
        .arg(systemText);
}

} // namespace fileplatform
