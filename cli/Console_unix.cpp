// Terminals take UTF-8 as it comes: the bytes go out unchanged.
#include "Console.h"

#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

bool WriteOutput(std::FILE* stream, const QByteArray& bytes) {
    // A short count is a failure. Success means the stream took the bytes, which may still sit in
    // its buffer.
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
}

long long ReadInput(char* data, long long maxBytes, int waitMs) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    // A closed pipe also ends the wait; read then gives 0, the end of the input. A negative waitMs
    // waits without limit.
    const int ready = ::poll(&in, 1, waitMs);
    if (ready < 0)
        return errno == EINTR ? kNothingYet : -1;
    if (ready == 0)
        return kNothingYet;
    const ssize_t n = ::read(STDIN_FILENO, data, static_cast<size_t>(maxBytes));
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return kNothingYet;
    return n;
}

bool TerminalControls(std::FILE* stream, int* rows) {
    const int fd = ::fileno(stream);
    // The descriptor is negative when the stream has none.
    if (fd < 0 || !::isatty(fd))
        return false;
    if (rows) {
        winsize size{};
        *rows = ::ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_row : 0;
    }
    return true;
}
