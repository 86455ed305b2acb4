// Device checks and failure reasons on POSIX systems.
#include "PortPlatform.h"
#include "PosixText.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace portplatform {
namespace {

// A character device that is no terminal needs no words: the message says
// it is not a serial port.
QString KindOf(mode_t mode) {
    return S_ISCHR(mode)
               ? QString()
               : QCoreApplication::translate("PortTexts", "это %1").arg(FileKindText(mode));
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

// The index of the pseudo-terminal whose slave side device is, or -1 when
// it is none (the slaves of Unix98 terminals have the majors 136 to 143).
int PtyIndexOf(dev_t device) {
    const unsigned maj = major(device);
    return maj >= 136 && maj <= 143 ? int((maj - 136) * 256 + minor(device)) : -1;
}

// Whether a descriptor (st what it leads to, fdInfo its entry in
// /proc/PID/fdinfo) is the master side of pseudo-terminal ptyIndex. The
// kernel names a master's terminal in its fdinfo; a master whose terminal is
// not named there is taken for this one's.
bool IsMasterOf(const QString& fdInfo, const struct stat& st, int ptyIndex) {
    if (!S_ISCHR(st.st_mode) || st.st_rdev != makedev(5, 2)) // /dev/ptmx
        return false;
    QFile info(fdInfo);
    if (!info.open(QIODevice::ReadOnly))
        return true;
    for (const QByteArray& line : info.readAll().split('\n'))
        if (line.startsWith("tty-index:"))
            return line.mid(10).trimmed().toInt() == ptyIndex;
    return true;
}

// The process that has the device open, found through the descriptors that
// /proc shows: every process's as root, the user's own otherwise. Another
// program is preferred to this one, and a program that uses the port to the
// one that plays the device on the other side of a pseudo-terminal (which
// holds its master, and often the port too, as the simulated device does):
// the one to tell is the program that keeps others out. 0 when none is seen.
qint64 HolderOf(const QByteArray& path, QString* program) {
    struct stat device;
    if (::stat(path.constData(), &device) != 0 || !S_ISCHR(device.st_mode))
        return 0;
    const int ptyIndex = PtyIndexOf(device.st_rdev);
    const qint64 self = ::getpid();
    qint64 user = 0, otherEnd = 0;
    bool selfHolds = false;
    const QStringList pids =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : pids) {
        bool numeric = false;
        const qint64 pid = name.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString fdDir = QStringLiteral("/proc/") + name + QStringLiteral("/fd/");
        const QStringList fds = QDir(fdDir).entryList(QDir::System | QDir::NoDotAndDotDot);
        bool holds = false, master = false;
        for (const QString& fd : fds) {
            struct stat st;
            if (::stat(QFile::encodeName(fdDir + fd).constData(), &st) != 0)
                continue;
            if (S_ISCHR(st.st_mode) && st.st_rdev == device.st_rdev)
                holds = true;
            else if (ptyIndex >= 0 && !master)
                master =
                    IsMasterOf(QStringLiteral("/proc/%1/fdinfo/%2").arg(name, fd), st, ptyIndex);
        }
        if (!holds)
            continue;
        if (pid == self)
            selfHolds = true;
        else if (!master) {
            user = pid;
            break;
        } else if (!otherEnd)
            otherEnd = pid;
    }
    const qint64 found = user ? user : otherEnd ? otherEnd : selfHolds ? self : 0;
    if (found && found != self) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(found));
        if (comm.open(QIODevice::ReadOnly))
            *program = QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    return found;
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
        // Held by another program, or by this one.
        QString program;
        const qint64 pid = HolderOf(path, &program);
        if (pid == ::getpid())
            return HeldByThisProgramText();
        if (pid > 0)
            return HeldByProcessText(pid, program);
    }
    // A character device that is not a terminal (tcgetattr refuses it).
    if (port.errorString() == SystemErrnoText(ENOTTY))
        return NotSerialText(openPath, QString());
    return OwnSystemText(port.errorString());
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

QList<PortInfo> DevicePorts() {
    QList<PortInfo> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos)
        ports << PortInfoOf(info.portName(), info);
    return ports;
}

// Qt Serial Port's lock file marks a port as used here.
bool ClaimDevice(const PathInfo&, QString*) {
    return true;
}

void ReleaseDevice(uint64_t) {}

} // namespace portplatform
