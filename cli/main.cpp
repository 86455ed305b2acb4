// tavrel: the configurator on the command line, for scripts and for devices
// reached without a screen.

#include "ConfigCompare.h"
#include "ConfigFile.h"
#include "ConfigImage.h"
#include "ConfigJson.h"
#include "DeviceSession.h"
#include "FilePlatform.h"
#include "HexText.h"
#include "PortDiscovery.h"
#include "RowEdit.h"
#include "SlotTexts.h"
#include "UComPort.h"
#include "Usage.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// These values are the process exit status that scripts test. kFailed also stands for "they
// differ" in diff.
enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

// The first failed write to standard output (its error code) and whether one
// to standard error failed: either makes the exit status 1.
int gStdoutError = 0;
bool gStderrFailed = false;

void Put(std::FILE* stream, const QByteArray& bytes) {
    // Cleared first so that a leftover value from an earlier call is not taken for the cause of
    // this failure; where the library sets none, EIO stands in.
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size()))
        return;
    // Only the first error is kept, as later ones are often mere consequences. Put does not stop
    // the command; Finish turns the record into the exit status.
    if (stream == stdout && gStdoutError == 0)
        gStdoutError = errno != 0 ? errno : EIO;
    if (stream == stderr)
        gStderrFailed = true;
}

void Out(const QByteArray& bytes) {
    Put(stdout, bytes);
}

void Out(const QString& text) {
    Out(text.toUtf8());
}

int Fail(const QByteArray& text) {
    Put(stderr, "tavrel: " + text + "\n");
    return kFailed;
}

int Fail(const QString& text) {
    return Fail(text.toUtf8());
}

// For a wrong command line: the reason comes first, then the help of the command, or the summary
// when command is empty. Fail is for a port, device or file that let the command down and prints
// no help.
int UsageError(const QString& command, const QString& reason = QString()) {
    if (!reason.isEmpty())
        Put(stderr, ("tavrel: " + reason + "\n").toUtf8());
    Put(stderr, UsageText(command).toUtf8());
    return kUsage;
}

// Everything written reaches its place or the status says otherwise.
int Finish(int code) {
    // Output is buffered, so a full disk or a closed pipe may show only at this flush, long after
    // Put reported success.
    errno = 0;
    if (std::fflush(stdout) != 0 && gStdoutError == 0)
        gStdoutError = errno != 0 ? errno : EIO;
    if (gStdoutError == 0 && std::ferror(stdout))
        gStdoutError = EIO;
    // Overrides even a success, since a script must not trust output that was cut short. This has
    // to come before the check of standard error below, because the message itself can fail.
    if (gStdoutError != 0) {
        Put(stderr, QByteArray("tavrel: standard output: ") + std::strerror(gStdoutError) + "\n");
        code = kFailed;
    }
    if (std::fflush(stderr) != 0 || std::ferror(stderr) || gStderrFailed)
        code = kFailed;
    return code;
}

// The command line: each word as text, and as the file name it may be,
// byte for byte (a file name need not be text).
struct Words {
    // text[i] and names[i] are the same word, so whatever removes from one list must remove from
    // the other at the same index. Ports, switches and row names are read from text, files are
    // opened by names.
    QStringList text;
    QList<QByteArray> names;

    qsizetype size() const { return text.size(); }
    // Removes every occurrence of a switch; true when there was one.
    bool Take(const QString& word) {
        bool found = false;
        // Runs from the end so that a removal does not shift the words still to be looked at.
        for (qsizetype i = size() - 1; i >= 0; --i) {
            if (text[i] == word) {
                text.removeAt(i);
                names.removeAt(i);
                found = true;
            }
        }
        return found;
    }
};

// "-" names standard input or output.
bool IsStandardStream(const QByteArray& name) {
    return name == "-";
}

QByteArray FileError(const char* caption, const QByteArray& name, const QString& reason) {
    return QByteArray(caption) + ": " + name + ": " + reason.toUtf8();
}

// Loads FILE (or standard input) with the window's acceptance rule.
bool Load(const QByteArray& name, ConfigImage& img, QByteArray& error) {
    InitImage(img);
    // The loader reports its reason as text, while the message carries the file name as raw bytes;
    // this is why errors about files are built as QByteArray.
    QString reason;
    const LoadStatus status = IsStandardStream(name) ? LoadConfigStandardInput(img, reason)
                                                     : LoadConfigFile(name, img, reason);
    switch (status) {
    case LoadStatus::Loaded:
        return true;
    case LoadStatus::NotAccepted:
        error = name + QStringLiteral(": Формат файла не соответсвует").toUtf8();
        return false;
    case LoadStatus::Failed:
        error = FileError("Ошибка при загрузке конфигурации", name, reason);
        return false;
    }
    return false;
}

