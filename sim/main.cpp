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

// The program's own texts: Devsim::tr("...").
struct Devsim {
    Q_DECLARE_TR_FUNCTIONS(Devsim)
};

// What --help says before and after the options' list: the program, its
// answers and the bus traffic it plays.
const char* const kDescription = QT_TRANSLATE_NOOP(
    "Devsim",
    "Изображает настраиваемое USB-устройство на псевдотерминале. Первая\n"
    "напечатанная строка — путь к терминалу; откройте его в конфигураторе как имя\n"
    "порта (абсолютный путь берётся как есть). Когда устройство возвращается после\n"
    "пропажи, новый путь печатается ещё одной строкой.\n"
    "\n"
    "Устройство отвечает:\n"
    "  опознание  FF FF 01 01 00          байтом своей версии\n"
    "  чтение     FF FF 01 02 + 151 байт  151 байтом своей конфигурации\n"
    "  запись     FF FF 01 03 + 151 байт  сохраняя байты 4..154 и отвечая 00,\n"
    "                                     или 01 (ничего не сохраняя), если\n"
    "                                     последний байт — не XOR байтов 0..153\n"
    "Конфигурация начинается как 151 нулевой байт, если --state не называет файл,\n"
    "где она есть. Пока установлен бит 0 первого байта конфигурации (передавать\n"
    "данные шины в последовательный порт), за каждым ответом следует пакет шины\n"
    "(когда пройдёт время пакета на шине, 6,9 мс, если следующий запрос не придёт\n"
    "раньше) и пакет отправляется каждые --bus-interval миллисекунд, пока\n"
    "устройство простаивает; с --random-bus пакеты приходят в случайные моменты.\n"
    "С --bus-replay устройство вместо этого проигрывает по кругу запись\n"
    "загруженной шины: пакет за пакетом, каждый байт — когда он пришёл с шины\n"
    "(9600 бод 8E1, 1,146 мс на байт); запрос, пришедший во время пакета,\n"
    "получает ответ после последнего байта этого пакета, и проигрывание\n"
    "продолжается после ответа.\n"
    "\n"
    "Числа могут быть десятичными или шестнадцатеричными с 0x. Программа работает,\n"
    "пока её не прервут (Ctrl+C) или не завершат.");

// The one thing shared between the signal handler and main's waiting loop. volatile sig_atomic_t
// is the type the language lets a handler write while the program may be reading it.
volatile std::sig_atomic_t gStop = 0;

// Does no more than set the flag, because printing, locking or freeing memory is not allowed
// inside a signal handler. The real shutdown, sim.Stop(), runs in main once its loop sees the
// flag.
void OnSignal(int) {
    gStop = 1;
}

