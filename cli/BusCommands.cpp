#include "BusCommands.h"

#include "BusFrame.h"
#include "BusInput.h"
#include "BusSession.h"
#include "BusText.h"
#include "FilePlatform.h"
#include "SystemText.h"

#include <QFile>
#include <QThread>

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

const char* const kMonitorHint =
    "nothing has arrived for 3 seconds. The device passes the bus to its serial port only\n"
    "while \"Передавать данные шины IBUS в виртуальный последовательный порт\" is on in its\n"
    "configuration: `tavrel set FILE ibus2cdc on`, then `tavrel write PORT FILE`.";
const char* const kSendHint =
    "the device puts what it receives on the bus only while \"Передавать данные из\n"
    "виртуального последовательного порта в шину IBUS\" is on in its configuration:\n"
    "`tavrel set FILE cdc2ibus on`, then `tavrel write PORT FILE`.";

void Note(const char* text) {
    Put(stderr, QByteArray("tavrel: ") + text + "\n");
}

// A whole number from low to high.
bool ParseCount(const QByteArray& text, long long low, long long high, long long& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= low && value <= high;
}

struct MonitorOptions {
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
        std::fflush(stream_);
        return Done();
    }
    bool Done() const { return options_.count > 0 && packets_ >= options_.count; }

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
        Put(stderr, "tavrel: saved " + options.saveName + " (" +
                        QByteArray::number(qsizetype(raw.size())) + " bytes)\n");
        return true;
    }
    Fail(options.saveName + ": " + TrimSystemText(reason).toUtf8());
    return false;
}

int MonitorCapture(const MonitorOptions& options, Printer& printer) {
    // Times are those of the bus: each byte takes its time at 9600 baud.
    bus::BusFramer framer;
    std::vector<uint8_t> raw;
    qint64 offset = 0;
    auto feed = [&](const QByteArray& chunk, bool end) {
        std::vector<bus::BusItem> done;
        std::vector<TimedItem> items;
        const auto* data = reinterpret_cast<const uint8_t*>(chunk.constData());
        // Byte by byte, so that each item gets the time of its last byte.
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            framer.Feed(data + i, 1, &done);
            ++offset;
            for (bus::BusItem& item : done)
                items.push_back(TimedItem{offset * bus::kByteMicros / 1e6, std::move(item)});
            done.clear();
        }
        if (end) {
            framer.Finish(&done);
            for (bus::BusItem& item : done)
                items.push_back(TimedItem{offset * bus::kByteMicros / 1e6, std::move(item)});
        }
        if (options.save)
            raw.insert(raw.end(), data, data + chunk.size());
        if (options.save && IsStandardStream(options.saveName))
            Put(stdout, chunk);
        if (options.seconds > 0) {
            while (!items.empty() && items.back().seconds > options.seconds)
                items.pop_back();
        }
        return printer.Print(items);
    };
    if (IsStandardStream(options.fromName)) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return Fail(QByteArray("standard input: ") + in.errorString().toUtf8());
        for (;;) {
            const QByteArray chunk = in.read(kCaptureChunk);
            const bool end = chunk.isEmpty();
            if (feed(chunk, end) || end)
                break;
        }
    } else {
        QByteArray data;
        QString error;
        if (!fileplatform::ReadRegularFile(options.fromName, kCaptureLimit + 1, data, error))
            return Fail(options.fromName + ": " + TrimSystemText(error).toUtf8());
        if (data.size() > kCaptureLimit)
            return Fail(options.fromName + ": larger than 256 MiB, too large for a capture");
        feed(data, true);
    }
    return SaveCapture(options, raw) ? kOk : kFailed;
}

