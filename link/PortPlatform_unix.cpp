// Device checks and failure reasons on POSIX systems.
#include "PortPlatform.h"
#include "PosixText.h"
#include "UsbSysfs.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <linux/netlink.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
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

QString UserName(uid_t uid) {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// Whether the system's list of groups gives the user the group: as the
// user's first group or as a member. A group joined after this session
// began is listed here but not yet in force.
bool ListedInGroup(uid_t uid, gid_t gid) {
    long size = std::max(sysconf(_SC_GETPW_R_SIZE_MAX), sysconf(_SC_GETGR_R_SIZE_MAX));
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size) * 4);
    struct passwd user;
    struct passwd* foundUser = nullptr;
    if (getpwuid_r(uid, &user, buffer.data(), buffer.size(), &foundUser) != 0 || !foundUser)
        return false;
    if (user.pw_gid == gid)
        return true;
    const QByteArray name(user.pw_name);
    std::vector<char> groupBuffer(buffer.size());
    struct group entry;
    struct group* found = nullptr;
    if (getgrgid_r(gid, &entry, groupBuffer.data(), groupBuffer.size(), &found) != 0 || !found)
        return false;
    for (char** member = entry.gr_mem; member && *member; ++member)
        if (name == *member)
            return true;
    return false;
}

// Whether this program runs with the group.
bool SessionHasGroup(gid_t gid) {
    if (getegid() == gid)
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<size_t>(i)] == gid)
            return true;
    return false;
}

// Whether a modem manager runs: its name is readable in /proc for every
// user, even where its open ports are not.
bool ModemManagerRunning() {
    const QStringList pids =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : pids) {
        if (name.isEmpty() || !name[0].isDigit())
            continue;
        QFile comm(QStringLiteral("/proc/") + name + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "ModemManager")
            return true;
    }
    return false;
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

PathInfo ExaminePath(const QString& devicePath) {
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
            if (::stat(path.constData(), &st) != 0)
                return ErrnoText(EACCES);
            // Joining a group helps only where the group may use the device,
            // and joining root's is no remedy.
            if ((st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP) && st.st_gid != 0)
                return PermissionText(ErrnoText(EACCES), GroupName(st.st_gid));
            return OwnerOnlyText(ErrnoText(EACCES), UserName(st.st_uid));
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

namespace {

// Without udev running (a container, a minimal system) its monitor says
// nothing, and the kernel's messages may not reach this namespace; the
// kernel still makes and removes the ports' nodes in /dev, which the
// system tells through a file-system watch (inotify) at no cost while idle.
bool WatchDeviceFolder(QObject* owner, std::function<void()> notice) {
    auto* watch = new QFileSystemWatcher(owner);
    if (!watch->addPath(QStringLiteral("/dev"))) {
        delete watch;
        return false;
    }
    QObject::connect(watch, &QFileSystemWatcher::directoryChanged, owner,
                     [notice](const QString&) { notice(); });
    return true;
}

} // namespace

bool WatchPorts(QObject* owner, std::function<void()> notice) {
    if (::access("/run/udev/control", F_OK) != 0)
        return WatchDeviceFolder(owner, std::move(notice));
    const int fd =
        ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
    if (fd < 0)
        return WatchDeviceFolder(owner, std::move(notice));
    struct sockaddr_nl address {};
    address.nl_family = AF_NETLINK;
    address.nl_groups = 2; // udev's monitor: after udev has made the device's node
    if (::bind(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return WatchDeviceFolder(owner, std::move(notice));
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [fd, notice] {
        // Each message is one event of one device, its properties as
        // KEY=VALUE strings; only terminals matter.
        bool tty = false;
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == ENOBUFS) {
                // Events were dropped (a burst from a hub): one of them may
                // have been a terminal's, so the list is looked at again.
                tty = true;
                continue;
            }
            if (n <= 0)
                break;
            tty = tty ||
                  QByteArray::fromRawData(buffer, n).contains(QByteArrayLiteral("SUBSYSTEM=tty\0"));
        }
        if (tty)
            notice();
    });
    QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
    return true;
}

PortFacts ExaminePort(const QString& devicePath) {
    PortFacts facts;
    facts.userName = UserName(geteuid());
    facts.modemManagerRunning = ModemManagerRunning();
    const QByteArray path = QFile::encodeName(devicePath);
    struct stat st;
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0)
        return facts;
    facts.exists = true;
    facts.serial = S_ISCHR(st.st_mode) && IsTerminalDevice(st.st_rdev);
    facts.accessible = ::access(path.constData(), R_OK | W_OK) == 0;
    facts.owner = UserName(st.st_uid);
    facts.group = GroupName(st.st_gid);
    facts.mode = st.st_mode & 07777;
    // Joining root's group gives a user everything, and is no remedy.
    facts.groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP) && st.st_gid != 0;
    facts.sessionHasGroup = SessionHasGroup(st.st_gid);
    facts.userListedInGroup = ListedInGroup(geteuid(), st.st_gid);
    if (S_ISCHR(st.st_mode)) {
        QString program;
        const qint64 pid = HolderOf(path, &program);
        if (pid > 0 && pid != ::getpid()) {
            facts.holderPid = pid;
            facts.holderProgram = program;
            facts.busy = true;
        }
        // The port's own name in sysfs is its device's name in /dev.
        const QString name = QFileInfo(QFileInfo(devicePath).canonicalFilePath()).fileName();
        facts.usb = UsbDeviceOfTty(QString::fromLatin1(kSysfsRoot), name).found;
    }
    return facts;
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
