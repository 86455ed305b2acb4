/*
 * Runs the device exchanges and pairs each result with the message for the user. ConnectDevice
 * comes first, since it fills the handle that reading and writing need. It passes the port name
 * through the shared PortSettings and takes the failure reason from LastPortError.
 */
#include "DeviceSession.h"

#include "PortDiscovery.h"

ConnectOutcome ConnectDevice(const QString& portName, ConfigImage& img, HANDLE& handle,
                             const std::function<void()>& opened) {
    ConnectOutcome outcome;
    // OpenPort takes no arguments, so the settings and the name must be in place before it is
    // called.
    SetDefaultSettings();
    PortSettings.PortName = DevicePath(portName);
    handle = OpenPort();
    if (handle == INVALID_HANDLE_VALUE) {
        outcome.text = QStringLiteral("Не подключено: ") + LastPortError;
        return outcome;
    }
    outcome.opened = true;
    // The default argument is an empty function, and calling that would throw.
    if (opened)
        opened();
    // The handle stays open when identification fails; opened tells the caller so.
    const IdentifyResult id = IdentifyDevice(img, handle);
    outcome.ok = id.ok;
    outcome.version = id.version;
    outcome.text = id.ok ? QStringLiteral("Подключено, версия: ") + QString::number(id.version)
                         : QStringLiteral("От устройства получен не правильный отклик");
    return outcome;
}

ExchangeOutcome ReadConfiguration(ConfigImage& img, HANDLE handle) {
    ExchangeOutcome outcome;
    outcome.ok = ReadDeviceConfig(img, handle);
    outcome.text = outcome.ok ? QStringLiteral("Конфигурация считана успешно")
                              : QStringLiteral("Ошибка при считывании конфигурации");
    return outcome;
}

WriteOutcome WriteConfiguration(ConfigImage& img, HANDLE handle) {
    WriteOutcome outcome;
    const WriteResult result = WriteDeviceConfig(img, handle);
    outcome.ok = result.ok;
    outcome.readBack = result.readBack;
    // Without readBack this is not the device's state, but a default image or a copy based on the
    // one being sent.
    outcome.device = result.device;
    outcome.text = outcome.ok ? QStringLiteral("Конфигурация записана успешно")
                              : QStringLiteral("Ошибка во время записи конфигурации");
    return outcome;
}
