// File names, regular files and standard descriptors on Windows.
//
// Every name goes through one translation (SystemPath) before it is read,
// checked or replaced, so that loading and saving take it alike. The
// system's own calls take some names for devices in every folder ("NUL",
// "COM7", "nul.tvr") and drop the dots and blanks that end a part of a name
// ("x.tvr." opens "x.tvr"); the long form "\\?\" that lifts the length limit
// skips both rules. So the rules are applied before a name is made long:
// otherwise a save would make a file that no program can open again, or
// write beside the file that was loaded.
#include "FilePlatform.h"

#include "SystemText.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

#include <csignal>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include <windows.h>

namespace fileplatform {
namespace {

// The system's text for an error code.
QString SystemText(DWORD code) {
    return TrimSystemText(qt_error_string(int(code)));
}

QString DeviceText() {
    return NotRegularText(QCoreApplication::translate("FileKinds", "устройство"));
}

// Closes a handle when it goes.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid())
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now and reports the system's verdict.
    bool Close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_;
};

bool StartsWith(const QString& text, const char* prefix) {
    return text.startsWith(QLatin1String(prefix));
}

bool IsSuperscriptDigit(QChar c) {
    return c == QChar(0x00B9) || c == QChar(0x00B2) || c == QChar(0x00B3);
}

// Whether the last part of a name is one that the system takes for a device
// in every folder: CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9 (also
// with the digits ¹ ² ³), CONIN$ and CONOUT$, in any case, also followed by
// blanks, an extension or a colon ("nul.tvr", "COM1 .tvr", "aux:"). Not every
// system version takes every one of these for its device, but a file of such
// a name can be neither opened nor deleted by the ordinary programs of those
// that do.
bool IsDeviceName(const QString& part) {
    qsizetype end = 0;
    while (end < part.size() && part[end] != QLatin1Char('.') && part[end] != QLatin1Char(':'))
        ++end;
    while (end > 0 && part[end - 1] == QLatin1Char(' '))
        --end;
    const QString base = part.left(end).toUpper();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (base == QLatin1String(device))
            return true;
    }
    if (base.size() != 4 || !(StartsWith(base, "COM") || StartsWith(base, "LPT")))
        return false;
    const QChar digit = base[3];
    return (digit >= QLatin1Char('0') && digit <= QLatin1Char('9')) || IsSuperscriptDigit(digit);
}

// The system's full form of a name: relative parts resolved against the
// current folder, separators made backslashes, "." and ".." taken out.
bool FullPath(const std::wstring& name, std::wstring& full, QString& error) {
    DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    for (int attempt = 0; attempt < 4 && size > 0; ++attempt) {
        full.assign(size, L'\0');
        const DWORD length = GetFullPathNameW(name.c_str(), size, &full[0], nullptr);
        if (length > 0 && length < size) {
            full.resize(length);
            return true;
        }
        size = length; // the current folder changed meanwhile: again
    }
    error = SystemText(GetLastError());
    return false;
}

