// File names, regular files and standard descriptors on POSIX systems.
#include "FilePlatform.h"
#include "PosixText.h"

#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileplatform {
namespace {

// Closes a descriptor when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the system's verdict (a delayed write error).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Opens a regular file for reading. The name is looked at first, so that a
// device is never opened and nothing waits for a pipe's writer; the name may
// change in between, so the open does not block either, and what it opened
// is looked at again.
int OpenRegular(const QByteArray& name, QString& error) {
    struct stat st;
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0) {
        error = ErrnoText(name.isEmpty() ? ENOENT : errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = NotRegularText(FileKindText(st.st_mode));
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = NotRegularText(FileKindText(st.st_mode));
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes all of data; false with the system's reason when it was not all
// taken. *written counts what was.
bool WriteAll(int fd, const char* data, qint64 size, QString& error, qint64* written = nullptr) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = ErrnoText(n < 0 ? errno : EIO);
            return false;
        }
        data += n;
        size -= n;
        if (written)
            *written += n;
    }
    return true;
}

// Copies whatever the file `from` holds after its first `skip` bytes.
bool CopyTail(const QByteArray& from, qint64 skip, int to, QString& error) {
    Descriptor in(OpenRegular(from, error));
    if (in.get() < 0)
        return false;
    if (::lseek(in.get(), skip, SEEK_SET) < 0) {
        error = ErrnoText(errno);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = ErrnoText(errno);
            return false;
        }
        if (n == 0)
            return true;
        if (!WriteAll(to, buffer, n, error))
            return false;
    }
}

// Where a replacement goes: the name itself, or the regular file its links
// lead to, so that the links stay links.
struct Target {
    QByteArray path;
    bool exists = false;
    struct stat st {};
};

// Why the existing regular file target may not be replaced, or an empty
// text. A file that nobody may write (its mode grants no writing) is
// read-only for everybody, its owner and the superuser included, as the
// read-only attribute is on Windows: replacing it would undo what its owner
// set. A file that this user may not write is read-only for this user.
QString WriteRefusal(const Target& target) {
    if ((target.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return ReadOnlyText();
    if (::faccessat(AT_FDCWD, target.path.constData(), W_OK, AT_EACCESS) == 0)
        return QString();
    if (errno == EACCES || errno == EPERM)
        return ReadOnlyText();
    return ErrnoText(errno); // a read-only file system, say
}

bool Resolve(const QByteArray& name, Target& target, QString& error) {
    if (name.isEmpty()) {
        error = ErrnoText(ENOENT);
        return false;
    }
    struct stat own;
    if (::lstat(name.constData(), &own) != 0) {
        if (errno != ENOENT) {
            error = ErrnoText(errno);
            return false;
        }
        target.path = name;
        return true;
    }
    if (S_ISLNK(own.st_mode)) {
        // A link that leads nowhere is refused: following it would create a
        // file in a place the name does not show.
        if (::stat(name.constData(), &target.st) != 0) {
            error = errno == ENOENT ? DanglingLinkText() : ErrnoText(errno);
            return false;
        }
        if (!S_ISREG(target.st.st_mode)) {
            error = NotRegularText(FileKindText(target.st.st_mode));
            return false;
        }
        char* real = ::realpath(name.constData(), nullptr);
        if (!real) {
            error = ErrnoText(errno);
            return false;
        }
        target.path = QByteArray(real);
        std::free(real);
    } else if (!S_ISREG(own.st_mode)) {
        error = NotRegularText(FileKindText(own.st_mode));
        return false;
    } else {
        target.path = name;
        target.st = own;
    }
    target.exists = true;
    error = WriteRefusal(target);
    return error.isEmpty();
}

// The temporary files of the saves under way, in fixed places that the
// interrupt handler reads without allocating or locking. A place is free,
// being filled, noted, or taken by the handler.
enum : int { kFree, kFilling, kNoted, kRemoving };
struct UnfinishedPlace {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
UnfinishedPlace gUnfinished[16];

// The signals that end a program unasked: Ctrl+C, kill, a closed terminal.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RemoveUnfinishedAndEnd(int signal) {
    for (UnfinishedPlace& place : gUnfinished) {
        int noted = kNoted;
        if (place.state.compare_exchange_strong(noted, kRemoving))
            ::unlink(place.path);
    }
    // Raised again with the default action, the signal ends the program as it
    // would have without this handler, once the handler returns.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
}

// Keeps the interrupts away from this thread while a temporary file is made
// and noted, so that none can be made without being noted.
class InterruptsHeld {
  public:
    InterruptsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : kInterrupts)
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &old_);
    }
    ~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

  private:
    sigset_t old_;
};

