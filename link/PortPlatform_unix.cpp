// Device checks and failure reasons on POSIX systems.
#include "PortPlatform.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSerialPort>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// Whether the kernel's list of terminal drivers holds a device number.
// Pseudo-terminals have no entry in sysfs, but they are listed here.
bool ListedTerminalDriver(unsigned maj, unsigned min) {
    std::FILE* drivers = std::fopen("/proc/tty/drivers", "re");
    if (!drivers)
        return maj >= 136 && maj <= 143; // the fixed numbers of Unix98 pty slaves
    bool listed = false;
    char line[512];
    while (!listed && std::fgets(line, sizeof line, drivers)) {
        // driver name, node name, major, minor or minor range, type
        unsigned major = 0, first = 0, last = 0;
        const int n = std::sscanf(line, "%*s %*s %u %u-%u", &major, &first, &last);
        if (n < 2)
            continue;
        if (n == 2)
            last = first;
        listed = major == maj && min >= first && min <= last;
    }
    std::fclose(drivers);
    return listed;
}

// Whether a character device is a terminal, found out without opening it:
// the open call of some devices acts by itself (a watchdog arms).
bool IsTerminalDevice(dev_t device) {
    const unsigned maj = major(device), min = minor(device);
    const QByteArray entry =
        "/sys/dev/char/" + QByteArray::number(maj) + ':' + QByteArray::number(min);
    char target[PATH_MAX];
    const ssize_t n = ::readlink((entry + "/subsystem").constData(), target, sizeof target - 1);
    if (n > 0) {
        target[n] = '\0';
        return QByteArray(target).endsWith("/tty");
    }
    struct stat st;
    if (::lstat(entry.constData(), &st) == 0)
        return false; // known to sysfs, without a class
    return ListedTerminalDriver(maj, min);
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
    if (path.isEmpty()) {
        info.reason = ErrnoText(ENOENT);
        return info;
    }
    // Links are resolved first and the device they lead to is what is
    // looked at and opened, so that a link changed meanwhile cannot lead
    // the open somewhere else.
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved) {
        info.reason = ErrnoText(errno);
        return info;
    }
    const QByteArray target(resolved);
    std::free(resolved);
    struct stat st;
    if (::stat(target.constData(), &st) != 0) {
        info.reason = ErrnoText(errno);
        return info;
    }
    if (!S_ISCHR(st.st_mode)) {
        info.reason = NotSerialText(devicePath, KindOf(st.st_mode));
        return info;
    }
    if (!IsTerminalDevice(st.st_rdev)) {
        info.reason = NotSerialText(devicePath, QString());
        return info;
    }
    info.openPath = QFile::decodeName(target);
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

} // namespace portplatform