// The path that the system's calls get for a name, or the refusal:
//  - a device (a reserved name, or a name in the device namespace "\\.\"
//    that leads to no drive, volume or network share) is refused as such;
//  - a part that ends in a dot or a blank, which the system would drop, is
//    refused as a name that cannot be handed over unchanged (a name that
//    starts with "\\?\" is taken as it is, by the system too);
//  - the rest is made a full path in the long form, which lifts the limit
//    of 260 characters.
bool SystemPath(const QByteArray& name, std::wstring& path, QString& error) {
    const QString native = QDir::toNativeSeparators(NameText(name));
    if (native.isEmpty()) {
        error = SystemText(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (native.contains(QChar(0))) {
        error = UnrepresentableNameText();
        return false;
    }
    const bool verbatim = StartsWith(native, "\\\\?\\");
    const bool deviceNamespace = verbatim || StartsWith(native, "\\\\.\\");
    const QStringList parts = native.split(QLatin1Char('\\'));
    QString last = parts.last();
    if (parts.size() == 1 && last.size() >= 2 && last[1] == QLatin1Char(':'))
        last = last.mid(2); // "C:nul": the part after the drive
    if (IsDeviceName(last)) {
        error = DeviceText();
        return false;
    }
    if (deviceNamespace) {
        // "\\.\C:\x.tvr", "\\?\UNC\server\share\x.tvr", "\\?\Volume{...}\x.tvr"
        // lead to files; "\\.\COM7", "\\.\pipe\x", "\\.\PhysicalDrive0" do not.
        const QString root = parts.value(3);
        const bool drive = root.size() == 2 && root[0].isLetter() && root[1] == QLatin1Char(':');
        const bool share = verbatim && root.compare(QLatin1String("UNC"), Qt::CaseInsensitive) == 0;
        const bool volume = root.startsWith(QLatin1String("Volume{"), Qt::CaseInsensitive);
        if (!(drive || share || volume) || parts.size() < 5) {
            error = DeviceText();
            return false;
        }
    }
    if (!verbatim) {
        for (const QString& part : parts) {
            if (part != QLatin1String(".") && part != QLatin1String("..") &&
                (part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')))) {
                error = UnrepresentableNameText();
                return false;
            }
        }
    }
    if (verbatim) {
        path = native.toStdWString();
        return true;
    }
    std::wstring full;
    if (!FullPath(native.toStdWString(), full, error))
        return false;
    const QString fullText = QString::fromStdWString(full);
    if (StartsWith(fullText, "\\\\.\\") || StartsWith(fullText, "\\\\?\\")) {
        // The system's own rule found a device in a plain name.
        if (!deviceNamespace) {
            error = DeviceText();
            return false;
        }
        path = full;
    } else if (StartsWith(fullText, "\\\\")) {
        path = L"\\\\?\\UNC\\" + full.substr(2);
    } else {
        path = L"\\\\?\\" + full;
    }
    return true;
}

// Why an existing path is no regular file, or an empty text; a missing one
// is left to the call that needs it.
QString KindRefusal(DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return QString();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return NotRegularText(QCoreApplication::translate("FileKinds", "каталог"));
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return DeviceText();
    return QString();
}

// Reads from offset `from` of a regular file to its end or up to maxBytes.
// What the open found is looked at again: the name may have changed.
HANDLE OpenForReading(const std::wstring& path, QString& error) {
    HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        error = SystemText(GetLastError());
        return opened;
    }
    switch (GetFileType(opened)) {
    case FILE_TYPE_DISK:
        return opened;
    case FILE_TYPE_PIPE:
        error = NotRegularText(QCoreApplication::translate("FileKinds", "канал"));
        break;
    default:
        error = DeviceText();
        break;
    }
    CloseHandle(opened);
    return INVALID_HANDLE_VALUE;
}

bool ReadFrom(const std::wstring& path, qint64 from, qint64 maxBytes, QByteArray& data,
              QString& error) {
    data.clear();
    Handle file(OpenForReading(path, error));
    if (!file.valid())
        return false;
    LARGE_INTEGER offset;
    offset.QuadPart = from;
    if (from > 0 && !SetFilePointerEx(file.get(), offset, nullptr, FILE_BEGIN)) {
        error = SystemText(GetLastError());
        return false;
    }
    constexpr DWORD kChunk = 65536;
    while (data.size() < maxBytes) {
        const qsizetype had = data.size();
        const DWORD want = DWORD(qMin<qint64>(kChunk, maxBytes - had));
        data.resize(had + want);
        DWORD got = 0;
        if (!ReadFile(file.get(), data.data() + had, want, &got, nullptr)) {
            error = SystemText(GetLastError());
            data.clear();
            return false;
        }
        data.resize(had + got);
        if (got == 0)
            break;
    }
    return true;
}

// The attributes a replacement takes over from the file it replaces.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Why a path cannot be replaced, or an empty text; its attributes in
// attributes (INVALID_FILE_ATTRIBUTES when it is missing).
QString ReplaceRefusalOf(const std::wstring& path, DWORD& attributes) {
    attributes = GetFileAttributesW(path.c_str());
    const QString refusal = KindRefusal(attributes);
    if (!refusal.isEmpty())
        return refusal;
    // A read-only file is not replaced, as by the system's own programs.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return ReadOnlyText();
    return QString();
}

// The system's path of a name to read, refused when it leads to no regular
// file.
bool ReadablePath(const QByteArray& name, std::wstring& path, QString& error) {
    if (!SystemPath(name, path, error))
        return false;
    error = KindRefusal(GetFileAttributesW(path.c_str()));
    return error.isEmpty();
}

// The system's path of a name to replace and its attributes, refused as
// ReplaceRefusal says.
bool ReplaceablePath(const QByteArray& name, std::wstring& path, DWORD& attributes,
                     QString& error) {
    if (!SystemPath(name, path, error))
        return false;
    error = ReplaceRefusalOf(path, attributes);
    return error.isEmpty();
}

// The temporary files of the saves under way, in fixed places: an interrupt
// removes them from a thread of its own (the system's console control
// thread) while the save's thread may be noting or forgetting one. The lock
// also covers a file's making and noting, so that none is made unnoted.
struct UnfinishedPlace {
    bool noted = false;
    wchar_t path[32768]; // the longest path the system takes, and its end
};
UnfinishedPlace gUnfinished[16];
SRWLOCK gUnfinishedLock = SRWLOCK_INIT;

class UnfinishedHeld {
  public:
    UnfinishedHeld() { AcquireSRWLockExclusive(&gUnfinishedLock); }
    ~UnfinishedHeld() { ReleaseSRWLockExclusive(&gUnfinishedLock); }
    UnfinishedHeld(const UnfinishedHeld&) = delete;
    UnfinishedHeld& operator=(const UnfinishedHeld&) = delete;
};

// Under the lock.
void NoteHeld(const std::wstring& path) {
    if (path.size() >= std::size(gUnfinished[0].path))
        return; // no path the system takes
    for (UnfinishedPlace& place : gUnfinished) {
        if (place.noted)
            continue;
        std::memcpy(place.path, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        place.noted = true;
        return;
    }
}

void ForgetWide(const std::wstring& path) {
    const UnfinishedHeld held;
    for (UnfinishedPlace& place : gUnfinished) {
        if (place.noted && path == place.path) {
            place.noted = false;
            return;
        }
    }
}

// Removes the noted files, for good: the program is ending. A file that its
// save still holds open goes when the program's handles close (it was made
// to allow that), and meanwhile it can no more take the name of the file it
// was to replace.
void RemoveUnfinished() {
    const UnfinishedHeld held;
    for (UnfinishedPlace& place : gUnfinished) {
        if (place.noted)
            DeleteFileW(place.path);
        place.noted = false;
    }
}

// Ctrl+C and Ctrl+Break come to the program through the C runtime's own
// console handler as SIGINT and SIGBREAK, which a program may handle itself
// for a while (to stop in order); whichever console handler comes first, the
// runtime passes them to whatever the program handles them with. So they are
// taken as signals, and this handler ends them as the system's own handler
// would: with the exit code of a program ended by Ctrl+C.
void RemoveUnfinishedAndEnd(int) {
    RemoveUnfinished();
    ExitProcess(DWORD(STATUS_CONTROL_C_EXIT));
}

BOOL WINAPI OnConsoleControl(DWORD event) {
    return EndOnConsoleEvent(event) ? TRUE : FALSE;
}

// Creates the temporary file of a replacement beside path, under a short name
// of its own: a name made from the file's own would not fit beside a file
// whose name is near the longest. It has the replaced file's hidden and
// system attributes from the start (attributes: the replaced file's, or
// INVALID_FILE_ATTRIBUTES for a new file), and is noted as unfinished
// (ForgetWide once it took its name, was kept or was removed). Others may
// delete it while it is open, so that an interrupt can remove it.
HANDLE CreateBeside(const std::wstring& path, DWORD attributes, std::wstring& temp,
                    QString& error) {
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
    const DWORD created = attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKeptAttributes)
                              ? (attributes & kKeptAttributes)
                              : FILE_ATTRIBUTE_NORMAL;
    const UnfinishedHeld held;
    for (int attempt = 0;; ++attempt) {
        temp = folder + QStringLiteral("tavrel-%1.tmp")
                            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                            .toStdWString();
        const HANDLE opened = CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                          CREATE_NEW, created, nullptr);
        if (opened != INVALID_HANDLE_VALUE) {
            NoteHeld(temp);
            return opened;
        }
        if (GetLastError() != ERROR_FILE_EXISTS || attempt >= 16) {
            error = SystemText(GetLastError());
            return INVALID_HANDLE_VALUE;
        }
    }
}

// Writes all of data; false with the system's code set when it was not all
// taken. *written counts what was.
bool WriteAll(HANDLE file, const char* data, qint64 size, qint64* written) {
    for (qint64 done = 0; done < size;) {
        DWORD wrote = 0;
        const DWORD want = DWORD(qMin<qint64>(size - done, 1 << 20));
        const bool ok = WriteFile(file, data + done, want, &wrote, nullptr);
        done += wrote;
        if (written)
            *written += wrote;
        if (ok && wrote == 0)
            SetLastError(ERROR_WRITE_FAULT);
        if (!ok || wrote == 0)
            return false;
    }
    return true;
}

} // namespace

