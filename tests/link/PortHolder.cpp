// A second program for the tests of exclusive use: it opens a port with the
// serial port unit and reports the result as one line on standard output.
//
//   link_port_holder hold PATH      open, report, keep the port until
//                                   standard input closes
//   link_port_holder try PATH [UID] open (as user UID when given), report,
//                                   close and end
// The line is "OPEN" or "FAIL " followed by LastPortError.

#include "UComPort.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QByteArray mode = argv[1];
    if (mode == "try" && argc >= 4) {
        const uid_t uid = static_cast<uid_t>(std::strtoul(argv[3], nullptr, 10));
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) {
            std::printf("NOUSER\n");
            return 3;
        }
    }
    SetDefaultSettings();
    PortSettings.PortName = QString::fromLocal8Bit(argv[2]);
    HANDLE handle = OpenPort();
    if (handle == INVALID_HANDLE_VALUE)
        std::printf("FAIL %s\n", LastPortError.toUtf8().constData());
    else
        std::printf("OPEN\n");
    std::fflush(stdout);
    if (mode == "hold" && handle != INVALID_HANDLE_VALUE) {
        char line[64];
        while (std::fgets(line, sizeof line, stdin)) {
        }
    }
    if (handle != INVALID_HANDLE_VALUE)
        ClosePort(handle);
    return 0;
}
