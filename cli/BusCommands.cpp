#include "BusCommands.h"

#include "BusFrame.h"
#include "BusInput.h"
#include "BusNames.h"
#include "BusSession.h"
#include "BusText.h"
#include "FilePlatform.h"
#include "SystemText.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <set>

namespace {

// Set by Ctrl+C (and a polite termination): the monitor stops, keeping
// everything received.
volatile std::sig_atomic_t gStop = 0;

void OnStop(int) {
    gStop = 1;
}

// A capture read with --from is decoded as fast as it reads, in pieces.
constexpr qint64 kCaptureChunk = 64 * 1024;
// The whole of a capture file is read at once; one at the bus's full rate
// for a day is about 75 MB.
constexpr qint64 kCaptureLimit = 256 * 1024 * 1024;
// After this long without a byte the monitor says why that may be.
constexpr double kHintSeconds = 3;
// How long one wait for bytes lasts at most: how soon Ctrl+C and the time
// limit are seen.
constexpr int kPollMs = 100;

// They quote the window's captions, in the program's language.
const char* const kMonitorHint = QT_TRANSLATE_NOOP(
    "Usage",
    "nothing has arrived for 3 seconds. The device passes the bus to its serial port only\n"
    "while \"Передавать данные шины IBUS в виртуальный последовательный порт\" is on in its\n"
    "configuration: `tavrel set FILE ibus2cdc on`, then `tavrel write PORT FILE`.");
const char* const kSendHint = QT_TRANSLATE_NOOP(
    "Usage", "the device puts what it receives on the bus only while \"Передавать данные из\n"
             "виртуального последовательного порта в шину IBUS\" is on in its configuration:\n"
             "`tavrel set FILE cdc2ibus on`, then `tavrel write PORT FILE`.");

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
    long long count = 0; // packets; 0: no limit
    double seconds = 0;  // 0: no limit
    std::set<int> only;  // modules; empty: all
    bool save = false;
    QByteArray saveName;
    bool from = false;
    QByteArray fromName;
};

// Prints the lines of the items that --only lets through; counts packets.
// True once --count has been reached.
class Printer {
  public:
    Printer(const MonitorOptions& options, std::FILE* stream)
        : options_(options), stream_(stream) {}

    bool Print(const std::vector<TimedItem>& items) {
        for (const TimedItem& t : items) {
            if (Done())
                break;
            const bool packet = t.item.kind == bus::BusItem::Packet;
            if (!options_.only.empty() && (!packet || (!options_.only.count(t.item.bytes[0]) &&
                                                       !options_.only.count(t.item.bytes[2]))))
                continue;
            const std::string line =
                options_.json ? bus::ItemJson(t.seconds, t.item) : bus::ItemLine(t.seconds, t.item);
            Put(stream_, QByteArray::fromStdString(line + "\n"));
            packets_ += packet;
        }
        Flush(stream_);
        return Done();
    }
    bool Done() const { return options_.count > 0 && packets_ >= options_.count; }
    // Nobody takes the lines any more (a pipe whose reader has ended): the
    // monitor stops, keeping its capture.
    bool Broken() const { return std::ferror(stream_) != 0; }

  private:
    const MonitorOptions& options_;
    std::FILE* stream_;
    long long packets_ = 0;
};

// Keeps the raw bytes for --save: to standard output as they come, or into
// the file once the monitor ends.
bool SaveCapture(const MonitorOptions& options, const std::vector<uint8_t>& raw) {
    if (!options.save || IsStandardStream(options.saveName))
        return true;
    QString reason;
    const QByteArray bytes(reinterpret_cast<const char*>(raw.data()),
                           static_cast<qsizetype>(raw.size()));
    if (fileplatform::ReplaceRegularFile(options.saveName, bytes, false, reason)) {
        Put(stderr, "tavrel: saved " + Shown(options.saveName) + " (" +
                        QByteArray::number(qsizetype(raw.size())) + " bytes)\n");
        return true;
    }
    FailAbout(options.saveName, TrimSystemText(reason));
    return false;
}