// keepTail is for set, which changes a file in place and keeps bytes beyond the image. read and
// import pass false, as they build the file from an image alone.
bool Save(const QByteArray& name, const ConfigImage& img, bool keepTail, QByteArray& error) {
    QString reason;
    if (keepTail ? UpdateConfigFile(name, img, reason) : SaveConfigFile(name, img, reason))
        return true;
    error = FileError("Ошибка при сохранении конфигурации", name, reason);
    return false;
}

// An open, identified connection; closes the port when it goes.
class Connection {
  public:
    // Looks at the handle, not at whether Open succeeded, so a port that was opened but whose
    // device did not answer is closed as well. Do not copy a Connection: both copies would close
    // the same handle.
    ~Connection() {
        if (handle_ != INVALID_HANDLE_VALUE)
            ClosePort(handle_);
    }

    // Opens the port as the window's connect does and identifies the device.
    bool Open(const QString& port, ConfigImage& img, QString& error) {
        // ConnectDevice fills handle_ by reference. error is written only on failure, and callers
        // should read it only then.
        const ConnectOutcome outcome = ConnectDevice(port, img, handle_);
        version_ = outcome.version;
        if (!outcome.ok)
            error = outcome.text;
        return outcome.ok;
    }

    HANDLE handle() const { return handle_; }
    int version() const { return version_; }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    int version_ = 0;
};

// Names the first byte from 4 on where two images differ.
QString FirstDifference(const ConfigImage& wrote, const ConfigImage& got) {
    // Both images are walked as raw bytes: 4 holds the flags, 5 is reserved, 6 to 9 are the
    // direction masks of ports A to D, and from 10 on each slot takes three bytes. Bytes 0 to 3
    // and whatever follows 153 are not compared.
    const uint8_t* a = ImageBytes(wrote);
    const uint8_t* b = ImageBytes(got);
    for (int i = 4; i <= 153; ++i) {
        if (a[i] == b[i])
            continue;
        if (i == 4)
            return QStringLiteral("flags: wrote %1, device has %2")
                .arg(HexText(a + i, 1), HexText(b + i, 1));
        if (i == 5)
            return QStringLiteral("reserved: wrote %1, device has %2")
                .arg(HexText(a + i, 1), HexText(b + i, 1));
        if (i < 10)
            return QStringLiteral("direction of port %1: wrote %2, device has %3")
                .arg(QChar('A' + i - 6))
                .arg(HexText(a + i, 1), HexText(b + i, 1));
        // Byte 104 gives (104 - 10) / 3 = 31, and that slot starts at 10 + 3 * 31 = 103. The
        // message shows all three bytes of the slot, whichever of them differs.
        const int s = (i - 10) / 3;
        QString where = QStringLiteral("slot %1").arg(s);
        // Not every slot need have a row; one without is named by its number alone.
        for (int r = 0; r < kRowCount; ++r)
            if (kRows[r].slot == s)
                where += QStringLiteral(" (%1)").arg(RowName(r));
        const int at = 10 + 3 * s;
        return QStringLiteral("%1: wrote %2, device has %3")
            .arg(where, HexText(a + at, 3), HexText(b + at, 3));
    }
    // Empty means no difference in the compared range; CmdWrite then falls back to the text of the
    // write itself.
    return QString();
}

int CmdPorts(const QStringList& args) {
    if (!args.isEmpty())
        return UsageError("ports", "ports takes no arguments");
    // With no ports present this prints nothing and still succeeds.
    for (const QString& name : AvailablePortEntries())
        Out(name + "\n");
    return kOk;
}

int CmdIdentify(const QStringList& args) {
    if (args.size() != 1)
        return UsageError("identify", "identify needs PORT");
    // Connecting needs an image to work on; nothing of it is used afterwards.
    ConfigImage img;
    InitImage(img);
    Connection c;
    QString error;
    if (!c.Open(args[0], img, error))
        return Fail(error);
    Out(QStringLiteral("version %1\n").arg(c.version()));
    return kOk;
}

// Connects to the device on port and reads its configuration into a fresh
// start image.
bool ReadFromDevice(const QString& port, ConfigImage& img, QString& error) {
    InitImage(img);
    // Local on purpose: the port is closed on return, so diff with two port: sources has released
    // the first before it opens the second. On false, img must not be used.
    Connection c;
    if (!c.Open(port, img, error))
        return false;
    const ExchangeOutcome read = ReadConfiguration(img, c.handle());
    if (!read.ok)
        error = read.text;
    return read.ok;
}