bool NameFromText(const QString& text, QByteArray& name) {
    if (text.contains(QChar::ReplacementCharacter) || text.contains(QChar(0)))
        return false;
    name = text.toUtf8();
    return QString::fromUtf8(name) == text;
}

QString NameText(const QByteArray& name) {
    return QString::fromUtf8(name);
}

void CommandLineArguments(int, char**, QStringList& texts, QList<QByteArray>& names) {
    // Qt reads the wide command line here.
    texts = QCoreApplication::arguments().mid(1);
    for (const QString& text : texts)
        names << text.toUtf8();
}

bool ReadRegularFile(const QByteArray& name, qint64 maxBytes, QByteArray& data, QString& error) {
    data.clear();
    std::wstring path;
    return ReadablePath(name, path, error) && ReadFrom(path, 0, maxBytes, data, error);
}

QString ReplaceRefusal(const QByteArray& name) {
    std::wstring path;
    DWORD attributes = 0;
    QString error;
    ReplaceablePath(name, path, attributes, error);
    return error;
}

bool ReplaceRegularFile(const QByteArray& name, const QByteArray& head, bool keepTail,
                        QString& error) {
    std::wstring path;
    DWORD attributes = 0;
    if (!ReplaceablePath(name, path, attributes, error))
        return false;
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    QByteArray content = head;
    if (keepTail && exists) {
        QByteArray tail;
        if (!ReadFrom(path, head.size(), std::numeric_limits<qint64>::max(), tail, error))
            return false;
        content += tail;
    }
    // Written beside the file, then moved over it in one step.
    std::wstring temp;
    Handle file(CreateBeside(path, exists ? attributes : INVALID_FILE_ATTRIBUTES, temp, error));
    if (!file.valid())
        return false;
    bool ok = WriteAll(file.get(), content.constData(), content.size(), nullptr);
    ok = ok && FlushFileBuffers(file.get());
    if (!ok)
        error = SystemText(GetLastError());
    if (!file.Close() && ok) {
        error = SystemText(GetLastError());
        ok = false;
    }
    if (ok && !MoveFileExW(temp.c_str(), path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = SystemText(GetLastError());
        ok = false;
    }
    if (!ok)
        DeleteFileW(temp.c_str());
    ForgetWide(temp);
    return ok;
}

struct FileReader::Open_ {
    Handle file;
    explicit Open_(HANDLE h) : file(h) {}
};

FileReader::FileReader() = default;
FileReader::~FileReader() = default;

bool FileReader::Open(const QByteArray& name, QString& error) {
    open_.reset();
    std::wstring path;
    if (!ReadablePath(name, path, error))
        return false;
    const HANDLE file = OpenForReading(path, error);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    open_ = std::make_unique<Open_>(file);
    return true;
}

qint64 FileReader::Read(char* data, qint64 maxBytes, QString& error) {
    DWORD got = 0;
    if (!open_ ||
        !ReadFile(open_->file.get(), data, DWORD(qMin<qint64>(maxBytes, 1 << 30)), &got, nullptr)) {
        error = SystemText(open_ ? GetLastError() : ERROR_INVALID_HANDLE);
        return -1;
    }
    return got;
}

struct FileReplacement::Open_ {
    std::wstring path, temp;
    Handle file;
    explicit Open_(HANDLE h) : file(h) {}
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
    std::wstring path;
    DWORD attributes = 0;
    if (!ReplaceablePath(name, path, attributes, error))
        return false;
    std::wstring temp;
    const HANDLE file = CreateBeside(path, attributes, temp, error);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    open_ = std::make_unique<Open_>(file);
    open_->path = path;
    open_->temp = temp;
    written_ = 0;
    return true;
}

bool FileReplacement::Write(const char* data, qint64 size, QString& error) {
    if (!open_ || !open_->file.valid()) {
        error = SystemText(ERROR_INVALID_HANDLE);
        return false;
    }
    if (WriteAll(open_->file.get(), data, size, &written_))
        return true;
    error = SystemText(GetLastError());
    return false;
}

bool FileReplacement::Commit(QString& error) {
    if (!open_) {
        error = SystemText(ERROR_INVALID_HANDLE);
        return false;
    }
    committed_ = true; // finished either way: it takes the name, or it stays
    ForgetWide(open_->temp);
    if (open_->file.valid()) {
        if (!FlushFileBuffers(open_->file.get()) || !open_->file.Close()) {
            error = SystemText(GetLastError());
            return false;
        }
    }
    if (!MoveFileExW(open_->temp.c_str(), open_->path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = SystemText(GetLastError());
        return false;
    }
    open_.reset();
    return true;
}

void FileReplacement::Abandon() {
    if (!open_)
        return;
    if (open_->file.valid())
        open_->file.Close();
    DeleteFileW(open_->temp.c_str());
    ForgetWide(open_->temp);
    open_.reset();
}

QByteArray FileReplacement::TemporaryName() const {
    return open_ ? QString::fromStdWString(open_->temp).toUtf8() : QByteArray();
}

void NoteUnfinished(const QByteArray& path) {
    const UnfinishedHeld held;
    NoteHeld(NameText(path).toStdWString());
}

void ForgetUnfinished(const QByteArray& path) {
    ForgetWide(NameText(path).toStdWString());
}

bool EndOnConsoleEvent(unsigned long event) {
    switch (event) {
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        RemoveUnfinished();
        break;
    default:
        break; // Ctrl+C and Ctrl+Break: as signals, through the C runtime
    }
    return false; // the next handler, in the end the system's, ends the program
}

void RemoveUnfinishedFilesOnInterrupt() {
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    for (int signal : {SIGINT, SIGBREAK}) {
        const auto found = std::signal(signal, RemoveUnfinishedAndEnd);
        if (found != SIG_DFL && found != SIG_ERR)
            std::signal(signal, found); // ignored or handled by the program itself
    }
}

// A Windows program's ports and files are handles, not the C runtime's
// descriptor numbers: nothing can end up where standard output goes.
void EnsureStandardDescriptors() {}

} // namespace fileplatform