int MonitorCapture(const MonitorOptions& options, Printer& printer) {
    // Times are those of the bus: each byte takes its time at 9600 baud, and
    // an item's time is that of its last byte. The framer gives out the
    // bytes it takes in order, every one in a packet or a run of noise, so
    // where each item ends is the sum of the sizes before it.
    bus::BusFramer framer;
    std::vector<uint8_t> raw;
    qint64 ended = 0;
    auto feed = [&](const char* chunk, qsizetype size, bool end) {
        const auto* data = reinterpret_cast<const uint8_t*>(chunk);
        std::vector<bus::BusItem> done;
        framer.Feed(data, static_cast<size_t>(size), &done);
        if (end)
            framer.Finish(&done);
        std::vector<TimedItem> items;
        items.reserve(done.size());
        bool past = false;
        for (bus::BusItem& item : done) {
            ended += static_cast<qint64>(item.bytes.size());
            const double seconds = static_cast<double>(ended) * bus::kByteMicros / 1e6;
            if (options.seconds > 0 && seconds > options.seconds) {
                past = true;
                break;
            }
            items.push_back(TimedItem{seconds, std::move(item)});
        }
        if (options.save)
            raw.insert(raw.end(), data, data + size);
        if (options.save && IsStandardStream(options.saveName))
            Put(stdout, QByteArray(chunk, size));
        // True when nothing more is wanted.
        return printer.Print(items) || past || printer.Broken();
    };
    if (IsStandardStream(options.fromName)) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return FailAbout(options.fromName, in.errorString());
        for (;;) {
            const QByteArray chunk = in.read(kCaptureChunk);
            const bool end = chunk.isEmpty();
            if (feed(chunk.constData(), chunk.size(), end) || end)
                break;
        }
    } else {
        QByteArray data;
        QString error;
        if (!fileplatform::ReadRegularFile(options.fromName, kCaptureLimit + 1, data, error))
            return FailAbout(options.fromName, TrimSystemText(error));
        if (data.size() > kCaptureLimit)
            return FailAbout(options.fromName,
                             QStringLiteral("larger than 256 MiB, too large for a capture"));
        // In pieces, so that the items of a large capture are never all held
        // at once, and the decoding stops where --count or --seconds ends it.
        for (qsizetype at = 0;;) {
            const qsizetype size = std::min<qsizetype>(kCaptureChunk, data.size() - at);
            const bool end = at + size == data.size();
            if (feed(data.constData() + at, size, end) || end)
                break;
            at += size;
        }
    }
    return SaveCapture(options, raw) ? kOk : kFailed;
}

int MonitorPort(const QString& portName, const MonitorOptions& options, Printer& printer) {
    HANDLE port = INVALID_HANDLE_VALUE;
    QString error;
    if (!OpenBusPort(portName, port, error))
        return FailAbout(portName.toUtf8(), error);
    gStop = 0;
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
#ifdef SIGPIPE
    // A reader that goes away (`| head`) ends the monitor through a failed
    // write, which keeps the capture, rather than through a signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    BusMonitor monitor(port);
    std::vector<uint8_t> raw;
    bool hinted = false, gone = false;
    // What --send puts on the bus, once the monitor watches it: the device
    // passes each back as the bus shows it (while both switches are on).
    for (const std::vector<uint8_t>& packet : options.send) {
        if (!monitor.Put(packet)) {
            gone = true;
            break;
        }
        Put(stderr, "tavrel: sent " +
                        QByteArray::fromStdString(bus::Hex(packet.data(), packet.size())) + "\n");
    }
    // Standard output carries the lines or, with --save -, the capture.
    while (!gone && !gStop && !printer.Done() && !printer.Broken() && !std::ferror(stdout)) {
        if (options.seconds > 0 && monitor.Seconds() >= options.seconds)
            break;
        std::vector<TimedItem> items;
        const size_t before = raw.size();
        if (!monitor.Poll(kPollMs, items, options.save ? &raw : nullptr))
            gone = true;
        if (options.save && IsStandardStream(options.saveName) && raw.size() > before) {
            Put(stdout, QByteArray(reinterpret_cast<const char*>(raw.data() + before),
                                   static_cast<qsizetype>(raw.size() - before)));
            Flush(stdout);
        }
        printer.Print(items);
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
    ClosePort(port);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const bool saved = SaveCapture(options, raw);
    if (gone)
        return FailAbout(portName.toUtf8(),
                         QStringLiteral("the device is gone; what came before is kept"));
    return saved ? kOk : kFailed;
}

} // namespace

