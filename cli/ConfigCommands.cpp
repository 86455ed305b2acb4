// The tool's commands on configurations: the ports, a device's version, its
// configuration read and written, and files shown, changed, compared and
// built from JSON.

#include "ConfigCommands.h"

#include "CliCommon.h"
#include "ConfigCompare.h"
#include "ConfigFile.h"
#include "ConfigImage.h"
#include "ConfigJson.h"
#include "ConfigRows.h"
#include "DeviceSession.h"
#include "FilePlatform.h"
#include "HexText.h"
#include "LinkTexts.h"
#include "PortDiscovery.h"
#include "RowEdit.h"
#include "SlotTexts.h"
#include "StreamRead.h"
#include "SystemText.h"
#include "UComPort.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <cstdio>
#include <cstring>

namespace {

// The file first, as every message about a file begins.
QByteArray FileError(const char* caption, const QByteArray& name, const QString& reason) {
    return InputName(name) + ": " + Cli::tr(caption).toUtf8() + ": " + reason.toUtf8();
}

// The window's captions of its file messages, in the program's language.
const char* const kLoadCaption = QT_TRANSLATE_NOOP("Cli", "Ошибка при загрузке конфигурации");
const char* const kSaveCaption = QT_TRANSLATE_NOOP("Cli", "Ошибка при сохранении конфигурации");

QByteArray NotAcceptedError(const QByteArray& name) {
    return InputName(name) + ": " + Cli::tr("Формат файла не соответсвует").toUtf8();
}

// Reads up to maxBytes from the start of FILE, or of standard input for -.
bool ReadInput(const QByteArray& name, qint64 maxBytes, QByteArray& data, QString& error) {
    if (IsStandardStream(name))
        return ReadStandardInput(maxBytes, data, error);
    if (fileplatform::ReadRegularFile(name, maxBytes, data, error))
        return true;
    error = TrimSystemText(error);
    return false;
}

// Loads FILE (or standard input) with the window's acceptance rule.
bool Load(const QByteArray& name, ConfigImage& img, QByteArray& error) {
    InitImage(img);
    QString reason;
    const LoadStatus status = IsStandardStream(name) ? LoadConfigStandardInput(img, reason)
                                                     : LoadConfigFile(name, img, reason);
    switch (status) {
    case LoadStatus::Loaded:
        return true;
    case LoadStatus::NotAccepted:
        error = NotAcceptedError(name);
        return false;
    case LoadStatus::Failed:
        error = FileError(kLoadCaption, name, reason);
        return false;
    }
    return false;
}

// The same, with what follows the 155 bytes (up to kMaxTailSize bytes, more
// is refused), all from one read.
bool LoadWithTail(const QByteArray& name, ConfigImage& img, QByteArray& tail, QByteArray& error) {
    InitImage(img);
    QByteArray data;
    QString reason;
    if (!ReadInput(name, kImageSize + kMaxTailSize + 1, data, reason)) {
        error = FileError(kLoadCaption, name, reason);
        return false;
    }
    if (!IsAcceptedFile(data.left(kImageSize))) {
        error = NotAcceptedError(name);
        return false;
    }
    if (data.size() > kImageSize + kMaxTailSize) {
        error = InputName(name) + ": " + TailTooLongText().toUtf8();
        return false;
    }
    std::memcpy(ImageBytes(img), data.constData(), kImageSize);
    tail = data.mid(kImageSize);
    return true;
}

bool Save(const QByteArray& name, const ConfigImage& img, bool keepTail, QByteArray& error) {
    QString reason;
    if (keepTail ? UpdateConfigFile(name, img, reason) : SaveConfigFile(name, img, reason))
        return true;
    error = FileError(kSaveCaption, name, reason);
    return false;
}

// Saves the image followed by exactly tail, whatever the file held before.
bool SaveWithTail(const QByteArray& name, const ConfigImage& img, const QByteArray& tail,
                  QByteArray& error) {
    const QByteArray content =
        QByteArray(reinterpret_cast<const char*>(ImageBytes(img)), kImageSize) + tail;
    QString reason;
    if (fileplatform::ReplaceRegularFile(name, content, false, reason))
        return true;
    error = FileError(kSaveCaption, name, TrimSystemText(reason));
    return false;
}

// An open, identified connection; closes the port when it goes.
class Connection {
  public:
    ~Connection() {
        line_.End();
        if (handle_ != INVALID_HANDLE_VALUE)
            ClosePort(handle_);
    }

