#include "UComPort.h"

#include "PortPlatform.h"
#include "SystemText.h"

#include <QSerialPort>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

const uint32_t BaudRates[kBaudRateCount] = {110,   300,   600,   1200,  2400,  4800,  9600,
                                            14400, 19200, 38400, 56000, 57600, 115200};

thread_local TPortSettings PortSettings{};
thread_local QString LastPortError;

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// Longest pause between two received bytes before a read ends.
constexpr int kIntervalTimeoutMs = 500;
// A write that makes no progress for this long is abandoned: the driver is
// not taking bytes any more (a device that stopped reading).
constexpr int kWriteStallMs = 3000;
// Pause after an open, before the first request.
constexpr int kSettleMs = 100;

struct OpenedPort {
    std::unique_ptr<QSerialPort> port;
    uint64_t deviceId = 0;
    uint32_t readTimeout = 0; // as PortSettings gave it at the open
    std::thread::id owner;    // the thread that opened it
    // When a byte last arrived (TakeInput's lastArrival).
    Clock::time_point lastByte{};
};

// Ports open in this program, by handle.
std::mutex gPortsMutex;
std::map<HANDLE, OpenedPort> gPorts;

// A port belongs to the thread that opened it: its QSerialPort lives there,
// and only that thread uses the entry and removes it (ClosePort). The lock
// guards the table itself, which any thread may change by opening or closing
// its own ports; an entry found by its owner stays valid until the owner
// closes it. Another thread's handle is refused as if it were not open.
OpenedPort* Find(HANDLE handle) {
    std::lock_guard<std::mutex> lock(gPortsMutex);
    auto it = gPorts.find(handle);
    if (it == gPorts.end() || it->second.owner != std::this_thread::get_id())
        return nullptr;
    return &it->second;
}

void ApplyLineSettings(QSerialPort& port) {
    if (PortSettings.BaudIndex < kBaudRateCount)
        port.setBaudRate(static_cast<qint32>(BaudRates[PortSettings.BaudIndex]));
    if (PortSettings.DataBitsIndex <= 3)
        port.setDataBits(static_cast<QSerialPort::DataBits>(5 + PortSettings.DataBitsIndex));
    switch (PortSettings.Parity) {
    case 0:
        port.setParity(QSerialPort::NoParity);
        break;
    case 1:
        port.setParity(QSerialPort::OddParity);
        break;
    case 2:
        port.setParity(QSerialPort::EvenParity);
        break;
    case 3:
        port.setParity(QSerialPort::MarkParity);
        break;
    case 4:
        port.setParity(QSerialPort::SpaceParity);
        break;
    default:
        break;
    }
    switch (PortSettings.StopBits) {
    case 0:
        port.setStopBits(QSerialPort::OneStop);
        break;
    case 1:
        port.setStopBits(QSerialPort::OneAndHalfStop);
        break;
    case 2:
        port.setStopBits(QSerialPort::TwoStop);
        break;
    default:
        break;
    }
    if (PortSettings.HwHandshake)
        port.setFlowControl(QSerialPort::HardwareControl);
    else if (PortSettings.SwHandshake)
        port.setFlowControl(QSerialPort::SoftwareControl);
    else
        port.setFlowControl(QSerialPort::NoFlowControl);
    // What the program keeps of unread input, like the driver's input queue.
    port.setReadBufferSize(PortSettings.InQueue);
}

// Waits until the driver has taken every byte handed to the port. Returns
// false when the write failed or stalled; the bytes not taken are dropped.
bool Drain(QSerialPort& port) {
    qint64 pending = port.bytesToWrite();
    auto lastProgress = Clock::now();
    while (pending > 0) {
        if (!port.waitForBytesWritten(100)) {
            const QSerialPort::SerialPortError error = port.error();
            port.clearError();
            if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) {
                port.clear(QSerialPort::Output);
                port.clearError();
                return false;
            }
        }
        const qint64 now = port.bytesToWrite();
        if (now < pending) {
            pending = now;
            lastProgress = Clock::now();
        } else if (Clock::now() - lastProgress > Millis(kWriteStallMs)) {
            port.clear(QSerialPort::Output);
            port.clearError();
            return false;
        }
    }
    return true;
}

} // namespace