int CmdMonitor(Words args) {
    MonitorOptions options;
    options.json = args.Take("--json");
    QList<QByteArray> counts, seconds, saves, froms, onlys, sends;
    args.TakeValues("--count", counts);
    args.TakeValues("--seconds", seconds);
    args.TakeValues("--save", saves);
    args.TakeValues("--from", froms);
    args.TakeValues("--only", onlys);
    args.TakeValues("--send", sends);
    if (counts.size() > 1 || seconds.size() > 1 || saves.size() > 1 || froms.size() > 1)
        return UsageError("monitor", "each option but --only and --send at most once");
    if (!counts.isEmpty() && !ParseCount(counts[0], 1, 1000000000, options.count))
        return UsageError("monitor", "--count needs a number of packets, 1 or more");
    if (!seconds.isEmpty()) {
        bool ok = false;
        options.seconds = seconds[0].toDouble(&ok);
        if (!ok || !(options.seconds > 0) || options.seconds > 1e9)
            return UsageError("monitor", "--seconds needs a number of seconds above 0");
    }
    for (const QByteArray& name : onlys) {
        const int module = bus::ParseModule(name.toStdString());
        if (module < 0)
            return UsageError("monitor", "--only: no such module \"" + QString::fromUtf8(name) +
                                             "\" (a short name such as MFL, or one hex byte)");
        options.only.insert(module);
    }
    for (const QByteArray& text : sends) {
        // One word: "SRC DST DATA...", as send takes it.
        std::vector<std::string> words;
        for (const QByteArray& word : text.simplified().split(' '))
            if (!word.isEmpty())
                words.push_back(word.toStdString());
        std::vector<uint8_t> packet;
        std::string error;
        if (!bus::PacketFromWords(words, false, packet, error))
            return UsageError("monitor", "--send \"" + QString::fromUtf8(text) + "\": " +
                                             QString::fromStdString(error) + "; nothing sent");
        options.send.push_back(packet);
    }
    options.save = !saves.isEmpty();
    if (options.save)
        options.saveName = saves[0];
    options.from = !froms.isEmpty();
    if (options.from)
        options.fromName = froms[0];
    if (options.from && args.size() != 0)
        return UsageError("monitor", "--from takes no PORT");
    if (!options.from && args.size() != 1)
        return UsageError("monitor", "monitor needs PORT or --from CAPTURE");
    if (options.save && !IsStandardStream(options.saveName)) {
        // Refused before anything is read: a device, a folder, a pipe.
        const QString refusal = fileplatform::ReplaceRefusal(options.saveName);
        if (!refusal.isEmpty())
            return FailAbout(options.saveName, TrimSystemText(refusal));
    }
    // With the raw bytes on standard output, the lines go to standard error.
    if (!sends.isEmpty() && options.from)
        return UsageError("monitor", "--send needs PORT, not --from");
    const bool rawOut = options.save && IsStandardStream(options.saveName);
    // A reader that goes away (`| head`) ends the monitor with its capture kept.
    ClosedReaderEndsNormally();
    Printer printer(options, rawOut ? stderr : stdout);
    return options.from ? MonitorCapture(options, printer)
                        : MonitorPort(args.text[0], options, printer);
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
        return UsageError("send", "--repeat needs a count from 1, --interval milliseconds");
    // No port is called as a module is: the port has been left out.
    if (bus::AddressByName(args.text[0].toStdString()) >= 0)
        return UsageError("send", "send needs PORT first; \"" + args.text[0] +
                                      "\" is a module; nothing sent");
    std::vector<std::string> words;
    for (qsizetype i = 1; i < args.size(); ++i)
        words.push_back(args.text[i].toStdString());
    std::vector<uint8_t> packet;
    std::string error;
    if (!bus::PacketFromWords(words, raw, packet, error))
        return UsageError("send", QString::fromStdString(error) + "; nothing sent");
    HANDLE port = INVALID_HANDLE_VALUE;
    QString openError;
    if (!OpenBusPort(args.text[0], port, openError))
        return FailAbout(args.names[0], openError);
    const QByteArray text = QByteArray::fromStdString(bus::Hex(packet.data(), packet.size()));
    int status = kOk;
    for (long long i = 0; i < repeat; ++i) {
        if (i > 0 && interval > 0)
            QThread::msleep(static_cast<unsigned long>(interval));
        if (!SendBusPacket(port, packet)) {
            status = FailAbout(args.names[0], QStringLiteral("the line did not come to rest or "
                                                             "the device is gone; not sent"));
            break;
        }
        Out("sent " + text + "\n");
        Flush(stdout);
    }
    ClosePort(port);
    Note(kSendHint);
    return status;
}
