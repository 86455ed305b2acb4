/*
 * Maps each kind of link failure to the message shown to the user; only a port that could not be
 * opened adds the failure's own reason.
 */
#include "LinkTexts.h"

#include "CliCommon.h"

QString LinkText(const LinkFailure& failure) {
    // There is no default label: None breaks out to the empty text, and a new fault without a case
    // would give that too.
    switch (failure.fault) {
    case LinkFault::None:
        break;
    case LinkFault::NotOpened:
        return Cli::tr("Не подключено: %1").arg(failure.reason);
    case LinkFault::WrongAnswer:
        return Cli::tr("От устройства получен не правильный отклик");
    case LinkFault::ReadFailed:
        return Cli::tr("Ошибка при считывании конфигурации");
    case LinkFault::WriteFailed:
        return Cli::tr("Ошибка во время записи конфигурации");
    case LinkFault::LineBusy:
    case LinkFault::DeviceGone:
        return Cli::tr("линия не успокоилась или устройство пропало; не отправлено");
    case LinkFault::WriteStalled:
        return Cli::tr("устройство не принимает данные: за 3 секунды не взято ни байта");
    }
    return QString();
}
