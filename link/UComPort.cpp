#include "UComPort.h"

#include "BusFramer.h"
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

TPortSettings PortSettings{};
QString LastPortError;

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
// How often DropInput looks at the input before a request (see there).
constexpr int kInputLooks = 3;

struct OpenedPort {
    std::unique_ptr<QSerialPort> port;
    uint64_t deviceId = 0;
    uint32_t readTimeout = 0; // as PortSettings gave it at the open
    std::thread::id owner;    // the thread that opened it
    // After a read that ended short, the rest of that reply may still come:
    // until then BringLineToRest waits for the line to fall quiet.
    Clock::time_point lateReplyUntil{};
    // When a byte last arrived; the quiet time of the line counts from here.
    Clock::time_point lastByte{};
    // While a bus monitor has handed the port to an exchange: the bytes the
    // exchange read through on its way to the reply (KeepReadThrough).
    bool keepReadThrough = false;
    std::vector<uint8_t> readThrough;
    // Bus traffic has come on this port since it was opened (BusHeard).
    bool busHeard = false;
};

// Bytes read through are kept up to this many; an exchange is bounded in
// time, and at the bus's rate it reads through a few kilobytes at most.
constexpr size_t kReadThroughLimit = 64 * 1024;

void KeepBytes(OpenedPort& entry, const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    entry.busHeard = true;
    if (!entry.keepReadThrough)
        return;
    const size_t room = kReadThroughLimit - std::min(kReadThroughLimit, entry.readThrough.size());
    entry.readThrough.insert(entry.readThrough.end(), data, data + std::min(size, room));
}

// How long a reply may come late: one read time-out after its read gave up.
Millis LateReplyWindow(const OpenedPort& entry) {
    return Millis(entry.readTimeout > 0 ? entry.readTimeout : kIntervalTimeoutMs);
}

// Ports open in this program, by handle.
std::mutex gPortsMutex;
std::map<HANDLE, OpenedPort> gPorts;
// A late reply outlives the handle whose read gave up on it: closing and
// opening the same device again must not make it the next reply. By device.
std::map<uint64_t, Clock::time_point> gLateReplies;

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
    const portplatform::PathInfo info = portplatform::InspectPath(PortSettings.PortName);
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
        auto late = gLateReplies.find(info.deviceId);
        if (late != gLateReplies.end()) {
            entry.lateReplyUntil = late->second;
            gLateReplies.erase(late);
        }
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
    if (got < count)
        entry->lateReplyUntil = Clock::now() + LateReplyWindow(*entry);
    port.clearError();
    return got;
}

namespace {

// Takes in whatever the system holds for the port without waiting, and drops
// it with everything not yet read. Arrivals are noted by readyRead. On
// Windows one look hands over at most one event of the system (bytes came; a
// read of them is done), and reading is what starts the next read of what
// the driver holds: bytes that came while nobody read would only be handed
// over during the next reply, in front of it. So the look is repeated.
// The bytes dropped go through `framer` when one is given; they are kept as
// read through when they are bus traffic (keep) and a monitor wants them.
void DropInput(OpenedPort& entry, bus::BusFramer* framer = nullptr, bool keep = false) {
    QSerialPort& port = *entry.port;
    std::vector<bus::BusItem> items;
    for (int look = 0; look < kInputLooks; ++look) {
        port.waitForReadyRead(0);
        const QByteArray dropped = port.readAll();
        if (keep)
            KeepBytes(entry, reinterpret_cast<const uint8_t*>(dropped.constData()),
                      static_cast<size_t>(dropped.size()));
        if (framer && !dropped.isEmpty()) {
            framer->Feed(reinterpret_cast<const uint8_t*>(dropped.constData()),
                         static_cast<size_t>(dropped.size()), &items);
            items.clear();
        }
    }
    port.clearError();
}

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

// Drops input until nothing has arrived for `quiet`, and at least until
// `until`; with a framer, also as soon as the bytes dropped end a whole bus
// packet. False when that cannot happen by `limit`, or the device is gone.
// keep: the bytes dropped are bus traffic, kept as read through.
bool DropUntilQuiet(OpenedPort& entry, HANDLE handle, Millis quiet, Clock::time_point until,
                    Clock::time_point limit, bus::BusFramer* framer = nullptr, bool keep = false) {
    QSerialPort& port = *entry.port;
    for (;;) {
        DropInput(entry, framer, keep);
        const auto quietAt = std::max(entry.lastByte + quiet, until);
        if (Clock::now() >= quietAt || (framer && framer->BetweenPackets()))
            return true;
        // The last byte only moves later: past the limit there is no hope.
        if (quietAt > limit)
            return false;
        if (!WaitForInput(port, handle, quietAt))
            return false;
    }
}

} // namespace

