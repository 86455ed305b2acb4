#include "BusCommands.h"

#include "BusFrame.h"
#include "BusInput.h"
#include "BusNames.h"
#include "BusSession.h"
#include "BusText.h"
#include "BusTexts.h"
#include "Console.h"
#include "FilePlatform.h"
#include "HexText.h"
#include "LinkTexts.h"
#include "MessageTable.h"
#include "PortTrouble.h"
#include "SystemText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>

namespace {

// Set by Ctrl+C (and a polite termination): the monitor stops, keeping
// everything received.
volatile std::sig_atomic_t gStop = 0;

void OnStop(int) {
    gStop = 1;
}

// A capture read with --from is decoded as it reads, a piece at a time:
// its memory does not grow with the capture.
constexpr qint64 kCaptureChunk = 64 * 1024;
// After this long without a byte the monitor says why that may be.
constexpr double kHintSeconds = 3;
// How long one wait for bytes lasts at most: how soon Ctrl+C and the time
// limit are seen.
constexpr int kPollMs = 100;

// They quote the window's captions, in the program's language.
const char* const kMonitorHint = QT_TRANSLATE_NOOP(
    "Usage", "за 3 секунды ничего не пришло. Устройство передаёт шину в свой последовательный\n"
             "порт только при включённом в его конфигурации «Передавать данные шины IBUS в\n"
             "виртуальный последовательный порт»: `tavrel set FILE ibus2cdc on`, затем\n"
             "`tavrel write PORT FILE`.");
const char* const kSendHint = QT_TRANSLATE_NOOP(
    "Usage", "устройство отправляет полученное в шину только при включённом в его\n"
             "конфигурации «Передавать данные из виртуального последовательного порта в\n"
             "шину IBUS»: `tavrel set FILE cdc2ibus on`, затем `tavrel write PORT FILE`.");

void Note(const char* text) {
    Put(stderr, "tavrel: " + QCoreApplication::translate("Usage", text).toUtf8() + "\n");
}

// A whole number from low to high.
bool ParseCount(const QByteArray& text, long long low, long long high, long long& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= low && value <= high;
}

struct MonitorOptions {
    std::vector<std::vector<uint8_t>> send; // packets to put on the bus at the start
    bool json = false;
    bool byMessage = false; // the per-message table, refreshed, in place of the lines
    bool summary = false;   // the per-message table once at the end
    long long count = 0;    // packets; 0: no limit
    double seconds = 0;     // 0: no limit
    std::set<int> only;     // modules; empty: all
    bool save = false;
    QByteArray saveName;
    bool from = false;
    QByteArray fromName;
};

// How often --by-message shows the table anew.
constexpr int kRefreshMs = 1000;
// The terminal's bold, for the bytes that changed, and the end of it.
const char* const kBold = "\x1b[1m";
const char* const kPlain = "\x1b[0m";
// To the top left of the screen, and clearing what follows: a screen
// redrawn in place, as `top` does.
const char* const kRedraw = "\x1b[H\x1b[J";

// Shows what the monitor sees: the lines of the items that --only lets
// through with their deltas, or the per-message table; counts packets. True
// once --count has been reached.
class Printer {
  public:
    Printer(const MonitorOptions& options, std::FILE* stream)
        : options_(options), stream_(stream),
          terminal_(options.byMessage && !options.json && TerminalControls(stream)) {
        refresh_.start();
    }

    bool Print(const std::vector<TimedItem>& items) {
        const bool lines = !options_.byMessage && !options_.summary;
        for (const TimedItem& t : items) {
            if (Done())
                break;
            // The deltas count every item, shown or not: the time on the bus.
            const bus::Deltas deltas = table_.Add(t.seconds, t.item);
            at_ = t.seconds;
            changed_ = true;
            const bool packet = t.item.kind == bus::BusItem::Packet;
            if (!Shown(packet, t.item.bytes.data()))
                continue;
            packets_ += packet;
            if (!lines)
                continue;
            const std::string line = options_.json ? ItemJsonText(t.seconds, t.item, deltas)
                                                   : ItemLineText(t.seconds, t.item, deltas);
            Put(stream_, QByteArray::fromStdString(line + "\n"));
        }
        if (lines)
            Flush(stream_);
        return Done();
    }
    // With --by-message, shows the table once a second; at: the monitor's
    // time now.
    void Tick(double at) {
        if (!options_.byMessage || refresh_.elapsed() < kRefreshMs)
            return;
        refresh_.restart();
        ShowTable(std::max(at, at_));
    }
    // At the end: the table as it stands, with --by-message or --summary,
    // unless it is shown already.
    void Finish(double at) {
        if ((options_.byMessage || options_.summary) && (!shown_ || changed_))
            ShowTable(std::max(at, at_));
    }
    bool Done() const { return options_.count > 0 && packets_ >= options_.count; }
    // Nobody takes the lines any more (a pipe whose reader has ended): the
    // monitor stops, keeping its capture.
    bool Broken() const { return std::ferror(stream_) != 0; }

