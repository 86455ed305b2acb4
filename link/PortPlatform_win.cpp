// The system's port list, device checks and failure reasons on Windows.

// The system's declarations first: they define INVALID_HANDLE_VALUE, which
// the unit's header then leaves alone.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "PortDiscovery.h"
#include "PortPlatform.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace portplatform {
namespace {

// The device list is read into a buffer of this many wide characters, once:
// a list that does not fit gives no ports rather than a second, larger query.
constexpr DWORD kDeviceListCapacity = 131071;

// The system's message for an error code, from its message table in the
// default language search order.
QString SystemErrorText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    QString result;
    if (length > 0 && text)
        result = QString::fromWCharArray(text, static_cast<qsizetype>(length));
    LocalFree(text);
    return result;
}

// What a path that cannot be a port leads to, for the refusal's text; empty
// for anything else.
QString KindOf(const std::wstring& path) {
    const DWORD attrs = GetFileAttributesW(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DEVICE))
        return QString();
    return QCoreApplication::translate("PortTexts", "это %1")
        .arg(QCoreApplication::translate(
            "FileKinds", (attrs & FILE_ATTRIBUTE_DIRECTORY) ? "каталог" : "обычный файл"));
}

// Ports this program has claimed, by device: a small named memory block that
// holds the claiming process's id. Another program that creates the same
// name finds it there already and learns who has the port. The system's
// exclusive open keeps other programs out where the driver enforces it; the
// claim covers drivers that let a second program in (Wine's serial ports)
// for every program that asks for it.
std::mutex gClaimsMutex;
std::map<uint64_t, HANDLE> gClaims;

// A path's device, as the system's object namespace names it, in capitals:
// the spelling is first made what the system's open makes of it ("//./COM7",
// "\\.\\\.\COM7" and "\\.\COM7 " are "\\.\COM7"), then the DOS device name is
// followed through its links to the device object ("AUX" leads to
// "\DosDevices\COM1", "COM1" to "\Device\Serial0"). Every spelling of one
// device gives one key, and nothing is opened to find it.
QString DeviceKey(const QString& devicePath) {
    const std::wstring wide = devicePath.toStdWString();
    std::vector<wchar_t> full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr) + 1);
    const DWORD length = GetFullPathNameW(wide.c_str(), DWORD(full.size()), full.data(), nullptr);
    QString path = length > 0 && length < full.size()
                       ? QString::fromWCharArray(full.data(), qsizetype(length))
                       : devicePath;
    // "\\.\X" and "\\?\X" are the object "\??\X"; a drive path "C:\x" is
    // "\??\C:\x" and a share "\\server\x" is "\??\UNC\server\x".
    if (path.startsWith(QLatin1String("\\\\.\\")) || path.startsWith(QLatin1String("\\\\?\\")))
        path = QStringLiteral("\\??\\") + path.mid(4);
    else if (path.startsWith(QLatin1String("\\\\")))
        path = QStringLiteral("\\??\\UNC\\") + path.mid(2);
    else
        path = QStringLiteral("\\??\\") + path;
    // Each step replaces the leading link by its target; a loop of links
    // ends after a few steps.
    for (int step = 0; step < 16; ++step) {
        if (path.startsWith(QLatin1String("\\DosDevices\\"), Qt::CaseInsensitive)) {
            path = QStringLiteral("\\??\\") + path.mid(12);
            continue;
        }
        if (path.startsWith(QLatin1String("\\GLOBAL??\\"), Qt::CaseInsensitive)) {
            path = QStringLiteral("\\??\\") + path.mid(10);
            continue;
        }
        if (!path.startsWith(QLatin1String("\\??\\")))
            break;
        const qsizetype end = path.indexOf(QLatin1Char('\\'), 4);
        const QString name = path.mid(4, end < 0 ? -1 : end - 4);
        const QString rest = end < 0 ? QString() : path.mid(end);
        wchar_t target[4 * MAX_PATH];
        // The first of the targets is the one in force.
        if (name.isEmpty() ||
            QueryDosDeviceW(name.toStdWString().c_str(), target, DWORD(std::size(target))) == 0)
            break;
        path = QString::fromWCharArray(target) + rest;
    }
    return path.toUpper();
}

// The number the unit compares open ports by, and the claim's name: both
// from the device's key, the same in every program.
QByteArray KeyDigest(const QString& devicePath) {
    return QCryptographicHash::hash(DeviceKey(devicePath).toUtf8(), QCryptographicHash::Sha256);
}

std::wstring ClaimName(const QString& devicePath) {
    return (QStringLiteral("Local\\tavrel-port-") +
            QString::fromLatin1(KeyDigest(devicePath).toHex()))
        .toStdWString();
}

QString ProcessName(DWORD pid) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return QString();
    wchar_t path[MAX_PATH];
    DWORD size = MAX_PATH;
    QString name;
    if (QueryFullProcessImageNameW(process, 0, path, &size))
        name = QFileInfo(QString::fromWCharArray(path, static_cast<qsizetype>(size))).fileName();
    CloseHandle(process);
    return name;
}

} // namespace