void SetDefaultSettings() {
    PortSettings.PortName = QStringLiteral("COM1");
    PortSettings.BaudIndex = 8;
    PortSettings.DataBitsIndex = 3;
    PortSettings.StopBits = 0;
    PortSettings.Parity = 0;
    PortSettings.HwHandshake = false;
    PortSettings.SwHandshake = false;
    PortSettings.InQueue = 2048;
    PortSettings.OutQueue = 2048;
    PortSettings.ReadTimeout = 500;
}

HANDLE OpenPort() {
    const portplatform::PathInfo info = portplatform::ExaminePath(PortSettings.PortName);
    if (!info.ok) {
        LastPortError = TrimSystemText(info.reason);
        return INVALID_HANDLE_VALUE;
    }
    {
        std::lock_guard<std::mutex> lock(gPortsMutex);
        for (const auto& entry : gPorts) {
            if (entry.second.deviceId == info.deviceId) {
                LastPortError = TrimSystemText(portplatform::HeldByThisProgramText());
                return INVALID_HANDLE_VALUE;
            }
        }
    }

    QString reason;
    if (!portplatform::ClaimDevice(info, &reason)) {
        LastPortError = TrimSystemText(reason);
        return INVALID_HANDLE_VALUE;
    }

    auto port = std::make_unique<QSerialPort>();
    port->setPortName(info.openPath);
    ApplyLineSettings(*port);
    if (!port->open(QIODevice::ReadWrite)) {
        portplatform::ReleaseDevice(info.deviceId);
        LastPortError = TrimSystemText(portplatform::OpenFailureReason(info.openPath, *port));
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle = port->handle();
    if (!portplatform::HandleIsSerial(handle, PortSettings.PortName, &reason)) {
        port->close();
        portplatform::ReleaseDevice(info.deviceId);
        LastPortError = TrimSystemText(reason);
        return INVALID_HANDLE_VALUE;
    }
    port->clearError();
    {
        std::lock_guard<std::mutex> lock(gPortsMutex);
        OpenedPort& entry = gPorts[handle];
        entry.port = std::move(port);
        entry.deviceId = info.deviceId;
        entry.readTimeout = PortSettings.ReadTimeout;
        entry.owner = std::this_thread::get_id();
        entry.lastByte = Clock::now();
        // Every arrival is noted, whether it is taken in while a call waits
        // or by the event loop between calls.
        QObject::connect(entry.port.get(), &QSerialPort::readyRead,
                         [&entry] { entry.lastByte = Clock::now(); });
    }
    ConfigurePort(handle);
    std::this_thread::sleep_for(Millis(kSettleMs));
    LastPortError.clear();
    return handle;
}

void ConfigurePort(HANDLE handle) {
    OpenedPort* entry = Find(handle);
    if (!entry)
        return;
    QSerialPort& port = *entry->port;
    ApplyLineSettings(port);
    // A device without modem lines (a pseudo-terminal) refuses these; the
    // line settings' results are not needed.
    port.setDataTerminalReady(false);
    port.setRequestToSend(true);
    port.clearError();
}

bool WriteByte(HANDLE handle, uint8_t value) {
    return WriteBuffer(handle, &value, 1);
}

bool WriteBuffer(HANDLE handle, const void* data, int32_t count) {
    OpenedPort* entry = Find(handle);
    if (!entry || (!data && count > 0))
        return false;
    QSerialPort& port = *entry->port;
    port.clearError();
    const char* position = static_cast<const char*>(data);
    int32_t remaining = std::max<int32_t>(count, 0);
    qint64 written = 0;
    do {
        written = port.write(position, remaining);
        if (written < 0 || !Drain(port))
            break;
        position += written;
        remaining -= static_cast<int32_t>(written);
    } while (remaining > 0 && written > 0);
    port.clearError();
    return remaining == 0;
}

int32_t ReadBuffer(HANDLE handle, void* buffer, int32_t count) {
    OpenedPort* entry = Find(handle);
    if (!entry || !buffer || count <= 0)
        return 0;
    QSerialPort& port = *entry->port;
    port.clearError();
    char* out = static_cast<char*>(buffer);
    int32_t got = 0;
    const auto start = Clock::now();
    // A read time-out of 0 leaves only the pause between bytes as a limit.
    const bool totalLimit = entry->readTimeout > 0;
    const auto totalDeadline = start + Millis(entry->readTimeout);
    auto lastByte = start;
    for (;;) {
        const qint64 n = port.read(out + got, count - got);
        if (n > 0) {
            got += static_cast<int32_t>(n);
            lastByte = Clock::now();
        }
        if (got >= count)
            break;
        // The pause between bytes counts from the last byte once one has
        // arrived; before that only the total time-out runs.
        auto deadline = totalLimit ? totalDeadline : start + Millis(kIntervalTimeoutMs);
        if (got > 0) {
            deadline = lastByte + Millis(kIntervalTimeoutMs);
            if (totalLimit)
                deadline = std::min(deadline, totalDeadline);
        }
        const auto now = Clock::now();
        if (now >= deadline)
            break;
        const auto left = std::chrono::duration_cast<Millis>(deadline - now).count() + 1;
        if (!port.waitForReadyRead(static_cast<int>(left))) {
            const QSerialPort::SerialPortError error = port.error();
            port.clearError();
            // Anything but a time-out means the device is failing or gone:
            // end at once with what arrived.
            if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
                break;
            if (portplatform::DeviceGone(handle))
                break;
        }
    }
    // Bytes taken into the port's buffer while waiting count as arrived.
    if (got < count) {
        const qint64 n = port.read(out + got, count - got);
        if (n > 0)
            got += static_cast<int32_t>(n);
    }
    port.clearError();
    return got;
}

namespace {

// Waits for more input until `until`. Returns false when the device failed
// or is gone.
bool WaitForInput(QSerialPort& port, HANDLE handle, Clock::time_point until) {
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero())
        return true;
    // Rounded up, so that the wait never ends before `until`.
    const auto ms = std::chrono::ceil<Millis>(left).count();
    if (port.waitForReadyRead(static_cast<int>(ms)))
        return true;
    const QSerialPort::SerialPortError error = port.error();
    port.clearError();
    // Qt Serial Port on Windows may end a wait that ran out with the error of
    // an event it handled on the way (a resource error): a wait that lasted
    // its whole time is a time-out, whatever it is called.
    const bool timedOut = error == QSerialPort::NoError || error == QSerialPort::TimeoutError ||
                          Clock::now() >= until;
    return timedOut && !portplatform::DeviceGone(handle);
}

} // namespace