  private:
    // Whether --only lets a packet (SRC LEN DST ...) or noise through.
    bool Shown(bool packet, const uint8_t* bytes) const {
        return options_.only.empty() ||
               (packet && (options_.only.count(bytes[0]) || options_.only.count(bytes[2])));
    }

    void ShowTable(double at) {
        std::vector<size_t> rows;
        for (size_t i : table_.Sorted()) {
            const bus::MessageRow& row = table_.Row(i);
            const uint8_t bytes[3] = {row.src, 0, row.dst};
            if (Shown(!row.noise, bytes))
                rows.push_back(i);
        }
        QByteArray out;
        if (options_.json) {
            for (size_t i : rows)
                out += QByteArray::fromStdString(MessageRowJsonText(at, table_.Row(i)) + "\n");
        } else if (terminal_) {
            out = QByteArray(kRedraw) + QByteArray::fromStdString(bus::MessageTableText(
                                            table_, FitScreen(rows), words_, kBold, kPlain));
            out += Status(at, rows.size());
        } else {
            // Tables one after another, a blank line between them.
            out = QByteArray(shown_ ? "\n" : "") +
                  QByteArray::fromStdString(bus::MessageTableText(table_, rows, words_));
        }
        shown_ = true;
        changed_ = false;
        Put(stream_, out);
        Flush(stream_);
    }

    // As many rows as the terminal has room for, with its heading and the
    // status line; the rest are said to be there.
    std::vector<size_t> FitScreen(std::vector<size_t> rows) {
        int height = 0;
        TerminalControls(stream_, &height);
        const size_t room = height > 3 ? size_t(height - 3) : rows.size();
        hidden_ = rows.size() > room ? rows.size() - room : 0;
        rows.resize(rows.size() - hidden_);
        return rows;
    }

    QByteArray Status(double at, size_t messages) const {
        QString status =
            QCoreApplication::translate("MessageTable", "%1 с  пакетов: %2  сообщений: %3")
                .arg(at, 0, 'f', 3)
                .arg(packets_)
                .arg(qulonglong(messages));
        if (hidden_ > 0)
            status += QCoreApplication::translate("MessageTable",
                                                  "  (ещё %1 строк не поместились на экране)")
                          .arg(qulonglong(hidden_));
        if (!options_.from)
            status += QCoreApplication::translate("MessageTable", "  Ctrl+C — конец");
        return status.toUtf8() + "\n";
    }

    const MonitorOptions& options_;
    std::FILE* stream_;
    const bool terminal_;
    bus::MessageTable table_;
    const bus::MessageTableWords words_ = MessageTableShownWords();
    QElapsedTimer refresh_;
    double at_ = 0; // the time of the latest item
    long long packets_ = 0;
    size_t hidden_ = 0;
    bool shown_ = false;   // a table has been shown
    bool changed_ = false; // items have come since
};

// Keeps the raw bytes for --save as they come: on standard output, or in the
// file's temporary file, which takes the file's name when the monitor ends
// (however it ends). A write the disk refuses ends the monitor at once, and
// what was written before is kept.
class CaptureSave {
  public:
    explicit CaptureSave(const MonitorOptions& options) : options_(options) {}

