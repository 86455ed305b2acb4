// tavrel-devsim: plays the device on a pseudo-terminal so that the
// configurator can be tried, tested and measured without hardware.

#include "DeviceSim.h"
#include "FilePlatform.h"
#include "HexText.h"
#include "Language.h"
#include "SystemText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// What --help says before and after the options' list: the program, its
// answers and the bus traffic it plays.
const char kDescription[] =
    R"(Plays the configurable USB device on a pseudo-terminal. The first line
printed is the path of the terminal; open it in the configurator as the
port name (an absolute path is used as it is). Whenever the device comes
back after vanishing, the new path is printed as a further line.

The device answers:
  identify  FF FF 01 01 00          with its version byte
  read      FF FF 01 02 + 151 bytes with the 151 bytes of its configuration
  write     FF FF 01 03 + 151 bytes by storing bytes 4..154 and answering 00,
                                    or 01 (storing nothing) when the last
                                    byte is not the XOR of bytes 0..153
The configuration starts as 151 zero bytes unless --state names a file that
holds one. While bit 0 of the configuration's first byte (pass bus data to
the serial port) is set, a bus packet follows every reply (once a packet's
time on the bus, 6.9 ms, has passed, unless the next request comes first)
and is sent every --bus-interval milliseconds while the device is idle; with
--random-bus the packets come at random moments instead. With --bus-replay
the device plays a capture of a busy bus instead, in a loop: packet after
packet, each byte once it has come in off the bus (9600 baud 8E1, 1.146 ms a
byte); a request that comes in during a packet is answered after that
packet's last byte, and the replay goes on after the reply.

Numbers may be decimal or hexadecimal with 0x. The program runs until it is
interrupted (Ctrl+C) or terminated.)";

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
    gStop = 1;
}

