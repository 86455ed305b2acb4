// Names that are no regular file, met by the file code that the window and
// the command-line tool share: refused at once, never opened, never
// replaced. Links to regular files, names that are no text, long files and
// other users' files are handled as the system has them.
#include "ConfigFile.h"
#include "FilePlatform.h"
#include "TestFolders.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using testsupport::Entries;

namespace {

// Runs the load and save functions against real nodes in a temporary folder: pipes, devices,
// folders, sockets, links, read-only files and files of another owner. The helpers make and read
// files through plain system calls, so the expected content does not rest on the code under test.
// Busy() and GoodFile() supply two contents that are easy to tell apart, one for the image in
// memory and one for the file on disk. The refusal test wraps the load and the saves in
// EndsByItself(), keeps an OpenWatch on the node, and compares inode, mode and folder listing with
// what it noted before.
ConfigImage Busy() {
    ConfigImage img;
    InitImage(img);
    // Bytes 0 to 2 keep what InitImage() wrote. From there on the pattern starts with 3 * 5 + 3 =
    // 18 at byte 3 and wraps modulo 256.
    for (int i = 3; i < kImageSize; ++i)
        ImageBytes(img)[i] = uint8_t(i * 5 + 3);
    return img;
}

// Copies the image as raw bytes, so that a comparison covers every field and can be made directly
// with a file's content.
QByteArray Bytes(const ConfigImage& img) {
    return QByteArray(reinterpret_cast<const char*>(ImageBytes(img)), kImageSize);
}

// Makes content that the loader accepts; size must be at least 3 for the leading bytes. Byte i
// holds i * 3 where Busy() holds i * 5 + 3. The difference, 2 * i + 3, is odd and so never 0
// modulo 256: from byte 3 on the two contents differ everywhere, and a partly copied file or image
// cannot pass for a whole one.
QByteArray GoodFile(int size) {
    QByteArray b(size, '\0');
    b[0] = b[1] = char(0xFF);
    b[2] = 0x01;
    for (int i = 3; i < size; ++i)
        b[i] = char(i * 3);
    return b;
}

bool WriteBytes(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure, or a test would go on with a truncated file.
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // The close comes first in the condition, so the descriptor is released even when the write
    // has failed.
    return ::close(fd) == 0 && ok;
}

// A file that cannot be opened gives a marker text instead of an empty array, so a missing file is
// not mistaken for an empty one.
QByteArray ReadBytes(const QByteArray& path) {
    // O_NONBLOCK keeps the open from waiting for a writer should the name turn out to be a pipe.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return "<missing>";
    QByteArray all;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        all.append(buffer, n);
    ::close(fd);
    return all;
}

// Tells whether anything opened a file system node while it watched.
class OpenWatch {
  public:
    explicit OpenWatch(const QByteArray& path) {
        // The descriptor is non-blocking because Opened() has to return at once when no event is
        // queued.
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            ::inotify_add_watch(fd_, path.constData(), IN_OPEN | IN_DONT_FOLLOW);
    }
    ~OpenWatch() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    bool Opened() const {
        // The kernel writes inotify_event records into the buffer, hence the alignment.
        alignas(inotify_event) char buffer[4096];
        // With nothing queued the read fails with EAGAIN and the answer is false. Reading takes
        // events off the queue, so a second call reports only opens made since the first.
        return ::read(fd_, buffer, sizeof buffer) > 0;
    }