    // Creates the temporary file; false (told) when it cannot be.
    bool Begin() {
        if (!options_.save || IsStandardStream(options_.saveName))
            return true;
        QString reason;
        if (file_.Begin(options_.saveName, reason))
            return true;
        FailAbout(options_.saveName, TrimSystemText(reason));
        return false;
    }
    // False once a write has failed (told): the monitor stops.
    bool Write(const uint8_t* data, size_t size) {
        if (!options_.save || failed_ || size == 0)
            return !failed_;
        const char* bytes = reinterpret_cast<const char*>(data);
        if (IsStandardStream(options_.saveName)) {
            Put(stdout, QByteArray(bytes, static_cast<qsizetype>(size)));
            Flush(stdout);
            failed_ = std::ferror(stdout) != 0;
            return !failed_;
        }
        QString reason;
        if (file_.Write(bytes, static_cast<qint64>(size), reason))
            return true;
        failed_ = true;
        FailAbout(options_.saveName,
                  Cli::tr("%1; монитор останавливается, записанное до того сохранено")
                      .arg(TrimSystemText(reason)));
        return false;
    }
    bool Failed() const { return failed_; }
    // Puts the capture in place; false (told) when that failed.
    bool Finish() {
        if (!options_.save || IsStandardStream(options_.saveName))
            return !failed_;
        QString reason;
        const QByteArray size = QByteArray::number(file_.Written());
        if (file_.Commit(reason)) {
            Put(stderr,
                "tavrel: " +
                    Cli::tr("сохранено: %1 (%2 байт)")
                        .arg(QString::fromUtf8(Shown(options_.saveName)), QString::fromLatin1(size))
                        .toUtf8() +
                    "\n");
            return !failed_;
        }
        FailAbout(options_.saveName, Cli::tr("%1; запись (%2 байт) сохранена в %3")
                                         .arg(TrimSystemText(reason), QString::fromLatin1(size),
                                              QString::fromUtf8(Shown(file_.TemporaryName()))));
        return false;
    }

