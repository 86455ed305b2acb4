#pragma once
// Helpers for the tests that talk to a port: a bare pseudo-terminal whose
// far end the test drives itself, a stopwatch, and the checks on the unit's
// error texts.

#include "DeviceLine.h"
#include "UComPort.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Test failures name the line's state rather than its number.
inline void PrintTo(Quiet quiet, std::ostream* os) {
    *os << (quiet == Quiet::Yes  ? "Quiet::Yes"
            : quiet == Quiet::No ? "Quiet::No"
                                 : "Quiet::CannotTell");
}

// A pseudo-terminal; the test writes and reads its far end directly.
class TestPty {
  public:
    TestPty();
    ~TestPty();
    TestPty(const TestPty&) = delete;
    TestPty& operator=(const TestPty&) = delete;

    bool ok() const { return master_ >= 0; }
    QString Path() const { return QString::fromStdString(path_); }
    int TerminalFd() const { return slave_; }

    void Send(const std::vector<uint8_t>& bytes);
    // Reads what the port sent, waiting at most timeoutMs for count bytes.
    std::vector<uint8_t> Receive(size_t count, int timeoutMs);
    // Closes the far end: the device is gone.
    void Hangup();

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

class Stopwatch {
  public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    long long Ms() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }

  private:
    std::chrono::steady_clock::time_point start_;
};

// Opens path with the default settings.
HANDLE OpenAt(const QString& path);

// True when text has no trailing blank, control character or full stop.
bool TrimmedAtEnd(const QString& text);

// Runs the port-holder helper program with arguments; returns its process,
// whose lines testsupport::NextLine reads.
class QProcess;
QProcess* StartHolder(const QStringList& args);