bool TakeInput(HANDLE handle, std::vector<uint8_t>& bytes, int waitMs,
               Clock::time_point* lastArrival) {
    OpenedPort* entry = Find(handle);
    if (!entry)
        return false;
    QSerialPort& port = *entry->port;
    port.clearError();
    if (waitMs > 0) {
        if (port.bytesAvailable() == 0 &&
            !WaitForInput(port, handle, Clock::now() + Millis(waitMs)))
            return false;
    } else if (!port.waitForReadyRead(0) && port.bytesAvailable() == 0 &&
               portplatform::DeviceGone(handle)) {
        // Without a wait, what the system holds is taken in at once; a
        // device that is gone is told all the same.
        return false;
    }
    const QByteArray arrived = port.readAll();
    bytes.insert(bytes.end(), arrived.begin(), arrived.end());
    port.clearError();
    if (lastArrival)
        *lastArrival = entry->lastByte;
    return true;
}

bool OnInputArrived(HANDLE handle, QObject* context, std::function<void()> arrived) {
    OpenedPort* entry = Find(handle);
    if (!entry)
        return false;
    // A port that fails (a device unplugged) reports it as an error rather
    // than as input: the caller hears of both and finds out which it was.
    QObject::connect(entry->port.get(), &QSerialPort::errorOccurred, context,
                     [arrived](QSerialPort::SerialPortError error) {
                         if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
                             arrived();
                     });
    QObject::connect(entry->port.get(), &QSerialPort::readyRead, context, arrived);
    return true;
}

void ClosePort(HANDLE& handle) {
    std::unique_ptr<QSerialPort> port;
    uint64_t deviceId = 0;
    {
        std::lock_guard<std::mutex> lock(gPortsMutex);
        auto it = gPorts.find(handle);
        if (it != gPorts.end() && it->second.owner == std::this_thread::get_id()) {
            port = std::move(it->second.port);
            QObject::disconnect(port.get(), nullptr, nullptr, nullptr);
            deviceId = it->second.deviceId;
            gPorts.erase(it);
        }
    }
    if (port) {
        port->close();
        portplatform::ReleaseDevice(deviceId);
    }
    handle = INVALID_HANDLE_VALUE;
}
