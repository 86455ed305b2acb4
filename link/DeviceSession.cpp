/*
 * Joins the steps of opening, identifying, reading and writing into single calls and turns their
 * results into fault values. ConnectDevice has to succeed first, since reading and writing use the
 * line it began.
 */
#include "DeviceSession.h"

#include "PortTrouble.h"

ConnectOutcome ConnectDevice(const QString& portName, ConfigImage& img, HANDLE& handle,
                             DeviceLine& line, const std::function<void()>& opened) {
    ConnectOutcome outcome;
    outcome.failure = OpenDeviceLine(portName, handle, line);
    if (outcome.failure.failed()) {
        outcome.trouble = DiagnoseOpenFailure(portName);
        return outcome;
    }
    outcome.opened = true;
    if (opened)
        opened();
    const IdentifyResult id = IdentifyDevice(img, line);
    outcome.version = id.version;
    // The port stays open after a wrong answer, with opened still true, so the caller has to close
    // the handle. The cause is judged from the reply and from whether the line heard bus data.
    if (!id.ok) {
        outcome.failure.fault = LinkFault::WrongAnswer;
        outcome.trouble = JudgeIdentifyFailure(portName, id, line.BusHeard());
    }
    return outcome;
}

LinkFault ReadConfiguration(ConfigImage& img, DeviceLine& line) {
    return ReadDeviceConfig(img, line) ? LinkFault::None : LinkFault::ReadFailed;
}

WriteOutcome WriteConfiguration(ConfigImage& img, DeviceLine& line) {
    WriteOutcome outcome;
    const WriteResult result = WriteDeviceConfig(img, line);
    outcome.fault = result.ok ? LinkFault::None : LinkFault::WriteFailed;
    outcome.readBack = result.readBack;
    outcome.device = result.device;
    return outcome;
}