    // Opens the port as the window's connect does and identifies the device.
    bool Open(const QString& port, ConfigImage& img, QString& error) {
        const ConnectOutcome outcome = ConnectDevice(port, img, handle_, line_);
        version_ = outcome.version;
        if (!outcome.ok()) {
            error = LinkText(outcome.failure);
            advice_ = ConnectAdvice(outcome.trouble);
        }
        return outcome.ok();
    }

    DeviceLine& line() { return line_; }
    // The whole reason of a failed Open with what to do; empty when none.
    const QString& advice() const { return advice_; }
    int version() const { return version_; }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DeviceLine line_;
    int version_ = 0;
    QString advice_;
};

// Names the first field from flags on where two images differ, in image
// order: flags, reserved, the direction masks of ports A to D, the slots.
QString FirstDifference(const ConfigImage& wrote, const ConfigImage& got) {
    const auto differs = [](const auto& a, const auto& b) {
        return std::memcmp(&a, &b, sizeof a) != 0;
    };
    const auto line = [](const QString& where, const auto& a, const auto& b) {
        const auto hex = [](const auto& field) {
            return QString::fromStdString(
                bus::Hex(reinterpret_cast<const uint8_t*>(&field), sizeof field));
        };
        return Cli::tr("%1: записано %2, в устройстве %3").arg(where, hex(a), hex(b));
    };
    if (differs(wrote.flags, got.flags))
        return line(Cli::tr("флаги"), wrote.flags, got.flags);
    if (differs(wrote.reserved, got.reserved))
        return line(Cli::tr("резерв"), wrote.reserved, got.reserved);
    for (int p = 0; p < 4; ++p)
        if (differs(wrote.dirMask[p], got.dirMask[p]))
            return line(Cli::tr("направление порта %1").arg(QChar('A' + p)), wrote.dirMask[p],
                        got.dirMask[p]);
    for (int s = 0; s < kSlotCount; ++s) {
        if (!differs(wrote.slots[s], got.slots[s]))
            continue;
        QString where = Cli::tr("ячейка %1").arg(s);
        if (const int r = RowOfSlot(s); r >= 0)
            where += QStringLiteral(" (%1)").arg(RowName(r));
        return line(where, wrote.slots[s], got.slots[s]);
    }
    return QString();
}

// Connects to the device on port and reads its configuration into a fresh
// start image.
bool ReadFromDevice(const QString& port, ConfigImage& img, QString& error, QString& advice) {
    InitImage(img);
    Connection c;
    if (!c.Open(port, img, error)) {
        advice = c.advice();
        return false;
    }
    const LinkFault read = ReadConfiguration(img, c.line());
    if (read != LinkFault::None)
        error = LinkText(LinkFailure{read, {}});
    return read == LinkFault::None;
}

const QString kPortPrefix = QStringLiteral("port:");

} // namespace

int CmdPorts(Words args) {
    if (args.Take(QStringLiteral("--long"))) {
        // What the system and its devices report, each line shown as a
        // name is: a device's own text cannot drive the terminal.
        for (const QString& line : PortTable(AvailablePorts()).split('\n', Qt::SkipEmptyParts))
            Out(Shown(line) + "\n");
        return kOk;
    }
    for (const QString& name : AvailablePortEntries())
        Out(Shown(name) + "\n");
    return kOk;
}

int CmdIdentify(Words args) {
    ConfigImage img;
    InitImage(img);
    Connection c;
    QString error;
    if (!c.Open(args.text[0], img, error))
        return FailAbout(args.names[0], error, c.advice());
    Out(QStringLiteral("version %1\n").arg(c.version()));
    return kOk;
}

int CmdRead(Words args) {
    const QByteArray& file = args.names[1];
    // Refused at once, before the device is asked.
    const QString refusal = IsStandardStream(file) ? QString() : SaveRefusal(file);
    if (!refusal.isEmpty())
        return Fail(FileError(kSaveCaption, file, refusal));
    ConfigImage img;
    QString error, advice;
    if (!ReadFromDevice(args.text[0], img, error, advice))
        return FailAbout(args.names[0], error, advice);
    if (IsStandardStream(file)) {
        Out(QByteArray(reinterpret_cast<const char*>(ImageBytes(img)), kImageSize));
        return kOk;
    }
    QByteArray failure;
    if (!Save(file, img, false, failure))
        return Fail(failure);
    Out(Cli::tr("сохранено: %1").arg(QString::fromUtf8(Shown(file))) + "\n");
    return kOk;
}