QList<PortInfo> DevicePorts() {
    std::vector<wchar_t> list(kDeviceListCapacity);
    const DWORD length = QueryDosDeviceW(nullptr, list.data(), kDeviceListCapacity);
    if (length == 0)
        return {};
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16");
    const QStringList names =
        SplitDeviceList(reinterpret_cast<const char16_t*>(list.data()), length);
    // The device list names every device; the ports' details come from the
    // device manager's records, which Qt Serial Port reads. Only names that
    // may be ports are looked up.
    QList<QSerialPortInfo> infos;
    bool looked = false;
    QList<PortInfo> ports;
    for (const QString& name : names) {
        if (IsComPortName(name) && !looked) {
            infos = QSerialPortInfo::availablePorts();
            looked = true;
        }
        const auto found = std::find_if(infos.begin(), infos.end(), [&](const QSerialPortInfo& i) {
            return i.portName().compare(name, Qt::CaseInsensitive) == 0;
        });
        ports << PortInfoOf(name, found != infos.end() ? *found : QSerialPortInfo());
    }
    return ports;
}

PathInfo ExaminePath(const QString& devicePath) {
    // Ports have no attributes worth reading before the open; a file or a
    // folder is told apart when the open has been refused, and the open
    // itself changes nothing in a file.
    PathInfo info;
    info.openPath = devicePath;
    const QByteArray digest = KeyDigest(devicePath);
    std::memcpy(&info.deviceId, digest.constData(), sizeof info.deviceId);
    info.ok = true;
    return info;
}

bool ClaimDevice(const PathInfo& info, QString* reason) {
    const std::wstring name = ClaimName(info.openPath);
    SetLastError(ERROR_SUCCESS);
    const HANDLE claim = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            sizeof(DWORD), name.c_str());
    const bool taken = GetLastError() == ERROR_ALREADY_EXISTS;
    if (!claim)
        return true; // nothing to mark with: the exclusive open decides alone
    auto* owner =
        static_cast<DWORD*>(MapViewOfFile(claim, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(DWORD)));
    if (taken) {
        const DWORD pid = owner ? *owner : 0;
        if (owner)
            UnmapViewOfFile(owner);
        CloseHandle(claim);
        *reason = pid != 0 ? HeldByProcessText(pid, ProcessName(pid))
                           : SystemErrorText(ERROR_ACCESS_DENIED);
        return false;
    }
    if (owner) {
        *owner = GetCurrentProcessId();
        UnmapViewOfFile(owner);
    }
    std::lock_guard<std::mutex> lock(gClaimsMutex);
    gClaims[info.deviceId] = claim;
    return true;
}

void ReleaseDevice(uint64_t deviceId) {
    std::lock_guard<std::mutex> lock(gClaimsMutex);
    auto it = gClaims.find(deviceId);
    if (it == gClaims.end())
        return;
    CloseHandle(it->second);
    gClaims.erase(it);
}

bool HandleIsSerial(HANDLE handle, const QString& path, QString* reason) {
    if (GetFileType(handle) != FILE_TYPE_CHAR) {
        *reason = NotSerialText(path, QString());
        return false;
    }
    return true;
}

QString OpenFailureReason(const QString& openPath, const QSerialPort& port) {
    // Qt Serial Port keeps only its own summary of the failure. The system's
    // error code comes from the open as the unit makes it: reading and
    // writing, shared with no one, synchronous.
    const std::wstring path = openPath.toStdWString();
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        const QString kind = KindOf(path);
        if (!kind.isEmpty())
            return NotSerialText(openPath, kind);
        const QString text = SystemErrorText(code);
        return text.isEmpty() ? port.errorString() : text;
    }
    // It opens: then it is no serial device (the line settings were
    // refused), or it was let go of in the meantime.
    DCB dcb;
    ZeroMemory(&dcb, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    const bool serial = GetFileType(handle) == FILE_TYPE_CHAR && GetCommState(handle, &dcb);
    CloseHandle(handle);
    if (!serial)
        return NotSerialText(openPath, KindOf(path));
    return port.errorString();
}

namespace {

// The device-change message that Windows sends every top-level window when
// a device (a port among them) comes or goes.
class DeviceChangeFilter : public QAbstractNativeEventFilter {
  public:
    explicit DeviceChangeFilter(std::function<void()> notice) : notice_(std::move(notice)) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "windows_generic_MSG" && static_cast<MSG*>(message)->message == WM_DEVICECHANGE)
            notice_();
        return false;
    }

  private:
    std::function<void()> notice_;
};

} // namespace

bool WatchPorts(QObject* owner, std::function<void()> notice) {
    if (!QCoreApplication::instance())
        return false;
    auto* filter = new DeviceChangeFilter(std::move(notice));
    QCoreApplication::instance()->installNativeEventFilter(filter);
    QObject::connect(owner, &QObject::destroyed, [filter] {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(filter);
        delete filter;
    });
    return true;
}

PortFacts ExaminePort(const QString& devicePath) {
    PortFacts facts;
    const std::wstring path = devicePath.toStdWString();
    // A file or a folder is there, and is no port.
    const DWORD attrs = GetFileAttributesW(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DEVICE)) {
        facts.exists = true;
        return facts;
    }
    // The system knows a port by its name in the device list: the path's
    // last part, as the open takes it ("\\.\COM7", "//./COM7", "COM7 ").
    // Nothing is opened to find out more.
    const QString name =
        devicePath.section(QRegularExpression(QStringLiteral("[\\\\/]")), -1).trimmed();
    wchar_t target[4 * MAX_PATH];
    facts.exists = !name.isEmpty() && QueryDosDeviceW(name.toStdWString().c_str(), target,
                                                      DWORD(std::size(target))) != 0;
    facts.serial = facts.exists;
    if (!facts.exists)
        return facts;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos)
        if (info.portName().compare(name, Qt::CaseInsensitive) == 0)
            facts.usb = info.hasVendorIdentifier();
    return facts;
}

bool DeviceGone(HANDLE) {
    // An unplugged port makes the read itself fail, which ends it.
    return false;
}

} // namespace portplatform