bool ParseSwitchNumber(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// A capture larger than this is no recording of a bus one would replay.
constexpr size_t kMaxCaptureBytes = 1024 * 1024;

// Reads a bus capture whole, by the rules of the configurator's files: a
// regular file or a link to one, nothing else opened or waited for; on
// failure *problem says why.
bool ReadCapture(const std::string& path, std::vector<uint8_t>* bytes, std::string* problem) {
    QByteArray data;
    QString reason;
    // One byte more than the limit tells a larger file, which is refused whole.
    if (!fileplatform::ReadRegularFile(QByteArray(path.data(), qsizetype(path.size())),
                                       kMaxCaptureBytes + 1, data, reason)) {
        *problem =
            "cannot read the bus capture " + path + ": " + TrimSystemText(reason).toStdString();
        return false;
    }
    if (size_t(data.size()) > kMaxCaptureBytes) {
        *problem = "the bus capture " + path + " is larger than 1 MiB";
        return false;
    }
    if (data.isEmpty()) {
        *problem = "the bus capture " + path + " is empty";
        return false;
    }
    bytes->assign(data.begin(), data.end());
    return true;
}

// MIN or MIN-MAX, milliseconds, MIN <= MAX.
bool ParseGap(const std::string& text, int* minMs, int* maxMs) {
    const size_t dash = text.find('-', 1);
    long low = 0, high = 0;
    if (!ParseSwitchNumber(text.substr(0, dash).c_str(), 0, 600000, &low))
        return false;
    high = low;
    if (dash != std::string::npos &&
        !ParseSwitchNumber(text.substr(dash + 1).c_str(), low, 600000, &high))
        return false;
    *minMs = static_cast<int>(low);
    *maxMs = static_cast<int>(high);
    return true;
}

// What the command line sets: the device's behaviour, its files, and
// whether it describes what it does.
struct Settings {
    DeviceSim& sim;
    SimBehaviour behaviour;
    bool verbose = false;
    std::string problem; // why a value was refused, where more is known than "needs"
};

// One option: its names, value and help; what it does with its value (an
// empty text for an option without one), false for a value it refuses; and
// what a missing or refused value is told.
struct SimOption {
    QCommandLineOption option;
    std::function<bool(const std::string& value, Settings& settings)> take;
    std::string needs;
};

// An option whose value is a whole number from low to high, into field.
SimOption NumberOption(const QStringList& names, const QString& help, const QString& value,
                       long low, long high, int SimBehaviour::*field, const std::string& needs) {
    return {QCommandLineOption(names, help, value),
            [=](const std::string& text, Settings& settings) {
                long n = 0;
                if (!ParseSwitchNumber(text.c_str(), low, high, &n))
                    return false;
                settings.behaviour.*field = static_cast<int>(n);
                return true;
            },
            needs};
}

// An option whose value is a path that the device takes through set, once
// check (which may say why not in settings.problem) accepts it.
SimOption PathOption(const QString& name, const QString& help, const QString& value,
                     void (DeviceSim::*set)(const std::string&),
                     std::function<bool(const std::string&, std::string*)> check,
                     const std::string& needs) {
    return {QCommandLineOption(name, help, value),
            [=](const std::string& path, Settings& settings) {
                if (!check(path, &settings.problem))
                    return false;
                (settings.sim.*set)(path);
                return true;
            },
            needs};
}

// An option without a value that turns field on.
SimOption FlagOption(const QString& name, const QString& help, bool SimBehaviour::*field) {
    return {QCommandLineOption(name, help),
            [=](const std::string&, Settings& settings) {
                settings.behaviour.*field = true;
                return true;
            },
            std::string()};
}

std::vector<SimOption> Options() {
    return {
        PathOption(
            "link",
            "Also make PATH a symbolic link to the terminal; it follows the device when it "
            "comes back. PATH must not exist, or be a link that a device left.",
            "PATH", &DeviceSim::SetLinkPath,
            [](const std::string& path, std::string* problem) {
                *problem = DeviceSim::LinkRefusal(path);
                if (!problem->empty())
                    *problem = "--link " + *problem;
                return problem->empty();
            },
            "--link needs a path"),
        PathOption(
            "state",
            "Keep the configuration in FILE (151 bytes; a 155-byte configuration file is "
            "accepted to start from), a regular file that may be written.",
            "FILE", &DeviceSim::SetStateFile,
            [](const std::string& path, std::string* problem) {
                SimConfig config;
                if (DeviceSim::ReadStateFile(path, &config, problem))
                    return true;
                *problem = "--state " + *problem;
                return false;
            },
            "--state needs a file"),
        NumberOption({"version", "identify-byte"},
                     "Identify answer, 0..255 (default 1); 0 and 255 play a device that answers "
                     "wrongly.",
                     "N", 0, 255, &SimBehaviour::version, "--version needs a number 0..255"),
        FlagOption("silent", "Answer nothing.", &SimBehaviour::silent),
        NumberOption({"short"}, "Send only the first N bytes of every reply.", "N", 0, 1000,
                     &SimBehaviour::shortReply, "--short needs a byte count"),
        {QCommandLineOption(QStringLiteral("extra"),
                            "Send these bytes after every reply (e.g. 55AA).", "HEX"),
         [](const std::string& text, Settings& settings) {
             settings.behaviour.extra.clear();
             return bus::ReadHex(text, settings.behaviour.extra, " :,") == bus::HexRead::Read;
         },
         "--extra needs hexadecimal bytes, e.g. 55AA"},
        NumberOption({"delay"}, "Wait MS milliseconds before every reply.", "MS", 0, 600000,
                     &SimBehaviour::replyDelayMs, "--delay needs milliseconds"),
        NumberOption({"write-status"}, "Answer every write with status byte N.", "N", 0, 255,
                     &SimBehaviour::writeStatus, "--write-status needs a number 0..255"),
        NumberOption({"bus-interval"}, "Bus packet period (default 250; 0: only after replies).",
                     "MS", 0, 600000, &SimBehaviour::busIntervalMs,
                     "--bus-interval needs milliseconds"),
        NumberOption({"random-bus"},
                     "Bus packets at random moments, drawn from SEED (the same seed gives the "
                     "same draws): while idle, on average every --bus-interval milliseconds, and "
                     "right before half of the replies.",
                     "SEED", 0, 0x7FFFFFFF, &SimBehaviour::randomBusSeed,
                     "--random-bus needs a seed, a number"),
        FlagOption("bus-inside-replies",
                   "With --random-bus or --bus-replay: also a packet inside half of the replies, "
                   "at a random place.",
                   &SimBehaviour::busInsideReplies),
        FlagOption("bus-before-replies",
                   "A whole bus packet (with --bus-replay the replay's next one) between every "
                   "request and its reply.",
                   &SimBehaviour::busBeforeEveryReply),
        {QCommandLineOption(
             QStringLiteral("bus-replay"),
             "Replay FILE, the raw bytes of a bus as recorded (the format the monitor saves; "
             "at most 1 MiB), in a loop; with --random-bus the seed draws the pauses and a "
             "packet before half of the replies.",
             "FILE"),
         [](const std::string& file, Settings& settings) {
             return ReadCapture(file, &settings.behaviour.busCapture, &settings.problem);
         },
         "--bus-replay needs a file"},
        {QCommandLineOption(
             QStringLiteral("bus-gap"),
             "Pause between two replayed packets, in milliseconds, drawn evenly from "
             "MIN..MAX (default 0: back to back).",
             "MIN[-MAX]"),
         [](const std::string& text, Settings& settings) {
             return ParseGap(text, &settings.behaviour.busGapMinMs,
                             &settings.behaviour.busGapMaxMs);
         },
         "--bus-gap needs milliseconds, MIN or MIN-MAX (e.g. 0-20)"},
        FlagOption("forget-writes", "Answer writes as usual but store nothing.",
                   &SimBehaviour::forgetWrites),
        NumberOption({"vanish-after"},
                     "During the first reply, vanish after N of its bytes (the terminal is closed "
                     "and its path disappears).",
                     "N", 0, 1000, &SimBehaviour::vanishAfter, "--vanish-after needs a byte count"),
        NumberOption({"reappear-after"},
                     "After vanishing, come back MS milliseconds later on a new terminal "
                     "(default: stay gone).",
                     "MS", 0, 600000, &SimBehaviour::reappearAfterMs,
                     "--reappear-after needs milliseconds"),
        FlagOption("pace",
                   "Send and receive every byte at the line rate, 19200 baud 8N1 (520.8 us a "
                   "byte).",
                   &SimBehaviour::pace),
        {QCommandLineOption(QStringLiteral("verbose"),
                            "Describe every request and reply on standard error."),
         [](const std::string&, Settings& settings) {
             settings.verbose = true;
             return true;
         },
         std::string()},
        {QCommandLineOption(QStringLiteral("lang"), LanguageOptionHelp(), QStringLiteral("ru|en")),
         [](const std::string& word, Settings&) {
             const std::optional<Language> language = LanguageNamed(QString::fromStdString(word));
             if (language)
                 InstallLanguage(*language);
             return language.has_value();
         },
         "--lang takes ru or en"},
    };
}

// The option named by a command-line word ("--name"), or nullptr.
const SimOption* OptionOfWord(const std::vector<SimOption>& options, const QString& word) {
    for (const SimOption& o : options)
        for (const QString& name : o.option.names())
            if (word == QStringLiteral("--") + name)
                return &o;
    return nullptr;
}

int Usage(const std::string& problem) {
    std::cerr << "tavrel-devsim: " << problem << "\nTry --help.\n";
    return 2;
}

// Reads the command line into settings. Returns the exit status when the
// program is to end at once (help, or a wrong command line), else -1.
int ReadCommandLine(const QStringList& words, Settings& settings) {
    const std::vector<SimOption> options = Options();
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    const QCommandLineOption help(QStringList{"h", "help"}, "Show this text.");
    parser.addOption(help);
    // --version is the firmware's byte, as scripts have long given it.
    const QCommandLineOption programVersion(QStringLiteral("program-version"),
                                            "Print the program's name and version.");
    parser.addOption(programVersion);
    for (const SimOption& o : options)
        parser.addOption(o.option);
    // The words are taken as Latin-1, one character a byte, so that a path
    // reaches the system byte for byte whatever its encoding.
    const auto bytes = [](const QString& text) { return text.toLatin1().toStdString(); };
    if (!parser.parse(words)) {
        // A value missing at the end of the line is told as the option tells it.
        const SimOption* last = OptionOfWord(options, words.last());
        if (last && !last->option.valueName().isEmpty())
            return Usage(last->needs);
        return Usage(bytes(parser.errorText()));
    }
    if (parser.isSet(help)) {
        std::cout << parser.helpText().toStdString();
        return 0;
    }
    if (parser.isSet(programVersion)) {
        std::cout << "tavrel-devsim " TAVREL_VERSION "\n";
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return Usage("unknown option " + bytes(parser.positionalArguments().first()));
    // The language first, so that what the files' checks tell speaks it.
    const auto isLanguage = [](const SimOption& o) {
        return o.option.names().contains(QStringLiteral("lang"));
    };
    for (const bool language : {true, false}) {
        for (const SimOption& o : options) {
            if (isLanguage(o) != language || !parser.isSet(o.option))
                continue;
            const QStringList values =
                o.option.valueName().isEmpty() ? QStringList{QString()} : parser.values(o.option);
            for (const QString& value : values) {
                settings.problem.clear();
                if (!o.take(bytes(value), settings))
                    return Usage(settings.problem.empty() ? o.needs : settings.problem);
            }
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    fileplatform::EnsureStandardDescriptors();
    fileplatform::RemoveUnfinishedFilesOnInterrupt();
    QCoreApplication app(argc, argv);
    // The system's language until --lang says otherwise.
    InstallLanguage(LanguageForSystem(QLocale::system().uiLanguages()));
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromLatin1(argv[i]);
    DeviceSim sim;
    Settings settings{sim, SimBehaviour(), false, std::string()};
    settings.behaviour.busIntervalMs = 250;
    if (const int status = ReadCommandLine(words, settings); status >= 0)
        return status;

    sim.SetBehaviour(settings.behaviour);
    sim.SetPathListener([](const std::string& path) {
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
    });
    if (settings.verbose) {
        sim.SetLogger([](const std::string& line) {
            std::fprintf(stderr, "%s\n", line.c_str());
            std::fflush(stderr);
        });
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    if (!sim.Start(&error)) {
        std::cerr << "tavrel-devsim: " << error << "\n";
        return 1;
    }
    std::printf("%s\n", sim.PortPath().c_str());
    std::fflush(stdout);

    while (!gStop)
        ::pause();
    sim.Stop();
    return 0;
}
