// tavrel: the configurator on the command line, for scripts and for devices
// reached without a screen.

#include "ConfigFile.h"
#include "ConfigImage.h"
#include "DeviceSession.h"
#include "PortDiscovery.h"
#include "RowEdit.h"
#include "SlotTexts.h"
#include "UComPort.h"
#include "Usage.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

void Out(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
}

int Fail(const QString& text) {
    std::fputs(("tavrel: " + text + "\n").toUtf8().constData(), stderr);
    return kFailed;
}

int UsageError(const QString& command, const QString& reason = QString()) {
    if (!reason.isEmpty())
        std::fputs(("tavrel: " + reason + "\n").toUtf8().constData(), stderr);
    std::fputs(UsageText(command).toUtf8().constData(), stderr);
    return kUsage;
}

// Loads FILE with the window's acceptance rule.
bool Load(const QString& path, ConfigImage& img, QString& error) {
    InitImage(img);
    switch (LoadConfigFile(path, img, error)) {
    case LoadStatus::Loaded:
        return true;
    case LoadStatus::NotAccepted:
        error = path + QStringLiteral(": Формат файла не соответсвует");
        return false;
    case LoadStatus::Failed:
        error = QStringLiteral("Ошибка при загрузке конфигурации: ") + path + ": " + error;
        return false;
    }
    return false;
}

bool Save(const QString& path, const ConfigImage& img, QString& error) {
    if (SaveConfigFile(path, img, error))
        return true;
    error = QStringLiteral("Ошибка при сохранении конфигурации: ") + path + ": " + error;
    return false;
}

// An open, identified connection; closes the port when it goes.
class Connection {
  public:
    ~Connection() {
        if (handle_ != INVALID_HANDLE_VALUE)
            ClosePort(handle_);
    }

    // Opens the port as the window's connect does and identifies the device.
    bool Open(const QString& port, ConfigImage& img, QString& error) {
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

QString Hex(const uint8_t* bytes, int count) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes), count).toHex(' ').toUpper());
}

// Names the first byte from 4 on where two images differ.
QString FirstDifference(const ConfigImage& wrote, const ConfigImage& got) {
    const uint8_t* a = ImageBytes(wrote);
    const uint8_t* b = ImageBytes(got);
    for (int i = 4; i <= 153; ++i) {
        if (a[i] == b[i])
            continue;
        if (i == 4)
            return QStringLiteral("flags: wrote %1, device has %2")
                .arg(Hex(a + i, 1), Hex(b + i, 1));
        if (i == 5)
            return QStringLiteral("reserved: wrote %1, device has %2")
                .arg(Hex(a + i, 1), Hex(b + i, 1));
        if (i < 10)
            return QStringLiteral("direction of port %1: wrote %2, device has %3")
                .arg(QChar('A' + i - 6))
                .arg(Hex(a + i, 1), Hex(b + i, 1));
        const int s = (i - 10) / 3;
        QString where = QStringLiteral("slot %1").arg(s);
        for (int r = 0; r < kRowCount; ++r)
            if (kRows[r].slot == s)
                where += QStringLiteral(" (%1)").arg(RowName(r));
        const int at = 10 + 3 * s;
        return QStringLiteral("%1: wrote %2, device has %3")
            .arg(where, Hex(a + at, 3), Hex(b + at, 3));
    }
    return QString();
}

int CmdPorts(const QStringList& args) {
    if (!args.isEmpty())
        return UsageError("ports", "ports takes no arguments");
    for (const QString& name : AvailablePortEntries())
        Out(name + "\n");
    return kOk;
}

int CmdIdentify(const QStringList& args) {
    if (args.size() != 1)
        return UsageError("identify", "identify needs PORT");
    ConfigImage img;
    InitImage(img);
    Connection c;
    QString error;
    if (!c.Open(args[0], img, error))
        return Fail(error);
    Out(QStringLiteral("version %1\n").arg(c.version()));
    return kOk;
}

int CmdRead(const QStringList& args) {
    if (args.size() != 2)
        return UsageError("read", "read needs PORT and FILE");
    ConfigImage img;
    InitImage(img);
    Connection c;
    QString error;
    if (!c.Open(args[0], img, error))
        return Fail(error);
    const ExchangeOutcome read = ReadConfiguration(img, c.handle());
    if (!read.ok)
        return Fail(read.text);
    if (!Save(args[1], img, error))
        return Fail(error);
    Out(QStringLiteral("saved %1\n").arg(args[1]));
    return kOk;
}