// Creates a temporary file beside path, named after it and hidden, and notes
// it as unfinished (ForgetUnfinished once it took its name or was removed).
int CreateBeside(const QByteArray& path, mode_t mode, QByteArray& tempPath, QString& error) {
    const InterruptsHeld held;
    const int slash = path.lastIndexOf('/');
    const QByteArray dir = path.left(slash + 1);
    // Room for the suffix within the usual limit of 255 bytes a name.
    const QByteArray base = path.mid(slash + 1).left(200);
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(8, 'x');
        for (char& c : suffix)
            c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        tempPath = dir + '.' + base + '.' + suffix;
        const int fd = ::open(tempPath.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            NoteUnfinished(tempPath);
            return fd;
        }
        if (errno != EEXIST) {
            error = ErrnoText(errno);
            return -1;
        }
    }
    error = ErrnoText(EEXIST);
    return -1;
}

// Gives the temporary file the replaced file's owner, group and mode. The
// owner first: changing it may clear the set-id bits of the mode.
bool KeepOwnerAndMode(int fd, const struct stat& old, QString& error) {
    struct stat now;
    if (::fstat(fd, &now) != 0) {
        error = ErrnoText(errno);
        return false;
    }
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        error = OwnerNotKeptText(ErrnoText(errno));
        return false;
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        error = ErrnoText(errno);
        return false;
    }
    return true;
}

// Gives the finished temporary file its name. A new file must not replace
// something that appeared under its name meanwhile.
bool Commit(const QByteArray& tempPath, const Target& target, QString& error) {
    if (!target.exists) {
        if (::renameat2(AT_FDCWD, tempPath.constData(), AT_FDCWD, target.path.constData(),
                        RENAME_NOREPLACE) == 0)
            return true;
        // Only file systems that cannot refuse to replace go on to a plain
        // rename.
        if (errno != EINVAL && errno != ENOSYS) {
            error = ErrnoText(errno);
            return false;
        }
    }
    if (::rename(tempPath.constData(), target.path.constData()) != 0) {
        error = ErrnoText(errno);
        return false;
    }
    return true;
}

// Makes the new name last across a crash; a failure here loses nothing.
void SyncFolderOf(const QByteArray& path) {
    const int slash = path.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : path.left(slash + 1);
    Descriptor folder(::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
}

} // namespace

bool NameFromText(const QString& text, QByteArray& name) {
    if (text.contains(QChar::ReplacementCharacter) || text.contains(QChar(0)))
        return false;
    name = QFile::encodeName(text);
    return QFile::decodeName(name) == text;
}

QString NameText(const QByteArray& name) {
    return QFile::decodeName(name);
}

void CommandLineArguments(int argc, char** argv, QStringList& texts, QList<QByteArray>& names) {
    for (int i = 1; i < argc; ++i) {
        texts << QString::fromLocal8Bit(argv[i]);
        names << QByteArray(argv[i]);
    }
}

