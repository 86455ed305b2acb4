// The simulated device's set-up and its side that tests and the program
// see: the terminal it plays on, the state file, its behaviour and its
// records. Its own thread, which answers on the terminal, is in
// DeviceSimLoop.cpp.
#include "DeviceSim.h"

#include "ConfigImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

void SetCloseOnExec(int fd) {
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

const std::vector<uint8_t>& DeviceSim::BusPacket() {
    static const std::vector<uint8_t> packet = {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F};
    return packet;
}

DeviceSim::DeviceSim() = default;

DeviceSim::~DeviceSim() {
    Stop();
}

void DeviceSim::SetStateFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    statePath_ = path;
}

void DeviceSim::SetLinkPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    linkPath_ = path;
}

bool DeviceSim::LoadState(std::string* error) {
    if (statePath_.empty())
        return true;
    std::ifstream in(statePath_, std::ios::binary);
    if (!in)
        return true; // no file yet: start from zeros
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (bytes.size() == static_cast<size_t>(kSimConfigSize)) {
        std::copy(bytes.begin(), bytes.end(), config_.begin());
        return true;
    }
    if (bytes.size() == static_cast<size_t>(kImageSize) && bytes[0] == 0xFF && bytes[1] == 0xFF &&
        bytes[2] == 0x01) {
        std::copy(bytes.begin() + 4, bytes.end(), config_.begin());
        return true;
    }
    if (error)
        *error = statePath_ + ": holds " + std::to_string(bytes.size()) +
                 " bytes, not a configuration (151 or 155 bytes)";
    return false;
}

void DeviceSim::SaveState(const SimConfig& config) {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = statePath_;
    }
    if (path.empty())
        return;
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(config.data()), config.size());
        if (!out)
            return;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        std::remove(temp.c_str());
}

bool DeviceSim::OpenTerminal(std::string* error) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        if (error)
            *error = ErrnoText("posix_openpt");
        return false;
    }
    SetCloseOnExec(master);
    char name[256];
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name, sizeof name) != 0) {
        if (error)
            *error = ErrnoText("pseudo-terminal");
        ::close(master);
        return false;
    }
    // The device keeps the other end open as well, so that the terminal
    // stays usable while no program has it open.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        if (error)
            *error = ErrnoText(name);
        ::close(master);
        return false;
    }
    // Raw mode: every byte passes unchanged, nothing is echoed.
    struct termios tio;
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        ::cfsetispeed(&tio, B19200);
        ::cfsetospeed(&tio, B19200);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    master_ = master;
    slave_ = slave;
    portPath_ = name;
    gone_ = false;
    if (!linkPath_.empty()) {
        // Replaced in one step, so the link never dangles while it moves.
        const std::string temp = linkPath_ + ".new";
        ::unlink(temp.c_str());
        if (::symlink(name, temp.c_str()) != 0 || ::rename(temp.c_str(), linkPath_.c_str()) != 0) {
            if (error)
                *error = ErrnoText(linkPath_.c_str());
            ::unlink(temp.c_str());
            CloseTerminal();
            return false;
        }
    }
    return true;
}

void DeviceSim::CloseTerminal() {
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = -1;
    slave_ = -1;
}

bool DeviceSim::Start(std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_)
        return true;
    if (!LoadState(error))
        return false;
    if (::pipe(wake_) != 0) {
        if (error)
            *error = ErrnoText("pipe");
        return false;
    }
    for (int fd : wake_) {
        SetCloseOnExec(fd);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    if (!OpenTerminal(error)) {
        ::close(wake_[0]);
        ::close(wake_[1]);
        wake_[0] = wake_[1] = -1;
        return false;
    }
    stop_ = false;
    running_ = true;
    thread_ = std::thread(&DeviceSim::Run, this);
    return true;
}

void DeviceSim::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_)
            return;
    }
    {
        std::lock_guard<std::mutex> lock(sleepMutex_);
        stop_ = true;
    }
    sleepCv_.notify_all();
    Wake();
    if (thread_.joinable())
        thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    CloseTerminal();
    if (!linkPath_.empty()) {
        char target[256];
        const ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target - 1);
        if (n >= 0 && std::string(target, static_cast<size_t>(n)) == portPath_)
            ::unlink(linkPath_.c_str());
    }
    ::close(wake_[0]);
    ::close(wake_[1]);
    wake_[0] = wake_[1] = -1;
    running_ = false;
}

std::string DeviceSim::PortPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return portPath_;
}

std::string DeviceSim::DevicePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return linkPath_.empty() ? portPath_ : linkPath_;
}

void DeviceSim::SetBehaviour(const SimBehaviour& behaviour) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        behaviour_ = behaviour;
        NoteCapture();
    }
    Wake();
}

void DeviceSim::Update(const std::function<void(SimBehaviour&)>& change) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        change(behaviour_);
        NoteCapture();
    }
    Wake();
}

void DeviceSim::NoteCapture() {
    const std::vector<uint8_t>& capture = behaviour_.busCapture;
    if (capture.empty())
        capture_.reset();
    else if (!capture_ || *capture_ != capture)
        capture_ = std::make_shared<const std::vector<uint8_t>>(capture);
}

SimBehaviour DeviceSim::BehaviourCopy() {
    // The capture steps aside while the rest is copied: the loop takes a
    // copy on every turn, a thousand turns a second while replaying.
    std::vector<uint8_t> capture;
    capture.swap(behaviour_.busCapture);
    SimBehaviour copy = behaviour_;
    behaviour_.busCapture.swap(capture);
    return copy;
}

SimConfig DeviceSim::Config() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return config_;
}

void DeviceSim::SetConfig(const SimConfig& config) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        config_ = config;
    }
    Wake();
}

std::vector<std::vector<uint8_t>> DeviceSim::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<uint8_t> DeviceSim::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::vector<std::vector<uint8_t>> DeviceSim::BusSent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return busSent_;
}

void DeviceSim::ClearRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
    received_.clear();
    busSent_.clear();
}

bool DeviceSim::WaitForRequests(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return recorded_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return requests_.size() >= count; });
}

bool DeviceSim::WaitForBusSent(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return recorded_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return busSent_.size() >= count; });
}

bool DeviceSim::Gone() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return gone_;
}

void DeviceSim::VanishNow() {
    // The device's thread does it, between two of its writes.
    vanishNow_ = true;
    Wake();
}

bool DeviceSim::Reappear(std::string* error) {
    std::string path;
    std::function<void(const std::string&)> listener;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_ || !gone_) {
            if (error)
                *error = "the device has not vanished";
            return false;
        }
        if (!OpenTerminal(error))
            return false;
        reappearPending_ = false;
        path = portPath_;
        listener = pathListener_;
    }
    Wake();
    if (listener)
        listener(path);
    return true;
}

void DeviceSim::SetPathListener(std::function<void(const std::string&)> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    pathListener_ = std::move(listener);
}

void DeviceSim::SetLogger(std::function<void(const std::string&)> logger) {
    std::lock_guard<std::mutex> lock(mutex_);
    logger_ = std::move(logger);
}

void DeviceSim::Log(const std::string& line) {
    std::function<void(const std::string&)> logger;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        logger = logger_;
    }
    if (logger)
        logger(line);
}
