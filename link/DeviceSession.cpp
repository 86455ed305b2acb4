#include "DeviceSession.h"

#include <QCoreApplication>

ConnectOutcome ConnectDevice(const QString& portName, ConfigImage& img, HANDLE& handle,
                             DeviceLine& line, const std::function<void()>& opened) {
    ConnectOutcome outcome;
    QString reason;
    if (!OpenDeviceLine(portName, handle, line, reason)) {
        outcome.text =
            QCoreApplication::translate("DeviceSession", "Не подключено: %1").arg(reason);
        return outcome;
    }
    outcome.opened = true;
    if (opened)
        opened();
    const IdentifyResult id = IdentifyDevice(img, line);
    outcome.ok = id.ok;
    outcome.version = id.version;
    outcome.text =
        id.ok
            ? QCoreApplication::translate("DeviceSession", "Подключено, версия: %1").arg(id.version)
            : QCoreApplication::translate("DeviceSession",
                                          "От устройства получен не правильный отклик");
    return outcome;
}

ExchangeOutcome ReadConfiguration(ConfigImage& img, DeviceLine& line) {
    ExchangeOutcome outcome;
    outcome.ok = ReadDeviceConfig(img, line);
    outcome.text =
        outcome.ok
            ? QCoreApplication::translate("DeviceSession", "Конфигурация считана успешно")
            : QCoreApplication::translate("DeviceSession", "Ошибка при считывании конфигурации");
    return outcome;
}

WriteOutcome WriteConfiguration(ConfigImage& img, DeviceLine& line) {
    WriteOutcome outcome;
    const WriteResult result = WriteDeviceConfig(img, line);
    outcome.ok = result.ok;
    outcome.readBack = result.readBack;
    outcome.device = result.device;
    outcome.text =
        outcome.ok
            ? QCoreApplication::translate("DeviceSession", "Конфигурация записана успешно")
            : QCoreApplication::translate("DeviceSession", "Ошибка во время записи конфигурации");
    return outcome;
}