  private:
    int fd_ = -1;
};

// Runs an operation that must end by itself. Should it wait for a pipe's
// writer or reader instead, the pipe is opened from here after a generous
// time, so that the test fails instead of hanging.
template <typename Operation>
auto EndsByItself(const QByteArray& fifo, bool* hung, Operation operation) {
    std::mutex m;
    std::condition_variable cv;
    // Shared with the guard thread; read and written only with m locked.
    bool done = false;
    *hung = false;
    std::thread guard([&] {
        std::unique_lock<std::mutex> lock(m);
        // The predicate covers an operation that ends before the guard starts to wait, as well as
        // spurious wakeups. A false result means that 20 seconds passed with done still false.
        if (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
            *hung = true;
            // On Linux, opening a pipe for both reading and writing does not block and counts as
            // both ends, so it releases an open that waits for either a reader or a writer.
            const int fd = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    // The operation runs on the calling thread, so test assertions inside it behave as usual; only
    // the timeout lives in the other thread.
    auto result = operation();
    {
        // Setting the flag under the lock keeps the change from falling between the guard's check
        // and its sleep, where the notification would be lost and the full 20 seconds spent.
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_one();
    // The guard uses this function's locals and may write *hung, so it has to end before the
    // function returns and the caller reads the flag.
    guard.join();
    return result;
}

// Each test gets a new fixture and with it a folder of its own, which QTemporaryDir removes at the
// end. Tests can therefore compare the full folder listing with an exact list.
class HostileFiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Paths stay byte arrays, so a name that is not valid UTF-8 can be passed on unchanged.
    QByteArray Path(const char* name) const { return QFile::encodeName(dir.path()) + '/' + name; }
    QTemporaryDir dir;
};

// What a name leads to, made fresh for each case.
struct Node {
    const char* name;
    const char* kind; // the word the refusal names it by
    // Returns false on failure; the caller then reads errno to tell a missing privilege from a
    // real error.
    std::function<bool(const QByteArray& path)> make;
};

bool MakeSocket(const QByteArray& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The comparison is >= and not >, which leaves room for the terminating zero that the zeroed
    // address supplies.
    if (fd < 0 || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // bind() creates the node in the file system, and it stays there after the descriptor is
    // closed.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

const Node kNodes[] = {
    {"pipe", "канал", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0666) == 0; }},
    // The null device's numbers: as root a save used to replace the device.
    {"device", "символьное устройство",
     [](const QByteArray& p) {
         return ::mknod(p.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
     }},
    {"folder", "каталог", [](const QByteArray& p) { return ::mkdir(p.constData(), 0755) == 0; }},
    {"socket", "сокет", MakeSocket},
};

} // namespace

TEST_F(HostileFiles, WhatIsNoRegularFileIsRefusedAtOnceAndLeftAsItIs) {
    for (const Node& node : kNodes) {
        for (const bool viaLink : {false, true}) {
            SCOPED_TRACE(std::string(viaLink ? "link to " : "") + node.name);
            // The second pass finds the node of the first still there. Both removals are tried
            // because a folder needs rmdir() and the other kinds unlink(); the one that does not
            // fit simply fails.
            const QByteArray target = Path(node.name);
            ::rmdir(target.constData());
            ::unlink(target.constData());
            if (!node.make(target)) {
                if (errno == EPERM)
                    continue; // making device nodes needs root
                FAIL() << std::strerror(errno);
            }
            const QByteArray name = viaLink ? Path("link.tvr") : target;
            if (viaLink) {
                ::unlink(name.constData());
                ASSERT_EQ(::symlink(target.constData(), name.constData()), 0);
            }
            struct stat before;
            // lstat() describes the node without opening it, so it does not disturb the watch set
            // up below.
            ASSERT_EQ(::lstat(target.constData(), &before), 0);
            const QList<QByteArray> entries = Entries(QFile::encodeName(dir.path()));
            const QString refusal = fileplatform::NotRegularText(QString::fromUtf8(node.kind));
            // Always on the target, also when the code is given the link: an open through the link
            // reaches the target and is reported there.
            OpenWatch watch(target);
            ASSERT_TRUE(watch.ok());

            // Filled beforehand, so that the comparison after the load shows whether a refused
            // load touched the caller's image.
            ConfigImage img = Busy();
            QString error;
            bool hung = false;
            EXPECT_EQ(EndsByItself(target, &hung, [&] { return LoadConfigFile(name, img, error); }),
                      LoadStatus::Failed);
            EXPECT_FALSE(hung) << "the load waited for the other end";
            EXPECT_EQ(error, refusal);
            EXPECT_EQ(Bytes(img), Bytes(Busy()));

            // The check made ahead of a save must give the same text as the save itself.
            EXPECT_EQ(SaveRefusal(QFile::decodeName(name)), refusal);
            for (const bool keepTail : {false, true}) {
                // Cleared so that a text left by the previous call cannot satisfy the comparison.
                error.clear();
                EXPECT_FALSE(EndsByItself(target, &hung, [&] {
                    return keepTail ? UpdateConfigFile(name, Busy(), error)
                                    : SaveConfigFile(name, Busy(), error);
                }));
                EXPECT_FALSE(hung) << "the save waited for the other end";
                EXPECT_EQ(error, refusal);
            }

            // Asked once after the load, the check and both saves, so an open made by any of them
            // fails the test.
            EXPECT_FALSE(watch.Opened()) << "the node itself was opened";
            struct stat after;
            ASSERT_EQ(::lstat(target.constData(), &after), 0);
            // A save that renames a new file over the name would leave a different inode number
            // here.
            EXPECT_EQ(after.st_ino, before.st_ino) << "the node was replaced";
            EXPECT_EQ(after.st_mode, before.st_mode);
            if (viaLink) {
                ASSERT_EQ(::lstat(name.constData(), &after), 0);
                EXPECT_TRUE(S_ISLNK(after.st_mode)) << "the link was replaced";
            }
            EXPECT_EQ(Entries(QFile::encodeName(dir.path())), entries) << "something was left";
        }
    }
}

TEST_F(HostileFiles, LinkThatLeadsNowhereIsNotFollowed) {
    const QByteArray nowhere = Path("nowhere.tvr");
    const QByteArray link = Path("dangling.tvr");
    ASSERT_EQ(::symlink(nowhere.constData(), link.constData()), 0);
    ConfigImage img = Busy();
    QString error;
    EXPECT_EQ(LoadConfigFile(link, img, error), LoadStatus::Failed);
    // For the load any error text will do; the saves must give the dangling link text exactly.
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(SaveConfigFile(link, Busy(), error));
    EXPECT_EQ(error, fileplatform::DanglingLinkText());
    EXPECT_EQ(SaveRefusal(QFile::decodeName(link)), fileplatform::DanglingLinkText());
    // Only the link may be listed: a save that followed it would have created nowhere.tvr, and an
    // unfinished one could leave a temporary file.
    EXPECT_EQ(Entries(QFile::encodeName(dir.path())), QList<QByteArray>{"dangling.tvr"});
}

TEST_F(HostileFiles, LinksToARegularFileLeadToItAndStayLinks) {
    // A chain of links, the file in another folder: the file is replaced in
    // its own folder, and every link keeps leading to it.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QByteArray file = QFile::encodeName(other.path()) + "/car.tvr";
    const QByteArray first = Path("first.tvr"), second = Path("second.tvr");
    ASSERT_TRUE(WriteBytes(file, GoodFile(kImageSize)));
    ASSERT_EQ(::symlink(file.constData(), second.constData()), 0);
    // A relative target is resolved from the folder of the link, not from the working directory,
    // so the code has to do the same when it follows the chain.
    ASSERT_EQ(::symlink("second.tvr", first.constData()), 0);

    ConfigImage img = Busy();
    QString error;
    ASSERT_EQ(LoadConfigFile(first, img, error), LoadStatus::Loaded) << error.toStdString();
    EXPECT_EQ(Bytes(img), GoodFile(kImageSize));

    EXPECT_TRUE(SaveRefusal(QFile::decodeName(first)).isEmpty());
    ASSERT_TRUE(SaveConfigFile(first, Busy(), error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(file), Bytes(Busy()));
    struct stat st;
    for (const QByteArray& link : {first, second}) {
        ASSERT_EQ(::lstat(link.constData(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link.constData();
    }
    EXPECT_EQ(Entries(QFile::encodeName(dir.path())),
              (QList<QByteArray>{"first.tvr", "second.tvr"}));
    EXPECT_EQ(Entries(QFile::encodeName(other.path())), QList<QByteArray>{"car.tvr"});
}

TEST_F(HostileFiles, NamesThatAreNoTextReachTheSystemByteForByte) {
    const QByteArray name = Path("out\xff.tvr");
    QString error;
    ASSERT_TRUE(SaveConfigFile(name, Busy(), error)) << error.toStdString();
    EXPECT_EQ(Entries(QFile::encodeName(dir.path())), QList<QByteArray>{"out\xff.tvr"});
    EXPECT_EQ(ReadBytes(name), Bytes(Busy()));
    ConfigImage img;
    InitImage(img);
    EXPECT_EQ(LoadConfigFile(name, img, error), LoadStatus::Loaded) << error.toStdString();
    EXPECT_EQ(Bytes(img), Bytes(Busy()));

    // As text (the window's file dialog shows the stray byte as U+FFFD) the
    // name cannot be handed on unchanged: refused, and nothing is made of a
    // similar name.
    const QString shown = QFile::decodeName(name);
    // Guards the rest of the test: if decoding kept the byte in some other way, the refusals below
    // would not be put to the test.
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
    InitImage(img);
    EXPECT_EQ(LoadConfigFile(shown, img, error), LoadStatus::Failed);
    EXPECT_EQ(error, fileplatform::UnrepresentableNameText());
    EXPECT_FALSE(SaveConfigFile(shown, Busy(), error));
    EXPECT_EQ(error, fileplatform::UnrepresentableNameText());
    EXPECT_EQ(SaveRefusal(shown), fileplatform::UnrepresentableNameText());
    EXPECT_EQ(Entries(QFile::encodeName(dir.path())), QList<QByteArray>{"out\xff.tvr"});
    ::unlink(name.constData()); // Qt could not remove it with the folder
}

TEST_F(HostileFiles, ChangingAFileKeepsWhatFollowsTheImage) {
    const QByteArray name = Path("long.tvr");
    // Longer than the image, so old.mid(kImageSize) is a tail that is not empty.
    const QByteArray old = GoodFile(400);
    ASSERT_TRUE(WriteBytes(name, old));
    QString error;
    ASSERT_TRUE(UpdateConfigFile(name, Busy(), error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(name), Bytes(Busy()) + old.mid(kImageSize));
    // A save replaces the whole content.
    ASSERT_TRUE(SaveConfigFile(name, Busy(), error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(name), Bytes(Busy()));
    // A short or missing file simply gets the image.
    ASSERT_TRUE(WriteBytes(name, "short"));
    ASSERT_TRUE(UpdateConfigFile(name, Busy(), error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(name), Bytes(Busy()));
    EXPECT_EQ(Entries(QFile::encodeName(dir.path())), QList<QByteArray>{"long.tvr"});
}

TEST_F(HostileFiles, ReplacedFileKeepsOwnerGroupAndMode) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const QByteArray name = Path("users.tvr");
    // Ids other than root's, so a replacement file that merely belongs to the running process is
    // noticed.
    constexpr uid_t kUser = 4321;
    constexpr gid_t kGroup = 8765;
    for (const bool keepTail : {false, true}) {
        SCOPED_TRACE(keepTail ? "update" : "save");
        ASSERT_TRUE(WriteBytes(name, GoodFile(200)));
        ASSERT_EQ(::chown(name.constData(), kUser, kGroup), 0);
        ASSERT_EQ(::chmod(name.constData(), 0640), 0);
        QString error;
        ASSERT_TRUE(keepTail ? UpdateConfigFile(name, Busy(), error)
                             : SaveConfigFile(name, Busy(), error))
            << error.toStdString();
        struct stat st;
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, kUser);
        EXPECT_EQ(st.st_gid, kGroup);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

TEST_F(HostileFiles, NewFileGetsTheUsualModeLessTheUmask) {
    // The mask removes group write and everything for others, which leaves 0640. It belongs to the
    // whole process, so it is put back before the first assertion that could leave the test early.
    const mode_t mask = ::umask(027);
    QString error;
    const bool saved = SaveConfigFile(Path("new.tvr"), Busy(), error);
    ::umask(mask);
    ASSERT_TRUE(saved) << error.toStdString();
    struct stat st;
    ASSERT_EQ(::stat(Path("new.tvr").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A file that may not be written is refused by every save alike, before
// anything is written, and keeps its content and mode. A mode that lets
// nobody write holds for the superuser too.
TEST_F(HostileFiles, ReadOnlyFilesAreRefusedAndKept) {
    const struct {
        const char* what;
        mode_t mode;
        bool viaLink;
    } cases[] = {
        {"read by all", 0444, false},
        {"read by its owner only", 0400, false},
        {"read and run", 0555, false},
        {"a link to a read-only file", 0444, true},
    };
    // The tail lies beyond the image, so a refused update or save that cut the file short would
    // show too.
    const QByteArray content = GoodFile(kImageSize) + "tail";
    const QByteArray target = Path("ro.tvr");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(target.constData());
        // The previous file is unlinked first because an ordinary user could not open a file of
        // mode 0444 again for writing.
        ASSERT_TRUE(WriteBytes(target, content));
        ASSERT_EQ(::chmod(target.constData(), c.mode), 0);
        const QByteArray name = c.viaLink ? Path("link.tvr") : target;
        ::unlink(Path("link.tvr").constData());
        if (c.viaLink) {
            ASSERT_EQ(::symlink("ro.tvr", name.constData()), 0);
        }
        const QList<QByteArray> entries = Entries(QFile::encodeName(dir.path()));
        const QString refusal = fileplatform::ReadOnlyText();

        EXPECT_EQ(SaveRefusal(name), refusal);
        QString error;
        EXPECT_FALSE(SaveConfigFile(name, Busy(), error));
        EXPECT_EQ(error, refusal);
        error.clear();
        EXPECT_FALSE(UpdateConfigFile(name, Busy(), error));
        EXPECT_EQ(error, refusal);
        error.clear();
        // The general save for arbitrary content has to obey the same rule as the two
        // configuration saves.
        EXPECT_FALSE(SaveFileContent(QFile::decodeName(name), "a capture", error));
        EXPECT_EQ(error, refusal);

        EXPECT_EQ(ReadBytes(target), content);
        struct stat st;
        ASSERT_EQ(::stat(target.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(Entries(QFile::encodeName(dir.path())), entries) << "nothing left beside it";
        // It is read as any other file.
        ConfigImage img;
        EXPECT_EQ(LoadConfigFile(name, img, error), LoadStatus::Loaded);
    }
    // Writable again, it is replaced as usual.
    ASSERT_EQ(::chmod(target.constData(), 0644), 0);
    // The directory stayed writable throughout, so the refusals above came from the file's own
    // mode; with 0644 the same call must succeed.
    QString error;
    EXPECT_TRUE(SaveConfigFile(target, Busy(), error)) << error.toStdString();
}
