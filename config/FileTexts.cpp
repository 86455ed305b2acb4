// The file code's own refusals, shared by every platform.
#include "FilePlatform.h"

namespace fileplatform {

QString NotRegularText(const QString& kind) {
    return QStringLiteral("Это не обычный файл, а %1").arg(kind);
}

QString DanglingLinkText() {
    return QStringLiteral("Ссылка ведёт к несуществующему файлу");
}

QString UnrepresentableNameText() {
    return QStringLiteral("Имя файла нельзя передать системе без искажений");
}

QString OwnerNotKeptText(const QString& systemText) {
    return QStringLiteral("Не удаётся сохранить владельца и группу файла: %1").arg(systemText);
}

} // namespace fileplatform