// Accepts the whole of text or nothing: on failure *value is left as it was. Base 0 lets strtol
// choose by prefix, so "16" and "0x10" both give 16, while a leading zero means octal and "010"
// gives 8.
bool ParseSwitchNumber(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 0);
    // errno reports a number too large for long, end == text an argument without any digits, and
    // *end a tail such as the "x" in "12x". The range check comes last and includes both limits.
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
        *problem = Devsim::tr("запись шины %1 не читается: %2")
                       .arg(QString::fromStdString(path), TrimSystemText(reason))
                       .toStdString();
        return false;
    }
    if (size_t(data.size()) > kMaxCaptureBytes) {
        *problem = Devsim::tr("запись шины %1 больше 1 МиБ")
                       .arg(QString::fromStdString(path))
                       .toStdString();
        return false;
    }
    if (data.isEmpty()) {
        *problem =
            Devsim::tr("запись шины %1 пуста").arg(QString::fromStdString(path)).toStdString();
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
            Devsim::tr("Ещё и сделать PATH символьной ссылкой на терминал; она следует за "
                       "устройством, когда оно возвращается. PATH не должен существовать или "
                       "должен быть ссылкой, оставленной устройством."),
            "PATH", &DeviceSim::SetLinkPath,
            [](const std::string& path, std::string* problem) {
                *problem = DeviceSim::LinkRefusal(path);
                if (!problem->empty())
                    *problem = "--link " + *problem;
                return problem->empty();
            },
            QT_TRANSLATE_NOOP("Devsim", "--link: нужен путь")),
        PathOption(
            "state",
            Devsim::tr("Хранить конфигурацию в FILE (151 байт; для начала принимается и файл "
                       "конфигурации из 155 байт) — обычном файле, доступном для записи."),
            "FILE", &DeviceSim::SetStateFile,
            [](const std::string& path, std::string* problem) {
                SimConfig config;
                if (DeviceSim::ReadStateFile(path, &config, problem))
                    return true;
                *problem = "--state " + *problem;
                return false;
            },
            QT_TRANSLATE_NOOP("Devsim", "--state: нужен файл")),
        NumberOption({"version", "identify-byte"},
                     Devsim::tr("Ответ на опознание, 0..255 (по умолчанию 1); 0 и 255 изображают "
                                "устройство, отвечающее неправильно."),
                     "N", 0, 255, &SimBehaviour::version,
                     QT_TRANSLATE_NOOP("Devsim", "--version: нужно число 0..255")),
        FlagOption("silent", Devsim::tr("Ничего не отвечать."), &SimBehaviour::silent),
        NumberOption({"short"}, Devsim::tr("Отправлять только первые N байт каждого ответа."), "N",
                     0, 1000, &SimBehaviour::shortReply,
                     QT_TRANSLATE_NOOP("Devsim", "--short: нужно число байт")),
        {QCommandLineOption(
             QStringLiteral("extra"),
             Devsim::tr("Отправлять эти байты после каждого ответа (например, 55AA)."), "HEX"),
         [](const std::string& text, Settings& settings) {
             settings.behaviour.extra.clear();
             return bus::ReadHex(text, settings.behaviour.extra, " :,") == bus::HexRead::Read;
         },
         QT_TRANSLATE_NOOP("Devsim", "--extra: нужны шестнадцатеричные байты, например 55AA")},
        NumberOption({"delay"}, Devsim::tr("Ждать MS миллисекунд перед каждым ответом."), "MS", 0,
                     600000, &SimBehaviour::replyDelayMs,
                     QT_TRANSLATE_NOOP("Devsim", "--delay: нужны миллисекунды")),
        NumberOption({"write-status"}, Devsim::tr("Отвечать на каждую запись байтом состояния N."),
                     "N", 0, 255, &SimBehaviour::writeStatus,
                     QT_TRANSLATE_NOOP("Devsim", "--write-status: нужно число 0..255")),
        NumberOption(
            {"bus-interval"},
            Devsim::tr("Период пакетов шины (по умолчанию 250; 0 — только после ответов)."), "MS",
            0, 600000, &SimBehaviour::busIntervalMs,
            QT_TRANSLATE_NOOP("Devsim", "--bus-interval: нужны миллисекунды")),
        NumberOption({"random-bus"},
                     Devsim::tr("Пакеты шины в случайные моменты, выбранные по SEED (одно и то же "
                                "SEED даёт одни и те же моменты): в простое — в среднем каждые "
                                "--bus-interval миллисекунд, и прямо перед половиной ответов."),
                     "SEED", 0, 0x7FFFFFFF, &SimBehaviour::randomBusSeed,
                     QT_TRANSLATE_NOOP("Devsim", "--random-bus: нужно SEED, число")),
        FlagOption("bus-inside-replies",
                   Devsim::tr("С --random-bus или --bus-replay: ещё и пакет внутри половины "
                              "ответов, в случайном месте."),
                   &SimBehaviour::busInsideReplies),
        FlagOption("bus-before-replies",
                   Devsim::tr("Целый пакет шины (с --bus-replay — следующий из записи) между "
                              "каждым запросом и ответом на него."),
                   &SimBehaviour::busBeforeEveryReply),
        {QCommandLineOption(
             QStringLiteral("bus-replay"),
             Devsim::tr("Проигрывать по кругу FILE — сырые байты записанной шины (в формате, "
                        "который сохраняет монитор; не больше 1 МиБ); с --random-bus SEED выбирает "
                        "паузы и пакет перед половиной ответов."),
             "FILE"),
         [](const std::string& file, Settings& settings) {
             return ReadCapture(file, &settings.behaviour.busCapture, &settings.problem);
         },
         QT_TRANSLATE_NOOP("Devsim", "--bus-replay: нужен файл")},
        {QCommandLineOption(QStringLiteral("bus-gap"),
                            Devsim::tr("Пауза между двумя проигрываемыми пакетами в миллисекундах, "
                                       "равномерно из MIN..MAX (по умолчанию 0 — вплотную)."),
                            "MIN[-MAX]"),
         [](const std::string& text, Settings& settings) {
             return ParseGap(text, &settings.behaviour.busGapMinMs,
                             &settings.behaviour.busGapMaxMs);
         },
         QT_TRANSLATE_NOOP("Devsim",
                           "--bus-gap: нужны миллисекунды, MIN или MIN-MAX (например, 0-20)")},
        FlagOption("forget-writes",
                   Devsim::tr("Отвечать на записи как обычно, но ничего не сохранять."),
                   &SimBehaviour::forgetWrites),
        NumberOption({"vanish-after"},
                     Devsim::tr("Во время первого ответа пропасть после N его байт (терминал "
                                "закрывается, и его путь исчезает)."),
                     "N", 0, 1000, &SimBehaviour::vanishAfter,
                     QT_TRANSLATE_NOOP("Devsim", "--vanish-after: нужно число байт")),
        NumberOption({"reappear-after"},
                     Devsim::tr("После пропажи вернуться через MS миллисекунд на новом терминале "
                                "(по умолчанию — не возвращаться)."),
                     "MS", 0, 600000, &SimBehaviour::reappearAfterMs,
                     QT_TRANSLATE_NOOP("Devsim", "--reappear-after: нужны миллисекунды")),
        FlagOption("pace",
                   Devsim::tr("Отправлять и принимать каждый байт со скоростью линии, 19200 бод "
                              "8N1 (520,8 мкс на байт)."),
                   &SimBehaviour::pace),
        {QCommandLineOption(
             QStringLiteral("verbose"),
             Devsim::tr("Описывать каждый запрос и ответ в стандартном потоке ошибок.")),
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
         QT_TRANSLATE_NOOP("Devsim", "--lang принимает ru или en")},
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
    std::cerr << "tavrel-devsim: " << problem << "\n"
              << Devsim::tr("Подробнее: tavrel-devsim --help").toStdString() << "\n";
    return 2;
}

