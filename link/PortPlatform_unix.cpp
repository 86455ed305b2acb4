// Device checks and failure reasons on POSIX systems.
#include "PortPlatform.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace portplatform {
namespace {

QString ErrnoText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QString KindOf(mode_t mode) {
    if (S_ISREG(mode))
        return QStringLiteral("это обычный файл");
    if (S_ISDIR(mode))
        return QStringLiteral("это каталог");
    if (S_ISFIFO(mode))
        return QStringLiteral("это канал");
    if (S_ISSOCK(mode))
        return QStringLiteral("это сокет");
    if (S_ISBLK(mode))
        return QStringLiteral("это блочное устройство");
    return QString();
}

QString GroupName(gid_t gid) {
    long size = sysconf(_SC_GETGR_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    struct group entry;
    struct group* found = nullptr;
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
}

// The lock file that Qt Serial Port and other serial programs keep for a
// port: LCK.. followed by the device's name under /dev with every slash
// made an underscore, in the first of the usual lock directories.
QStringList LockFileCandidates(const QString& openPath) {
    QString name = openPath;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    static const char* const dirs[] = {"/var/lock",         "/etc/locks", "/var/spool/locks",
                                       "/var/spool/uucp",   "/tmp",       "/var/tmp",
                                       "/var/lock/lockdev", "/run/lock"};
    QStringList paths;
    for (const char* dir : dirs)
        paths << QString::fromLatin1(dir) + QLatin1String("/LCK..") + name;
    return paths;
}

bool ProcessAlive(qint64 pid) {
    if (pid <= 0 || pid > INT_MAX)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

PathInfo InspectPath(const QString& devicePath) {
    PathInfo info;
    const QByteArray path = QFile::encodeName(devicePath);
    struct stat st;
    if (path.isEmpty()) {
        info.reason = ErrnoText(ENOENT);
        return info;
    }
    if (::stat(path.constData(), &st) != 0) {
        info.reason = ErrnoText(errno);
        return info;
    }
    if (!S_ISCHR(st.st_mode)) {
        info.reason = NotSerialText(devicePath, KindOf(st.st_mode));
        return info;
    }
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved))
        info.openPath = QFile::decodeName(resolved);
    else
        info.openPath = devicePath;
    info.deviceId = static_cast<uint64_t>(st.st_rdev);
    info.ok = true;
    return info;
}

bool HandleIsSerial(HANDLE handle, const QString& path, QString* reason) {
    struct stat st;
    if (::fstat(handle, &st) != 0) {
        *reason = ErrnoText(errno);
        return false;
    }
    if (!S_ISCHR(st.st_mode)) {
        *reason = NotSerialText(path, KindOf(st.st_mode));
        return false;
    }
    if (!::isatty(handle)) {
        *reason = NotSerialText(path, QString());
        return false;
    }
    return true;
}

QString OpenFailureReason(const QString& openPath, const QSerialPort& port) {
    const QByteArray path = QFile::encodeName(openPath);
    if (port.error() == QSerialPort::PermissionError) {
        // Refused by the device's permissions: say which group may use it.
        if (::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
            struct stat st;
            QString group;
            if (::stat(path.constData(), &st) == 0)
                group = GroupName(st.st_gid);
            return PermissionText(ErrnoText(EACCES), group);
        }
        // Held by a program that keeps a lock file (this one included).
        for (const QString& lockPath : LockFileCandidates(openPath)) {
            if (!QFileInfo::exists(lockPath))
                continue;
            QLockFile lock(lockPath);
            qint64 pid = 0;
            QString host, program;
            if (lock.getLockInfo(&pid, &host, &program) && ProcessAlive(pid)) {
                if (pid == ::getpid())
                    return HeldByThisProgramText();
                return HeldByProcessText(pid, program);
            }
        }
    }
    // A character device that is not a terminal (tcgetattr refuses it).
    if (port.errorString() == ErrnoText(ENOTTY))
        return NotSerialText(openPath, QString());
    return port.errorString();
}

bool DeviceGone(HANDLE handle) {
    struct pollfd pfd;
    pfd.fd = handle;
    pfd.events = POLLIN;
    pfd.revents = 0;
    if (::poll(&pfd, 1, 0) < 0)
        return false;
    return (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

QStringList DeviceNames() {
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        names << info.portName();
    return names;
}

// Qt Serial Port's lock file marks a port as used here.
bool ClaimDevice(const PathInfo&, QString*) {
    return true;
}

void ReleaseDevice(uint64_t) {}

} // namespace portplatform