bool ReadRegularFile(const QByteArray& name, qint64 maxBytes, QByteArray& data, QString& error) {
    data.clear();
    Descriptor fd(OpenRegular(name, error));
    if (fd.get() < 0)
        return false;
    data.resize(maxBytes);
    qint64 got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd.get(), data.data() + got, static_cast<size_t>(maxBytes - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = ErrnoText(errno);
            data.clear();
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    data.resize(got);
    return true;
}

QString ReplaceRefusal(const QByteArray& name) {
    Target target;
    QString error;
    return Resolve(name, target, error) ? QString() : error;
}

bool ReplaceRegularFile(const QByteArray& name, const QByteArray& head, bool keepTail,
                        QString& error) {
    Target target;
    if (!Resolve(name, target, error))
        return false;
    QByteArray tempPath;
    // A new file gets the usual mode less the umask; a replaced file's mode
    // is set below, and nobody else may open the file before that.
    Descriptor fd(CreateBeside(target.path, target.exists ? 0600 : 0666, tempPath, error));
    if (fd.get() < 0)
        return false;
    const bool written =
        (!target.exists || KeepOwnerAndMode(fd.get(), target.st, error)) &&
        WriteAll(fd.get(), head.constData(), head.size(), error) &&
        (!keepTail || !target.exists || CopyTail(target.path, head.size(), fd.get(), error));
    bool ok = written;
    if (ok && ::fsync(fd.get()) != 0) {
        error = ErrnoText(errno);
        ok = false;
    }
    if (!fd.Close() && ok) {
        error = ErrnoText(errno);
        ok = false;
    }
    if (ok)
        ok = Commit(tempPath, target, error);
    if (!ok)
        ::unlink(tempPath.constData());
    ForgetUnfinished(tempPath);
    if (!ok)
        return false;
    SyncFolderOf(target.path);
    return true;
}

struct FileReader::Open_ {
    Descriptor fd;
    explicit Open_(int f) : fd(f) {}
};

FileReader::FileReader() = default;
FileReader::~FileReader() = default;

bool FileReader::Open(const QByteArray& name, QString& error) {
    open_.reset();
    const int fd = OpenRegular(name, error);
    if (fd < 0)
        return false;
    open_ = std::make_unique<Open_>(fd);
    return true;
}

qint64 FileReader::Read(char* data, qint64 maxBytes, QString& error) {
    if (!open_) {
        error = ErrnoText(EBADF);
        return -1;
    }
    for (;;) {
        const ssize_t n = ::read(open_->fd.get(), data, static_cast<size_t>(maxBytes));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = ErrnoText(errno);
        return n;
    }
}

struct FileReplacement::Open_ {
    Target target;
    QByteArray tempPath;
    Descriptor fd;
    explicit Open_(int f) : fd(f) {}
};

FileReplacement::FileReplacement() = default;

FileReplacement::~FileReplacement() {
    // A file whose commit failed stays, as what was written.
    if (!committed_)
        Abandon();
}

bool FileReplacement::Begin(const QByteArray& name, QString& error) {
    Abandon();
    committed_ = false;
    Target target;
    if (!Resolve(name, target, error))
        return false;
    QByteArray tempPath;
    const int fd = CreateBeside(target.path, target.exists ? 0600 : 0666, tempPath, error);
    if (fd < 0)
        return false;
    open_ = std::make_unique<Open_>(fd);
    open_->target = target;
    open_->tempPath = tempPath;
    if (target.exists && !KeepOwnerAndMode(fd, target.st, error)) {
        Abandon();
        return false;
    }
    written_ = 0;
    return true;
}

bool FileReplacement::Write(const char* data, qint64 size, QString& error) {
    if (!open_ || open_->fd.get() < 0) {
        error = ErrnoText(EBADF);
        return false;
    }
    return WriteAll(open_->fd.get(), data, size, error, &written_);
}

bool FileReplacement::Commit(QString& error) {
    if (!open_) {
        error = ErrnoText(EBADF);
        return false;
    }
    // Finished either way: it takes the name, or it stays as what was written.
    committed_ = true;
    ForgetUnfinished(open_->tempPath);
    if (open_->fd.get() >= 0) {
        if (::fsync(open_->fd.get()) != 0) {
            error = ErrnoText(errno);
            return false;
        }
        if (!open_->fd.Close()) {
            error = ErrnoText(errno);
            return false;
        }
    }
    if (!fileplatform::Commit(open_->tempPath, open_->target, error))
        return false;
    SyncFolderOf(open_->target.path);
    open_.reset();
    return true;
}

void FileReplacement::Abandon() {
    if (!open_)
        return;
    ::unlink(open_->tempPath.constData());
    ForgetUnfinished(open_->tempPath);
    open_.reset();
}

QByteArray FileReplacement::TemporaryName() const {
    return open_ ? open_->tempPath : QByteArray();
}

void NoteUnfinished(const QByteArray& path) {
    if (path.size() >= PATH_MAX)
        return; // no path the system takes
    for (UnfinishedPlace& place : gUnfinished) {
        int free = kFree;
        if (!place.state.compare_exchange_strong(free, kFilling))
            continue;
        std::memcpy(place.path, path.constData(), size_t(path.size()) + 1);
        place.state.store(kNoted);
        return;
    }
}

void ForgetUnfinished(const QByteArray& path) {
    for (UnfinishedPlace& place : gUnfinished) {
        if (place.state.load() != kNoted || std::strcmp(place.path, path.constData()) != 0)
            continue;
        // Left as it is when the handler has taken it: the program is ending.
        int noted = kNoted;
        place.state.compare_exchange_strong(noted, kFree);
        return;
    }
}

void RemoveUnfinishedFilesOnInterrupt() {
    for (int signal : kInterrupts) {
        struct sigaction old;
        if (::sigaction(signal, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) ||
            old.sa_handler != SIG_DFL)
            continue; // ignored (nohup) or handled by the program itself
        struct sigaction action {};
        action.sa_handler = RemoveUnfinishedAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

void EnsureStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is taken, and every lower one is open.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened < 0)
            ::_exit(127); // nothing can be told; going on would risk worse
        if (opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

} // namespace fileplatform
