#include "DeviceSession.h"

#include "PortDiscovery.h"

#include <QCoreApplication>

ConnectOutcome ConnectDevice(const QString& portName, ConfigImage& img, HANDLE& handle,
                             const std::function<void()>& opened) {
    ConnectOutcome outcome;
    SetDefaultSettings();
    PortSettings.PortName = DevicePath(portName);
    handle = OpenPort();
    if (handle == INVALID_HANDLE_VALUE) {
        outcome.text =
            QCoreApplication::translate("DeviceSession", "Не подключено: %1").arg(LastPortError);
        return outcome;
    }
    outcome.opened = true;
    if (opened)
        opened();
    const IdentifyResult id = IdentifyDevice(img, handle);
    outcome.ok = id.ok;
    outcome.version = id.version;
    outcome.text =
        id.ok
            ? QCoreApplication::translate("DeviceSession", "Подключено, версия: %1").arg(id.version)
            : QCoreApplication::translate("DeviceSession",
                                          "От устройства получен не правильный отклик");
    return outcome;
}

ExchangeOutcome ReadConfiguration(ConfigImage& img, HANDLE handle) {
    ExchangeOutcome outcome;
    outcome.ok = ReadDeviceConfig(img, handle);
    outcome.text =
        outcome.ok
            ? QCoreApplication::translate("DeviceSession", "Конфигурация считана успешно")
            : QCoreApplication::translate("DeviceSession", "Ошибка при считывании конфигурации");
    return outcome;
}

WriteOutcome WriteConfiguration(ConfigImage& img, HANDLE handle) {
    WriteOutcome outcome;
    const WriteResult result = WriteDeviceConfig(img, handle);
    outcome.ok = result.ok;
    outcome.readBack = result.readBack;
    outcome.device = result.device;
    outcome.text =
        outcome.ok
            ? QCoreApplication::translate("DeviceSession", "Конфигурация записана успешно")
            : QCoreApplication::translate("DeviceSession", "Ошибка во время записи конфигурации");
    return outcome;
}