  private:
    const MonitorOptions& options_;
    fileplatform::FileReplacement file_;
    bool failed_ = false;
};

// Ctrl+C and a polite termination end every monitor alike, through gStop:
// what came is shown and the capture kept. A reader that goes away (`|
// head`) ends it through a failed write, which keeps the capture too, rather
// than through a signal; so does a file that grows past the size the system
// allows its user (a failed write rather than a signal), and a terminal
// that closes. Afterwards the handlers found are back: they remove a save's
// temporary file when an interrupt ends the program.
class StopSignals {
  public:
    StopSignals() {
        gStop = 0;
        onInterrupt_ = std::signal(SIGINT, OnStop);
        onTerminate_ = std::signal(SIGTERM, OnStop);
#ifdef SIGHUP
        onHangup_ = std::signal(SIGHUP, OnStop);
        if (onHangup_ == SIG_IGN) // nohup: the monitor outlives its terminal
            std::signal(SIGHUP, SIG_IGN);
#endif
#ifdef SIGPIPE
        std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
        std::signal(SIGXFSZ, SIG_IGN);
#endif
    }
    ~StopSignals() {
        std::signal(SIGINT, onInterrupt_);
        std::signal(SIGTERM, onTerminate_);
#ifdef SIGHUP
        std::signal(SIGHUP, onHangup_);
#endif
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    void (*onInterrupt_)(int) = SIG_DFL;
    void (*onTerminate_)(int) = SIG_DFL;
#ifdef SIGHUP
    void (*onHangup_)(int) = SIG_DFL;
#endif
};

// Decodes a capture as it reads: a piece at a time, so that the memory
// does not grow with the capture, and only as far as --count and --seconds
// want it.
int MonitorCapture(const MonitorOptions& options, Printer& printer, CaptureSave& save) {
    // Times are those of the bus: each byte takes its time at 9600 baud, and
    // an item's time is that of its last byte. The framer gives out the
    // bytes it takes in order, every one in a packet or a run of noise, so
    // where each item ends is the sum of the sizes before it.
    bus::BusFramer framer;
    long long ended = 0;
    // True when nothing more is wanted.
    auto feed = [&](const char* chunk, qint64 size, bool end) {
        const auto* data = reinterpret_cast<const uint8_t*>(chunk);
        std::vector<bus::BusItem> done;
        framer.Feed(data, static_cast<size_t>(size), &done);
        if (end)
            framer.Finish(&done);
        std::vector<TimedItem> items;
        items.reserve(done.size());
        bool past = false;
        for (bus::BusItem& item : done) {
            ended += static_cast<long long>(item.bytes.size());
            const double seconds = bus::BusSeconds(ended);
            if (options.seconds > 0 && seconds > options.seconds) {
                past = true;
                break;
            }
            items.push_back(TimedItem{seconds, std::move(item)});
        }
        const bool saved = save.Write(data, static_cast<size_t>(size));
        const bool enough = printer.Print(items) || past || printer.Broken() || !saved;
        printer.Tick(bus::BusSeconds(ended));
        return enough;
    };
    std::vector<char> buffer(kCaptureChunk);
    const bool standardInput = IsStandardStream(options.fromName);
    fileplatform::FileReader file;
    QString error;
    if (!standardInput && !file.Open(options.fromName, error))
        return FailAbout(options.fromName, TrimSystemText(error));
    int status = kOk;
    for (;;) {
        if (gStop) {
            // Ctrl+C: what is held back is shown, as when the capture ends.
            feed(buffer.data(), 0, true);
            break;
        }
        const long long got = standardInput ? ReadInput(buffer.data(), kCaptureChunk, kPollMs)
                                            : file.Read(buffer.data(), kCaptureChunk, error);
        if (got == kNothingYet) {
            // The input pauses: the table still comes once a second.
            printer.Tick(bus::BusSeconds(ended));
            continue;
        }
        if (got < 0) {
            status = FailAbout(options.fromName, standardInput
                                                     ? QString::fromLocal8Bit(std::strerror(errno))
                                                     : TrimSystemText(error));
            break;
        }
        if (feed(buffer.data(), got, got == 0) || got == 0)
            break;
    }
    printer.Finish(bus::BusSeconds(ended));
    const bool saved = save.Finish();
    return status == kOk && saved ? kOk : kFailed;
}

int MonitorPort(const QString& portName, const MonitorOptions& options, Printer& printer,
                CaptureSave& save) {
    HANDLE port = INVALID_HANDLE_VALUE;
    DeviceLine line;
    const LinkFailure opened = OpenDeviceLine(portName, port, line);
    if (opened.failed())
        return FailAbout(portName.toUtf8(), LinkText(opened),
                         TroubleText(DiagnoseOpenFailure(portName)));
    BusMonitor monitor(port);
    bool hinted = false, gone = false, stalled = false;
    // What --send puts on the bus, once the monitor watches it: the device
    // passes each back as the bus shows it (while both switches are on).
    for (const std::vector<uint8_t>& packet : options.send) {
        const LinkFault fault = monitor.Put(packet);
        if (fault != LinkFault::None) {
            stalled = fault == LinkFault::WriteStalled;
            gone = !stalled;
            break;
        }
        Put(stderr, "tavrel: " +
                        Cli::tr("отправлено: %1")
                            .arg(QString::fromStdString(bus::Hex(packet.data(), packet.size())))
                            .toUtf8() +
                        "\n");
    }
    // Standard output carries the lines or, with --save -, the capture.
    while (!gone && !stalled && !gStop && !printer.Done() && !printer.Broken() && !save.Failed()) {
        if (options.seconds > 0 && monitor.Seconds() >= options.seconds)
            break;
        std::vector<TimedItem> items;
        std::vector<uint8_t> raw;
        if (!monitor.Poll(kPollMs, items, options.save ? &raw : nullptr))
            gone = true;
        save.Write(raw.data(), raw.size());
        printer.Print(items);
        printer.Tick(monitor.Seconds());
        if (gone)
            break;
        if (!hinted && monitor.QuietSeconds() >= kHintSeconds) {
            Note(kMonitorHint);
            hinted = true;
        }
    }
    std::vector<TimedItem> rest;
    monitor.Finish(rest);
    printer.Print(rest);
    printer.Finish(monitor.Seconds());
    line.End();
    ClosePort(port);
    const bool saved = save.Finish();
    if (stalled)
        return FailAbout(portName.toUtf8(), LinkText(LinkFailure{LinkFault::WriteStalled, {}}) +
                                                "; " + Cli::tr("не отправлено"));
    if (gone)
        return FailAbout(portName.toUtf8(),
                         Cli::tr("устройство пропало; полученное до того сохранено"));
    return saved ? kOk : kFailed;
}

} // namespace

int CmdMonitor(Words args) {
    MonitorOptions options;
    options.json = args.Take("--json");
    options.byMessage = args.Take("--by-message");
    options.summary = args.Take("--summary");
    QList<QByteArray> counts, seconds, saves, froms, onlys, sends;
    args.TakeValues("--count", counts);
    args.TakeValues("--seconds", seconds);
    args.TakeValues("--save", saves);
    args.TakeValues("--from", froms);
    args.TakeValues("--only", onlys);
    args.TakeValues("--send", sends);
    if (counts.size() > 1 || seconds.size() > 1 || saves.size() > 1 || froms.size() > 1)
        return UsageError("monitor",
                          Cli::tr("каждый параметр, кроме --only и --send, не больше одного раза"));
    if (!counts.isEmpty() && !ParseCount(counts[0], 1, 1000000000, options.count))
        return UsageError("monitor", Cli::tr("--count: нужно число пакетов, 1 или больше"));
    if (!seconds.isEmpty()) {
        bool ok = false;
        options.seconds = seconds[0].toDouble(&ok);
        if (!ok || !(options.seconds > 0) || options.seconds > 1e9)
            return UsageError("monitor", Cli::tr("--seconds: нужно число секунд больше 0"));
    }
    for (const QByteArray& name : onlys) {
        const int module = bus::ParseModule(name.toStdString());
        if (module < 0)
            return UsageError("monitor", Cli::tr("--only: нет модуля «%1» (краткое имя, например "
                                                 "MFL, или один байт в hex)")
                                             .arg(QString::fromUtf8(name)));
        options.only.insert(module);
    }
    for (const QByteArray& text : sends) {
        // One word: "SRC DST DATA...", as send takes it.
        std::vector<std::string> words;
        for (const QByteArray& word : text.simplified().split(' '))
            if (!word.isEmpty())
                words.push_back(word.toStdString());
        std::vector<uint8_t> packet;
        bus::InputFault fault;
        if (!bus::PacketFromWords(words, false, packet, &fault))
            return UsageError("monitor", Cli::tr("--send «%1»: %2; ничего не отправлено")
                                             .arg(QString::fromUtf8(text), InputFaultText(fault)));
        options.send.push_back(packet);
    }
    options.save = !saves.isEmpty();
    if (options.save)
        options.saveName = saves[0];
    options.from = !froms.isEmpty();
    if (options.from)
        options.fromName = froms[0];
    if (options.from && args.size() != 0)
        return UsageError("monitor", Cli::tr("с --from PORT не указывают"));
    if (!options.from && args.size() != 1)
        return UsageError("monitor", Cli::tr("не хватает аргументов: PORT или --from CAPTURE"));
    if (!sends.isEmpty() && options.from)
        return UsageError("monitor", Cli::tr("--send отправляет через PORT, не с --from"));
    // Refused before anything is read: a device, a folder, a pipe, a folder
    // where no file can be made.
    CaptureSave save(options);
    if (!save.Begin())
        return kFailed;
    StopSignals signals;
    // With the raw bytes on standard output, the lines go to standard error.
    const bool rawOut = options.save && IsStandardStream(options.saveName);
    // A reader that goes away (`| head`) ends the monitor with its capture kept.
    ClosedReaderEndsNormally();
    Printer printer(options, rawOut ? stderr : stdout);
    return options.from ? MonitorCapture(options, printer, save)
                        : MonitorPort(args.text[0], options, printer, save);
}

int CmdSend(Words args) {
    const bool raw = args.Take("--raw");
    QList<QByteArray> repeats, intervals;
    args.TakeValues("--repeat", repeats);
    args.TakeValues("--interval", intervals);
    long long repeat = 1, interval = 100;
    if (repeats.size() > 1 || intervals.size() > 1 ||
        (!repeats.isEmpty() && !ParseCount(repeats[0], 1, 1000000, repeat)) ||
        (!intervals.isEmpty() && !ParseCount(intervals[0], 0, 3600000, interval)))
        return UsageError("send", Cli::tr("--repeat: нужно число от 1, --interval: миллисекунды"));
    // No port is called as a module is: the port has been left out.
    if (bus::AddressByName(args.text[0].toStdString()) >= 0)
        return UsageError(
            "send",
            Cli::tr("первым нужен PORT; «%1» — модуль; ничего не отправлено").arg(args.text[0]));
    std::vector<std::string> words;
    for (qsizetype i = 1; i < args.size(); ++i)
        words.push_back(args.text[i].toStdString());
    std::vector<uint8_t> packet;
    bus::InputFault fault;
    if (!bus::PacketFromWords(words, raw, packet, &fault))
        return UsageError("send", Cli::tr("%1; ничего не отправлено").arg(InputFaultText(fault)));
    HANDLE port = INVALID_HANDLE_VALUE;
    DeviceLine line;
    const LinkFailure opened = OpenDeviceLine(args.text[0], port, line);
    if (opened.failed())
        return FailAbout(args.names[0], LinkText(opened),
                         TroubleText(DiagnoseOpenFailure(args.text[0])));
    const QByteArray text = QByteArray::fromStdString(bus::Hex(packet.data(), packet.size()));
    int status = kOk;
    for (long long i = 0; i < repeat; ++i) {
        if (i > 0 && interval > 0)
            QThread::msleep(static_cast<unsigned long>(interval));
        const LinkFault fault = SendBusPacket(line, packet);
        if (fault == LinkFault::WriteStalled) {
            status = FailAbout(args.names[0],
                               LinkText(LinkFailure{fault, {}}) + "; " +
                                   Cli::tr("не отправлено, до того отправлено: %1").arg(i));
            break;
        }
        if (fault != LinkFault::None) {
            status = FailAbout(args.names[0], LinkText(LinkFailure{fault, {}}));
            break;
        }
        Out("sent " + text + "\n");
        Flush(stdout);
    }
    line.End();
    ClosePort(port);
    Note(kSendHint);
    return status;
}
