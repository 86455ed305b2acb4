/*
 * Gives a test the far end of a serial line. TestPty keeps the master side of a pseudo-terminal,
 * and OpenAt opens the terminal side through the port code by its path. A master_ of -1 means no
 * far end, after a failed setup as after Hangup, and makes Send and Receive do nothing.
 */
#include "LinkTestSupport.h"

#include <QProcess>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

TestPty::TestPty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return;
    char name[256];
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0) {
        ::close(master_);
        // ok() and Hangup go by this -1; the old number would be closed a second time.
        master_ = -1;
        return;
    }
    path_ = name;
    // Held open here too, in raw mode, so that nothing is echoed before the
    // unit opens it and the terminal outlives the unit's close.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    struct termios tio;
    if (slave_ >= 0 && ::tcgetattr(slave_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave_, TCSANOW, &tio);
    }
}

TestPty::~TestPty() {
    if (slave_ >= 0)
        ::close(slave_);
    Hangup();
}

void TestPty::Send(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

// The timeout covers the whole call: after 300 of 2000 ms, poll waits at most 1700. On timeout or
// error the bytes so far are returned, so callers check the size.
std::vector<uint8_t> TestPty::Receive(size_t count, int timeoutMs) {
    std::vector<uint8_t> bytes;
    Stopwatch watch;
    while (master_ >= 0 && bytes.size() < count) {
        const long long left = timeoutMs - watch.Ms();
        if (left <= 0)
            break;
        struct pollfd pfd = {master_, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(left)) <= 0)
            break;
        uint8_t chunk[256];
        // Never asks for more than count, so bytes of a following request stay for the next
        // Receive.
        const size_t want = std::min(count - bytes.size(), sizeof chunk);
        const ssize_t n = ::read(master_, chunk, want);
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void TestPty::Hangup() {
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

HANDLE OpenAt(const QString& path) {
    SetDefaultSettings();
    // OpenPort takes its settings from the shared PortSettings, so defaults come first and the
    // path after them.
    PortSettings.PortName = path;
    return OpenPort();
}

bool TrimmedAtEnd(const QString& text) {
    return !text.isEmpty() && text.back().unicode() > 32 && text.back() != QLatin1Char('.');
}

QProcess* StartHolder(const QStringList& args) {
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(QStringLiteral(PORT_HOLDER_EXE), args);
    process->waitForStarted(5000);
    return process;
}