int CmdRead(const Words& args) {
    if (args.size() != 2)
        return UsageError("read", "read needs PORT and FILE");
    const QByteArray& file = args.names[1];
    // Refused at once, before the device is asked.
    const QString refusal = IsStandardStream(file) ? QString() : SaveRefusal(file);
    if (!refusal.isEmpty())
        return Fail(FileError("Ошибка при сохранении конфигурации", file, refusal));
    ConfigImage img;
    QString error;
    if (!ReadFromDevice(args.text[0], img, error))
        return Fail(error);
    if (IsStandardStream(file)) {
        // The raw image goes out with an explicit length, because zero bytes in it would end a
        // plain C string.
        Out(QByteArray(reinterpret_cast<const char*>(ImageBytes(img)), kImageSize));
        return kOk;
    }
    QByteArray failure;
    if (!Save(file, img, false, failure))
        return Fail(failure);
    Out("saved " + file + "\n");
    return kOk;
}

int CmdWrite(Words args) {
    const bool verify = args.Take(QStringLiteral("--verify"));
    if (args.size() != 2)
        return UsageError("write", "write needs PORT and FILE");
    ConfigImage img;
    QByteArray failure;
    // The file is loaded before the port is opened, so a missing or unacceptable file never
    // reaches the device.
    if (!Load(args.names[1], img, failure))
        return Fail(failure);
    Connection c;
    QString error;
    if (!c.Open(args.text[0], img, error))
        return Fail(error);
    // Every write is read back; --verify names where the device differs.
    const WriteOutcome written = WriteConfiguration(img, c.handle());
    if (!written.ok) {
        // written.device is looked at only when readBack says that the device was read; otherwise
        // the outcome's own text is reported.
        const QString diff =
            verify && written.readBack ? FirstDifference(img, written.device) : QString();
        return Fail(diff.isEmpty() ? written.text : QStringLiteral("verify failed: ") + diff);
    }
    if (verify)
        Out(QStringLiteral("verified\n"));
    return kOk;
}

// One line of `show`: name, kind and the text the window shows.
QString RowLine(const ConfigImage& img, int row) {
    // set prints the same line as show, so scripts can read both alike. Tabs separate the three
    // fields because the text of a row may contain blanks.
    return RowName(row) + '\t' + RowKind(img, row) + '\t' + SlotText(img, kRows[row].slot) + '\n';
}

QString SwitchLines(const ConfigImage& img) {
    return QStringLiteral("ibus2cdc\t%1\ncdc2ibus\t%2\n")
        .arg(img.flags & FLAG_IBUS_TO_CDC ? "on" : "off",
             img.flags & FLAG_CDC_TO_IBUS ? "on" : "off");
}

// Takes a copy of the words because Take removes the switch from them. Without a --json the rows
// follow in kRows order.
int CmdShow(Words args) {
    const bool json = args.Take(QStringLiteral("--json"));
    if (args.size() != 1)
        return UsageError("show", "show needs FILE");
    ConfigImage img;
    QByteArray failure;
    if (!Load(args.names[0], img, failure))
        return Fail(failure);
    if (json) {
        Out(QString::fromUtf8(QJsonDocument(ConfigToJson(img)).toJson(QJsonDocument::Indented)));
        return kOk;
    }
    for (int r = 0; r < kRowCount; ++r)
        Out(RowLine(img, r));
    Out(SwitchLines(img));
    return kOk;
}

int CmdSet(const Words& args) {
    if (args.size() < 3)
        return UsageError("set", "set needs FILE, a row or switch, and a value");
    // The bytes, not the text, name the file, so one whose name is not valid text can still be
    // changed.
    const QByteArray& file = args.names[0];
    if (IsStandardStream(file))
        return UsageError("set", "set changes a file; a file named - is ./-");
    ConfigImage img;
    QByteArray failure;
    if (!Load(file, img, failure))
        return Fail(failure);
    QString error;
    // mid(1) drops the file name: "car.tvr B4 key a" becomes "B4 key a". A refused change is a
    // mistake in the words, hence status 2, and the file has not been written yet.
    if (!ApplySet(img, args.text.mid(1), error))
        return UsageError("set", error);
    if (!Save(file, img, true, failure))
        return Fail(failure);
    // ApplySet has accepted the name, so one that is no row must be a switch. Both switch lines
    // are then printed, whichever of them changed.
    const int r = FindRow(args.text[1]);
    if (r >= 0)
        Out(RowLine(img, r));
    else
        Out(SwitchLines(img));
    return kOk;
}

// Matched exactly and at the start only; a file whose name begins this way can be given as
// ./port:name.
const QString kPortPrefix = QStringLiteral("port:");