int CmdWrite(QStringList args) {
    const bool verify = args.removeAll(QStringLiteral("--verify")) > 0;
    if (args.size() != 2)
        return UsageError("write", "write needs PORT and FILE");
    ConfigImage img;
    QString error;
    if (!Load(args[1], img, error))
        return Fail(error);
    Connection c;
    if (!c.Open(args[0], img, error))
        return Fail(error);
    // Every write is read back; --verify names where the device differs.
    const WriteOutcome written = WriteConfiguration(img, c.handle());
    if (!written.ok) {
        const QString diff =
            verify && written.readBack ? FirstDifference(img, written.device) : QString();
        return Fail(diff.isEmpty() ? written.text : QStringLiteral("verify failed: ") + diff);
    }
    if (verify)
        Out(QStringLiteral("verified\n"));
    return kOk;
}

const char* KindOf(const ConfigImage& img, int row) {
    if (kRows[row].dirBit < 0)
        return "bus";
    return IsActionSlot(img, kRows[row].slot) ? "in" : "out";
}

// One line of `show`: name, kind and the text the window shows.
QString RowLine(const ConfigImage& img, int row) {
    return RowName(row) + '\t' + KindOf(img, row) + '\t' + SlotText(img, kRows[row].slot) + '\n';
}

QString SwitchLines(const ConfigImage& img) {
    return QStringLiteral("ibus2cdc\t%1\ncdc2ibus\t%2\n")
        .arg(img.flags & FLAG_IBUS_TO_CDC ? "on" : "off",
             img.flags & FLAG_CDC_TO_IBUS ? "on" : "off");
}

QJsonObject RowJson(const ConfigImage& img, int row) {
    const int s = kRows[row].slot;
    QJsonObject o{{"row", RowName(row)},
                  {"slot", s},
                  {"kind", QLatin1String(KindOf(img, row))},
                  {"text", SlotText(img, s)},
                  {"bytes", Hex(reinterpret_cast<const uint8_t*>(&img.slots[s]), 3)}};
    if (IsActionSlot(img, s)) {
        int32_t page, keycode, modifers;
        ReadAction(img, s, page, keycode, modifers);
        o["page"] = page;
        o["key"] = keycode;
        o["modifiers"] = modifers;
    } else {
        int32_t code;
        bool invert;
        ReadOutput(img, s, code, invert);
        o["function"] = code;
        o["invert"] = invert;
    }
    return o;
}

int CmdShow(QStringList args) {
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    if (args.size() != 1)
        return UsageError("show", "show needs FILE");
    ConfigImage img;
    QString error;
    if (!Load(args[0], img, error))
        return Fail(error);
    const bool ibus2cdc = img.flags & FLAG_IBUS_TO_CDC;
    const bool cdc2ibus = img.flags & FLAG_CDC_TO_IBUS;
    if (json) {
        QJsonArray rows;
        for (int r = 0; r < kRowCount; ++r)
            rows.append(RowJson(img, r));
        const QJsonObject o{
            {"rows", rows},
            {"ibus2cdc", ibus2cdc},
            {"cdc2ibus", cdc2ibus},
            {"image",
             QString::fromLatin1(
                 QByteArray(reinterpret_cast<const char*>(ImageBytes(img)), kImageSize).toHex())}};
        Out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
        return kOk;
    }
    for (int r = 0; r < kRowCount; ++r)
        Out(RowLine(img, r));
    Out(SwitchLines(img));
    return kOk;
}

int CmdSet(const QStringList& args) {
    if (args.size() < 3)
        return UsageError("set", "set needs FILE, a row or switch, and a value");
    ConfigImage img;
    QString error;
    if (!Load(args[0], img, error))
        return Fail(error);
    if (!ApplySet(img, args.mid(1), error))
        return UsageError("set", error);
    if (!Save(args[0], img, error))
        return Fail(error);
    const int r = FindRow(args[1]);
    if (r >= 0)
        Out(RowLine(img, r));
    else
        Out(SwitchLines(img));
    return kOk;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return UsageError(QString(), "no command given");
    const QString command = args.takeFirst();
    if (command == "--help" || command == "-h" || command == "help") {
        const QString text = UsageText(args.value(0));
        if (text.isEmpty())
            return UsageError(QString(), "unknown command \"" + args.value(0) + "\"");
        Out(text);
        return kOk;
    }
    if (UsageText(command).isEmpty() || command.startsWith('-'))
        return UsageError(QString(), "unknown command \"" + command + "\"");
    if (args.contains("--help") || args.contains("-h")) {
        Out(UsageText(command));
        return kOk;
    }
    if (command == "ports")
        return CmdPorts(args);
    if (command == "identify")
        return CmdIdentify(args);
    if (command == "read")
        return CmdRead(args);
    if (command == "write")
        return CmdWrite(args);
    if (command == "show")
        return CmdShow(args);
    return CmdSet(args);
}
