// The simulated device's set-up and its side that tests and the program
// see: the terminal it plays on, the state file, its behaviour and its
// records. Its own thread, which answers on the terminal, is in
// DeviceSimLoop.cpp.
#include "DeviceSim.h"

#include "ConfigImage.h"
#include "FilePlatform.h"
#include "SystemText.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

// A path as the file code takes it: the same bytes.
QByteArray Native(const std::string& path) {
    return QByteArray(path.data(), qsizetype(path.size()));
}

std::string Reason(const QString& text) {
    return TrimSystemText(text).toStdString();
}

// Where a symbolic link leads, or an empty text for anything else.
std::string LinkTarget(const std::string& path) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    return n > 0 && size_t(n) < sizeof target ? std::string(target, size_t(n)) : std::string();
}

// Whether a link leads to a pseudo-terminal of the kind this program plays
// on, and that terminal is gone: a link that a device left when it ended
// without removing it (killed, say).
bool IsLeftLink(const std::string& target) {
    static const std::string terminals = "/dev/pts/";
    if (target.size() <= terminals.size() || target.compare(0, terminals.size(), terminals) != 0)
        return false;
    for (size_t i = terminals.size(); i < target.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(target[i])))
            return false;
    struct stat st;
    return ::lstat(target.c_str(), &st) != 0 && errno == ENOENT;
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

bool DeviceSim::ReadStateFile(const std::string& path, SimConfig* config, std::string* error) {
    config->fill(0);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT)
        return true; // no file yet: the first write makes it
    const QByteArray name = Native(path);
    QByteArray bytes;
    QString reason;
    // One byte more than the longest it may hold tells a longer file.
    if (!fileplatform::ReadRegularFile(name, kImageSize + 1, bytes, reason)) {
        *error = path + ": " + Reason(reason);
        return false;
    }
    const QString refusal = fileplatform::ReplaceRefusal(name);
    if (!refusal.isEmpty()) {
        *error = path + ": " + Reason(refusal) + "; the device keeps its configuration in it";
        return false;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    if (bytes.size() == kSimConfigSize) {
        std::copy(data, data + kSimConfigSize, config->begin());
        return true;
    }
    if (bytes.size() == kImageSize && data[0] == 0xFF && data[1] == 0xFF && data[2] == 0x01) {
        std::copy(data + 4, data + kImageSize, config->begin());
        return true;
    }
    *error = path + ": holds " +
             (bytes.size() > kImageSize ? "more than 155" : std::to_string(bytes.size())) +
             " bytes, not a configuration (151 or 155 bytes)";
    return false;
}

std::string DeviceSim::LinkRefusal(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::string() : ErrnoText(path.c_str());
    if (S_ISLNK(st.st_mode) && IsLeftLink(LinkTarget(path)))
        return std::string();
    return path + ": already exists and is no link left by a simulated device; it is left as it is "
                  "(remove it, or name another path)";
}

bool DeviceSim::LoadState(std::string* error) {
    if (statePath_.empty())
        return true;
    std::string problem;
    if (ReadStateFile(statePath_, &config_, &problem))
        return true;
    if (error)
        *error = problem;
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
    // As the configurator saves: through a temporary file of a new name
    // beside it, which takes the name once complete.
    const QByteArray content(reinterpret_cast<const char*>(config.data()),
                             qsizetype(config.size()));
    QString reason;
    if (!fileplatform::ReplaceRegularFile(Native(path), content, false, reason))
        Log("cannot keep the configuration in " + path + ": " + Reason(reason));
}

bool DeviceSim::PlaceLink(const std::string& terminal, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    struct stat st;
    if (::lstat(linkPath_.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return fail(ErrnoText(linkPath_.c_str()));
        // A new link takes no place of anything: symlink never replaces.
        if (::symlink(terminal.c_str(), linkPath_.c_str()) != 0)
            return fail(ErrnoText(linkPath_.c_str()));
        return true;
    }
    // The link this device made before it vanished moves with it; anything
    // else there must be a link left by a device.
    const bool own =
        S_ISLNK(st.st_mode) && !linkedTo_.empty() && LinkTarget(linkPath_) == linkedTo_;
    if (!own) {
        const std::string refusal = LinkRefusal(linkPath_);
        if (!refusal.empty())
            return fail(refusal);
    }
    // Replaced in one step, so the link never dangles while it moves: a new
    // link of a name nobody has (symlink never replaces) beside it takes
    // its name.
    const size_t slash = linkPath_.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : linkPath_.substr(0, slash + 1);
    const std::string base =
        linkPath_.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 200);
    std::string temp;
    for (int attempt = 0;; ++attempt) {
        temp = folder + "." + base + "." +
               QString::number(QRandomGenerator::global()->generate(), 36).toStdString();
        if (::symlink(terminal.c_str(), temp.c_str()) == 0)
            break;
        if (errno != EEXIST || attempt >= 100)
            return fail(ErrnoText(linkPath_.c_str()));
    }
    if (::rename(temp.c_str(), linkPath_.c_str()) != 0) {
        const std::string why = ErrnoText(linkPath_.c_str());
        ::unlink(temp.c_str());
        return fail(why);
    }
    return true;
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
        if (!PlaceLink(name, error)) {
            CloseTerminal();
            return false;
        }
        linkedTo_ = name;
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
    if (!linkPath_.empty() && !linkedTo_.empty() && LinkTarget(linkPath_) == linkedTo_)
        ::unlink(linkPath_.c_str());
    linkedTo_.clear();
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