int CmdDiff(const Words& args) {
    if (args.size() != 2)
        return UsageError("diff", "diff needs two configurations: FILE or port:PORT each");
    ConfigImage img[2];
    // A is read completely before B, and the first failure ends the command before any difference
    // is printed.
    for (int i = 0; i < 2; ++i) {
        const QString& source = args.text[i];
        if (source.startsWith(kPortPrefix)) {
            const QString port = source.mid(kPortPrefix.size());
            if (port.isEmpty())
                return UsageError("diff", "port: needs a port name");
            QString error;
            if (!ReadFromDevice(port, img[i], error))
                return Fail(source + ": " + error);
        } else {
            QByteArray failure;
            if (!Load(args.names[i], img[i], failure))
                return Fail(failure);
        }
    }
    const std::vector<ConfigChange> changes = ConfigChanges(img[0], img[1]);
    for (const ConfigChange& c : changes) {
        // The index counts rows or switches depending on the kind, so the kind has to be tested
        // before a name is looked up.
        const QString name = c.kind == ConfigChange::Row ? RowName(c.index) : SwitchName(c.index);
        Out(name + '\t' + c.a + '\t' + c.b + '\n');
    }
    return changes.empty() ? kOk : kFailed;
}

// A description as show --json prints it is a few kilobytes; reading stops
// well beyond that.
constexpr qint64 kMaxImportSize = 1 << 20;

int CmdImport(const Words& args) {
    if (args.size() != 2)
        return UsageError("import", "import needs JSON and FILE");
    const bool standardInput = IsStandardStream(args.names[0]);
    QByteArray json;
    if (standardInput) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return Fail("standard input: " + in.errorString());
        json = in.readAll();
    } else {
        QString reason;
        if (!fileplatform::ReadRegularFile(args.names[0], kMaxImportSize, json, reason))
            return Fail(args.names[0] + ": " + reason.toUtf8());
    }
    ConfigImage img;
    QString error;
    if (!ConfigFromJson(json, img, error)) {
        // Written directly rather than through Fail or UsageError: the status must be 2, but help
        // on the command line would bury a message about the JSON. A source that cannot be read is
        // status 1 above.
        Put(stderr, "tavrel: " + (standardInput ? QByteArray("standard input") : args.names[0]) +
                        ": " + error.toUtf8() + "\n");
        return kUsage;
    }
    if (IsStandardStream(args.names[1]))
        return UsageError("import", "import writes a FILE, not standard output");
    QByteArray failure;
    if (!Save(args.names[1], img, false, failure))
        return Fail(failure);
    Out("saved " + args.names[1] + "\n");
    return kOk;
}

int Run(int argc, char** argv) {
    Words args;
    fileplatform::CommandLineArguments(argc, argv, args.text, args.names);
    if (args.text.isEmpty())
        return UsageError(QString(), "no command given");
    // The command word leaves both lists, so index 0 is the first argument from here on in text
    // and names alike.
    const QString command = args.text.takeFirst();
    args.names.removeFirst();
    if (command == "--help" || command == "-h" || command == "help") {
        // value(0) gives an empty string when no word follows, and that selects the summary.
        const QString text = UsageText(args.text.value(0));
        if (text.isEmpty())
            return UsageError(QString(), "unknown command \"" + args.text.value(0) + "\"");
        Out(text);
        return kOk;
    }
    if (UsageText(command).isEmpty() || command.startsWith('-'))
        return UsageError(QString(), "unknown command \"" + command + "\"");
    // Found anywhere among the words and before a port or file is touched, so asking for help has
    // no side effects. A file that is really called -h has to be given as ./-h.
    if (args.text.contains("--help") || args.text.contains("-h")) {
        Out(UsageText(command));
        return kOk;
    }
    if (command == "ports")
        return CmdPorts(args.text);
    if (command == "identify")
        return CmdIdentify(args.text);
    if (command == "read")
        return CmdRead(args);
    if (command == "write")
        return CmdWrite(args);
    if (command == "show")
        return CmdShow(args);
    if (command == "diff")
        return CmdDiff(args);
    if (command == "import")
        return CmdImport(args);
    return CmdSet(args);
}

} // namespace

int main(int argc, char** argv) {
    // Comes before Qt and the commands: on POSIX a newly opened file takes the lowest free
    // descriptor, which would be a standard one if that were closed.
    fileplatform::EnsureStandardDescriptors();
    QCoreApplication app(argc, argv);
    // Finish runs last, when Run has returned and its connections are closed, so that it judges
    // all the output and can still change the status.
    return Finish(Run(argc, argv));
}