int CmdWrite(Words args) {
    const bool verify = args.Take(QStringLiteral("--verify"));
    ConfigImage img;
    QByteArray failure;
    if (!Load(args.names[1], img, failure))
        return Fail(failure);
    Connection c;
    QString error;
    if (!c.Open(args.text[0], img, error))
        return FailAbout(args.names[0], error, c.advice());
    // Every write is read back; --verify names where the device differs.
    const WriteOutcome written = WriteConfiguration(img, c.line());
    if (written.fault != LinkFault::None) {
        const QString diff =
            verify && written.readBack ? FirstDifference(img, written.device) : QString();
        return FailAbout(args.names[0], diff.isEmpty()
                                            ? LinkText(LinkFailure{written.fault, {}})
                                            : Cli::tr("проверка не прошла: %1").arg(diff));
    }
    if (verify)
        Out(QStringLiteral("verified\n"));
    return kOk;
}

int CmdShow(Words args) {
    const bool json = args.Take(QStringLiteral("--json"));
    ConfigImage img;
    QByteArray failure;
    if (json) {
        // The bytes after the 155th travel too, so that import gives them back.
        QByteArray tail;
        if (!LoadWithTail(args.names[0], img, tail, failure))
            return Fail(failure);
        Out(QString::fromUtf8(
            QJsonDocument(ConfigToJson(img, tail)).toJson(QJsonDocument::Indented)));
        return kOk;
    }
    if (!Load(args.names[0], img, failure))
        return Fail(failure);
    for (int r = 0; r < kRowCount; ++r)
        Out(RowLine(img, r));
    Out(SwitchLines(img));
    return kOk;
}

int CmdSet(Words args) {
    const QByteArray& file = args.names[0];
    if (IsStandardStream(file))
        return UsageError("set", Cli::tr("set меняет файл; файл с именем - это ./-"));
    ConfigImage img;
    QByteArray failure;
    if (!Load(file, img, failure))
        return Fail(failure);
    QString error;
    if (!ApplySet(img, args.text.mid(1), error))
        return UsageError("set", error);
    if (!Save(file, img, true, failure))
        return Fail(failure);
    const int r = FindRow(args.text[1]);
    if (r >= 0)
        Out(RowLine(img, r));
    else
        Out(SwitchLines(img));
    return kOk;
}

// As diff(1): 0 the same, 1 different, 2 trouble (a configuration that
// cannot be read, a wrong command line), so that a script tells them apart.
int CmdDiff(Words args) {
    constexpr int kDiffer = 1, kTrouble = 2;
    ConfigImage img[2];
    for (int i = 0; i < 2; ++i) {
        const QString& source = args.text[i];
        if (source.startsWith(kPortPrefix)) {
            const QString port = source.mid(kPortPrefix.size());
            if (port.isEmpty())
                return UsageError("diff", Cli::tr("после port: нужно имя порта"));
            QString error, advice;
            if (!ReadFromDevice(port, img[i], error, advice))
                return FailAbout(port.toUtf8(), error, advice), kTrouble;
        } else {
            QByteArray failure;
            if (!Load(args.names[i], img[i], failure))
                return Fail(failure), kTrouble;
        }
    }
    const std::vector<ConfigChange> changes = ConfigChanges(img[0], img[1]);
    for (const ConfigChange& c : changes) {
        const QString name = c.kind == ConfigChange::Row ? RowName(c.index) : SwitchName(c.index);
        Out(name + '\t' + c.a + '\t' + c.b + '\n');
    }
    return changes.empty() ? kOk : kDiffer;
}

int CmdImport(Words args) {
    const QByteArray source = InputName(args.names[0]);
    // One byte more than the limit tells a text over it, which is refused
    // whole: a part of it is never taken for the whole.
    QByteArray json;
    QString reason;
    if (!ReadInput(args.names[0], kMaxJsonSize + 1, json, reason))
        return Fail(source + ": " + reason.toUtf8());
    if (json.size() > kMaxJsonSize) {
        Fail(source + Cli::tr(": больше %1 МиБ, слишком много для JSON конфигурации")
                          .arg(kMaxJsonSize >> 20)
                          .toUtf8());
        return kUsage;
    }
    ConfigImage img;
    std::optional<QByteArray> tail;
    QString error;
    if (!ConfigFromJson(json, img, tail, error)) {
        Fail(source + ": " + error.toUtf8());
        return kUsage;
    }
    if (IsStandardStream(args.names[1]))
        return UsageError("import", Cli::tr("import записывает FILE, не стандартный вывод"));
    // Without a "tail", an existing FILE keeps its bytes after the 155th as
    // `set` keeps them.
    QByteArray failure;
    if (tail ? !SaveWithTail(args.names[1], img, *tail, failure)
             : !Save(args.names[1], img, true, failure))
        return Fail(failure);
    Out(Cli::tr("сохранено: %1").arg(QString::fromUtf8(Shown(args.names[1]))) + "\n");
    return kOk;
}
