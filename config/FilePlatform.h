#pragma once
// What configuration files and the programs' start need from the operating
// system beyond Qt: file names exactly as the system takes them, reading and
// replacing regular files only, and the standard descriptors. One
// implementation per platform (FilePlatform_unix.cpp, FilePlatform_win.cpp).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace fileplatform {

// A file name is kept as the bytes the system takes: on POSIX systems
// exactly as given (they need not be text in any encoding), on Windows the
// UTF-8 form of the name.
//
// On Windows reading, checking and replacing take every name alike: a name
// that the system takes for a device in any folder ("NUL", "COM7",
// "nul.tvr", "CONOUT$", "\\.\COM7") is refused as a device before anything
// is opened, and a name with a part that ends in a dot or a blank, which the
// system would drop ("x.tvr."), is refused as a name that cannot be handed
// over unchanged; a name that starts with "\\?\" is taken exactly as given.

// The name of a file chosen or typed as text. False when the text cannot be
// handed to the system unchanged (a byte that was no text, shown as U+FFFD,
// or a NUL): such a name is refused, never replaced by a similar one.
bool NameFromText(const QString& text, QByteArray& name);

// The name as text, for messages only.
QString NameText(const QByteArray& name);

// The program's command-line arguments after its name, each as a text and as
// a file name: byte for byte from argv on POSIX systems; on Windows from the
// wide command line, since argv there holds only what the code page can.
// Needs the application object.
void CommandLineArguments(int argc, char** argv, QStringList& texts, QList<QByteArray>& names);

// Reads up to maxBytes from the start of a regular file (or a link to one)
// into data. Anything else (a pipe, a device, a folder, a socket) is refused
// at once: a device is never opened, and nothing waits for a writer.
bool ReadRegularFile(const QByteArray& name, qint64 maxBytes, QByteArray& data, QString& error);

// Why name cannot be replaced, or an empty text when it can: it is missing,
// or a regular file (or a link to one) that is not read-only. Read-only is
// the attribute on Windows; on POSIX systems a file whose mode lets nobody
// write it (refused to the superuser too) or that this user may not write.
QString ReplaceRefusal(const QByteArray& name);

// Replaces the content of the regular file name (or of the file a link
// leads to) with head, followed when keepTail is set by whatever the file
// held after its first head.size() bytes. The content goes to a temporary
// file beside it that takes the name only once it is complete; a replaced
// file keeps its owner, group and mode (on Windows its hidden and system
// attributes). A name that ReplaceRefusal refuses is refused and nothing is
// replaced.
bool ReplaceRegularFile(const QByteArray& name, const QByteArray& head, bool keepTail,
                        QString& error);

// A regular file read as a stream, a piece at a time, so that a file of any
// size costs the memory of one piece. Opened by the rules of
// ReadRegularFile: anything but a regular file is refused at once.
class FileReader {
  public:
    FileReader();
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    bool Open(const QByteArray& name, QString& error);
    // Up to maxBytes into data: the number read, 0 at the end, -1 with the
    // system's reason on a failure.
    qint64 Read(char* data, qint64 maxBytes, QString& error);

  private:
    struct Open_;
    std::unique_ptr<Open_> open_;
};

// A file written as its content comes (a capture that may run for hours):
// by the rules of ReplaceRegularFile, into a temporary file beside it that
// takes the name only at Commit, so that the name never holds half a file
// and a failing disk is known at the first write it refuses. Given up
// (Abandon, or destroyed before Commit), the temporary file is removed.
class FileReplacement {
  public:
    FileReplacement();
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // Creates the temporary file; refuses as ReplaceRefusal does.
    bool Begin(const QByteArray& name, QString& error);
    // Appends bytes; false with the system's reason when they were not all
    // taken (what was taken before stays).
    bool Write(const char* data, qint64 size, QString& error);
    // Puts what was written in place under the name. On a failure the
    // temporary file is left as it is, holding what was written, and its
    // name is TemporaryName(): it outlives this object, which a caller tells
    // the user; Abandon removes it.
    bool Commit(QString& error);
    void Abandon();
    // Bytes taken so far.
    qint64 Written() const { return written_; }
    QByteArray TemporaryName() const;

  private:
    struct Open_;
    std::unique_ptr<Open_> open_;
    qint64 written_ = 0;
    bool committed_ = false; // Commit was tried: the file is not given up
};

// Files that a save has begun and not finished: the temporary file beside
// the file it replaces. Each one that ReplaceRegularFile or FileReplacement
// makes is noted from its making until it took its name, was kept as what
// was written, or was removed; whatever else writes such a file notes and
// forgets it so too. Up to 16 at a time are noted.
void NoteUnfinished(const QByteArray& path);
void ForgetUnfinished(const QByteArray& path);

// Makes an interrupt that would end the program (Ctrl+C, SIGTERM, SIGHUP,
// SIGQUIT; on Windows Ctrl+C, Ctrl+Break, a closed console window, the
// user's logoff and the system's shutdown) first remove the unfinished
// files, so that an interrupted save leaves nothing behind; the program then
// ends as the interrupt ends it. A signal that is ignored (nohup) or already
// handled stays so; a program that handles one itself for a while (to stop
// in order) gives back the handler it found. On Windows Ctrl+C and Ctrl+Break
// are the C runtime's SIGINT and SIGBREAK, taken by these rules. Called
// first thing in main.
void RemoveUnfinishedFilesOnInterrupt();

#ifdef _WIN32
// What the console control handler of RemoveUnfinishedFilesOnInterrupt does
// for an event (CTRL_CLOSE_EVENT...): removes the unfinished files when the
// event ends the program unasked. False: the event is left to the next
// handler, in the end the system's, which ends the program.
bool EndOnConsoleEvent(unsigned long event);
#endif

// Makes sure that the descriptors of standard input, output and error are
// open (to the null device where they were closed), so that nothing the
// program opens later takes their numbers. Called first thing in main.
void EnsureStandardDescriptors();

// Texts of the refusals, shared by every platform.
QString NotRegularText(const QString& kind);
QString DanglingLinkText();
QString ReadOnlyText();
QString UnrepresentableNameText();
QString OwnerNotKeptText(const QString& systemText);

} // namespace fileplatform