bool BringLineToRest(HANDLE handle, int quietMs, int limitMs) {
    OpenedPort* entry = Find(handle);
    if (!entry)
        return false;
    QSerialPort& port = *entry->port;
    port.clearError();
    if (portplatform::DeviceGone(handle))
        return false;
    // A read that ended short may leave its reply on the way: wait until it
    // has come and the line has been quiet for a read time-out, or at most
    // twice that, so that it is not taken for the start of the next reply.
    // What is dropped here is never kept as read through: it may be that
    // reply, which is the device's, not the bus's.
    const auto lateUntil = entry->lateReplyUntil;
    entry->lateReplyUntil = Clock::time_point{};
    if (lateUntil > Clock::now()) {
        const Millis window = LateReplyWindow(*entry);
        DropUntilQuiet(*entry, handle, window, lateUntil, Clock::now() + 2 * window);
    }
    // Bytes that keep coming are read as the bus: the line is at rest as
    // soon as they end a whole packet.
    bus::BusFramer framer;
    return DropUntilQuiet(*entry, handle, Millis(quietMs), Clock::time_point{},
                          Clock::now() + Millis(limitMs), &framer, true);
}

bool TakeInput(HANDLE handle, std::vector<uint8_t>& bytes, int waitMs) {
    OpenedPort* entry = Find(handle);
    if (!entry)
        return false;
    QSerialPort& port = *entry->port;
    port.clearError();
    if (port.bytesAvailable() == 0) {
        // Without a wait, what the system holds is taken in at once; a
        // device that is gone is told all the same.
        if (waitMs > 0 ? !WaitForInput(port, handle, Clock::now() + Millis(waitMs))
                       : !port.waitForReadyRead(0) && portplatform::DeviceGone(handle))
            return false;
    }
    const QByteArray arrived = port.readAll();
    bytes.insert(bytes.end(), arrived.begin(), arrived.end());
    port.clearError();
    return true;
}

int ReadTimeoutMs(HANDLE handle) {
    const OpenedPort* entry = Find(handle);
    return entry ? static_cast<int>(LateReplyWindow(*entry).count()) : kIntervalTimeoutMs;
}

void ExpectLateInput(HANDLE handle) {
    if (OpenedPort* entry = Find(handle))
        entry->lateReplyUntil = Clock::now() + LateReplyWindow(*entry);
}

Quiet LineStaysQuiet(HANDLE handle, int quietMs) {
    OpenedPort* entry = Find(handle);
    if (!entry)
        return Quiet::No;
    QSerialPort& port = *entry->port;
    port.clearError();
    const auto until = entry->lastByte + Millis(quietMs);
    // Bytes already taken in beyond what was read count as arrived: when
    // they came can no longer be told.
    if (port.waitForReadyRead(0) || port.bytesAvailable() > 0) {
        port.clearError();
        return Quiet::No;
    }
    while (Clock::now() < until) {
        if (!WaitForInput(port, handle, until))
            return Quiet::No;
        // Input is dated by when this program takes it in, which is only
        // when it arrived if the program was running then. Taken in within
        // the quiet time, it surely came within it. Taken in later, it may
        // be the next bus packet, or the rest of a misframed reply that
        // came in time while the machine ran something else: a reply that
        // only looks right must not be proven by that.
        if (port.bytesAvailable() > 0) {
            port.clearError();
            return entry->lastByte < until ? Quiet::No : Quiet::CannotTell;
        }
    }
    port.clearError();
    return Quiet::Yes;
}

void KeepReadThrough(HANDLE handle, bool keep) {
    if (OpenedPort* entry = Find(handle)) {
        entry->keepReadThrough = keep;
        if (!keep)
            entry->readThrough.clear();
    }
}

void NoteReadThrough(HANDLE handle, const uint8_t* data, size_t size) {
    if (OpenedPort* entry = Find(handle))
        KeepBytes(*entry, data, size);
}

bool BusHeard(HANDLE handle) {
    const OpenedPort* entry = Find(handle);
    return entry && entry->busHeard;
}

std::vector<uint8_t> TakeReadThrough(HANDLE handle) {
    std::vector<uint8_t> bytes;
    if (OpenedPort* entry = Find(handle))
        bytes.swap(entry->readThrough);
    return bytes;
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
            if (it->second.lateReplyUntil > Clock::now())
                gLateReplies[it->second.deviceId] = it->second.lateReplyUntil;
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