int MonitorPort(const QString& portName, const MonitorOptions& options, Printer& printer) {
    HANDLE port = INVALID_HANDLE_VALUE;
    QString error;
    if (!OpenBusPort(portName, port, error))
        return Fail(error);
    gStop = 0;
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
    BusMonitor monitor(port);
    std::vector<uint8_t> raw;
    bool hinted = false, gone = false;
    while (!gStop && !printer.Done()) {
        if (options.seconds > 0 && monitor.Seconds() >= options.seconds)
            break;
        std::vector<TimedItem> items;
        const size_t before = raw.size();
        if (!monitor.Poll(kPollMs, items, options.save ? &raw : nullptr))
            gone = true;
        if (options.save && IsStandardStream(options.saveName) && raw.size() > before) {
            Put(stdout, QByteArray(reinterpret_cast<const char*>(raw.data() + before),
                                   static_cast<qsizetype>(raw.size() - before)));
            std::fflush(stdout);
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
        return Fail(portName + QStringLiteral(": the device is gone; what came before is kept"));
    return saved ? kOk : kFailed;
}

} // namespace

int CmdMonitor(Words args) {
    MonitorOptions options;
    options.json = args.Take("--json");
    QList<QByteArray> counts, seconds, saves, froms, onlys;
    if (!args.TakeValues("--count", counts) || !args.TakeValues("--seconds", seconds) ||
        !args.TakeValues("--save", saves) || !args.TakeValues("--from", froms) ||
        !args.TakeValues("--only", onlys))
        return UsageError("monitor", "an option needs a value");
    if (counts.size() > 1 || seconds.size() > 1 || saves.size() > 1 || froms.size() > 1)
        return UsageError("monitor", "each option but --only at most once");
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
    options.save = !saves.isEmpty();
    if (options.save)
        options.saveName = saves[0];
    options.from = !froms.isEmpty();
    if (options.from)
        options.fromName = froms[0];
    if (options.from ? args.size() != 0 : args.size() != 1)
        return UsageError("monitor", options.from ? "--from takes no PORT" : "monitor needs PORT");
    if (options.save && !IsStandardStream(options.saveName)) {
        // Refused before anything is read: a device, a folder, a pipe.
        const QString refusal = fileplatform::ReplaceRefusal(options.saveName);
        if (!refusal.isEmpty())
            return Fail(options.saveName + ": " + TrimSystemText(refusal).toUtf8());
    }
    // With the raw bytes on standard output, the lines go to standard error.
    const bool rawOut = options.save && IsStandardStream(options.saveName);
    Printer printer(options, rawOut ? stderr : stdout);
    return options.from ? MonitorCapture(options, printer)
                        : MonitorPort(args.text[0], options, printer);
}

int CmdSend(Words args) {
    const bool raw = args.Take("--raw");
    QList<QByteArray> repeats, intervals;
    if (!args.TakeValues("--repeat", repeats) || !args.TakeValues("--interval", intervals))
        return UsageError("send", "an option needs a value");
    long long repeat = 1, interval = 100;
    if (repeats.size() > 1 || intervals.size() > 1 ||
        (!repeats.isEmpty() && !ParseCount(repeats[0], 1, 1000000, repeat)) ||
        (!intervals.isEmpty() && !ParseCount(intervals[0], 0, 3600000, interval)))
        return UsageError("send", "--repeat needs a count from 1, --interval milliseconds");
    if (args.size() < 2)
        return UsageError("send", "send needs PORT and the packet's bytes");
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
        return Fail(openError);
    const QByteArray text = QByteArray::fromStdString(bus::Hex(packet.data(), packet.size()));
    int status = kOk;
    for (long long i = 0; i < repeat; ++i) {
        if (i > 0 && interval > 0)
            QThread::msleep(static_cast<unsigned long>(interval));
        if (!SendBusPacket(port, packet)) {
            status = Fail(args.text[0] + QStringLiteral(": the line did not come to rest or the "
                                                        "device is gone; not sent"));
            break;
        }
        Out("sent " + text + "\n");
        std::fflush(stdout);
    }
    ClosePort(port);
    Note(kSendHint);
    return status;
}