// What a refused option is told: its "needs" in the program's language.
std::string Needs(const SimOption& option) {
    return QCoreApplication::translate("Devsim", option.needs.c_str()).toStdString();
}

// Reads the command line into settings. Returns the exit status when the
// program is to end at once (help, or a wrong command line), else -1.
int ReadCommandLine(const QStringList& words, Settings& settings) {
    const std::vector<SimOption> options = Options();
    QCommandLineParser parser;
    parser.setApplicationDescription(Devsim::tr(kDescription));
    const QCommandLineOption help(QStringList{"h", "help"}, Devsim::tr("Показать этот текст."));
    parser.addOption(help);
    // --version is the firmware's byte, as scripts have long given it.
    const QCommandLineOption programVersion(QStringLiteral("program-version"),
                                            Devsim::tr("Напечатать имя и версию программы."));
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
            return Usage(Needs(*last));
        return Usage(parser.errorText().toStdString());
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
        return Usage(Devsim::tr("неизвестный параметр %1")
                         .arg(parser.positionalArguments().first())
                         .toStdString());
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
                    return Usage(settings.problem.empty() ? Needs(o) : settings.problem);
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
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromLatin1(argv[i]);
    // --lang or the system's language, before any text is made; Qt's own
    // texts of the help (its headings) follow it.
    const Language language = ChooseLanguage(words, QLocale::system().uiLanguages()).language;
    InstallLanguage(language);
    SpeakQtTexts(language);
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
