#include "Usage.h"

#include "BusCommands.h"
#include "CommandLine.h"
#include "ConfigCommands.h"

#include <QCoreApplication>

namespace {

const char* const kTool =
    "Usage: tavrel COMMAND [ARGS...]\n"
    "       tavrel --help | --version\n"
    "\n"
    "Reads, writes and edits the configuration of the device from a shell.\n"
    "\n"
    "Commands:\n"
    "  ports [--long]               list the serial ports, one a line, with --long\n"
    "                               what the system knows of each\n"
    "  identify PORT                open PORT and print the device's firmware version\n"
    "  read PORT FILE               read the device's configuration into FILE\n"
    "  write PORT FILE [--verify]   write FILE to the device and read it back\n"
    "  show FILE [--json]           print the rows of FILE as the window shows them\n"
    "  set FILE ROW VALUE...        change one row or switch of FILE\n"
    "  diff A B                     print the rows and switches in which A and B differ\n"
    "  import JSON FILE             build FILE from what `show --json` prints\n"
    "  monitor PORT [OPTIONS]       print the vehicle bus's packets as they come\n"
    "  send PORT SRC DST DATA...    put a packet on the vehicle bus\n"
    "\n"
    "PORT is a port name as listed by `tavrel ports` (ttyACM0, COM3) or an\n"
    "absolute device path (/dev/ttyACM0). FILE is a configuration file of\n"
    "155 bytes (.tvr), a regular file or a link to one: pipes, devices and\n"
    "folders are refused. `-` is standard input for show and write and standard\n"
    "output for read. An option is never taken for a FILE: `--` ends the\n"
    "options, and ./--json names a file so called. `tavrel help COMMAND` or\n"
    "`tavrel COMMAND --help` tells more.\n"
    "\n"
    "--lang ru|en before or after the command chooses the language of the\n"
    "messages and of the plain text of show and diff (the system's language\n"
    "without it). What scripts read does not change with it: show --json,\n"
    "import and the exit status are the same in both.\n"
    "\n"
    "Exit status: 0 success, 1 the port, the device or a file failed,\n"
    "2 the command line is wrong (diff: 1 the two differ, 2 trouble).\n";

const char* const kPorts = QT_TRANSLATE_NOOP(
    "Usage", "Usage: tavrel ports [--long]\n"
             "\n"
             "Lists the serial ports that the configurator's port box offers, one a\n"
             "line, in the system's order.\n"
             "\n"
             "  --long     also what the system knows of each port, in columns: the\n"
             "             name, the USB vendor and product numbers (VID:PID), the\n"
             "             serial number, the maker and the product (on Windows the\n"
             "             name the device manager shows); - where it knows none.\n"
             "             The port with the device's maker and serial number is the\n"
             "             device's, whichever number the system gave it.\n");

// The texts that quote the window's captions are the program's texts: they
// quote them in the program's language.
const char* const kIdentify = QT_TRANSLATE_NOOP(
    "Usage", "Usage: tavrel identify PORT\n"
             "\n"
             "Opens PORT as the configurator's \"Подключиться\" does (19200 baud, 8N1,\n"
             "no flow control), asks the device for its firmware version and prints\n"
             "`version N`. Fails when the port cannot be opened or the device answers\n"
             "wrongly.\n");

const char* const kRead =
    "Usage: tavrel read PORT FILE\n"
    "\n"
    "Connects to the device on PORT, reads its configuration into a fresh\n"
    "start image and saves it as FILE (155 bytes). FILE is replaced only when\n"
    "the whole configuration arrived; it is written through a temporary file,\n"
    "so an existing FILE is never left half-written, and it keeps its owner,\n"
    "group and mode. FILE - writes the 155 bytes to standard output instead.\n";

const char* const kWrite =
    "Usage: tavrel write PORT FILE [--verify]\n"
    "\n"
    "Loads FILE (it must be 155 bytes or more, starting FF FF 01; - reads\n"
    "standard input), connects to the device on PORT and writes the\n"
    "configuration. Succeeds only when the device answers with status 00\n"
    "and the configuration read back from it holds the bytes written.\n"
    "\n"
    "  --verify   when the device holds something else, name the first slot\n"
    "             that differs (exit status 1), and print \"verified\" on success.\n";

const char* const kShow =
    "Usage: tavrel show FILE [--json]\n"
    "\n"
    "Prints one line per row of FILE (- reads standard input) in the window's\n"
    "order (B4 ... D7, then the bus buttons + - > <): the row name, a tab, `in`,\n"
    "`out` or `bus`, a tab, and the row's text exactly as the window shows it;\n"
    "then the lines `ibus2cdc` and `cdc2ibus`, each with a tab and `on` or `off`.\n"
    "\n"
    "  --json     the same as one JSON object, with the decoded values of each\n"
    "             row, the whole image in hexadecimal and, when FILE has bytes\n"
    "             after its 155th, those as \"tail\" (256 KiB of them at most).\n";

const char* const kSet =
    "Usage: tavrel set FILE ROW VALUE...\n"
    "       tavrel set FILE SWITCH on|off\n"
    "\n"
    "Changes one row or switch of FILE and saves it. Every byte the change does\n"
    "not concern stays as it was, those after the 155th included, and the file\n"
    "keeps its owner, group and mode.\n"
    "\n"
    "ROW is a pin B4 B5 B6 B7 C2 C4 C5 C6 C7 D0 D1 D4 D5 D6 D7 or a bus button\n"
    "+ - > < (also spelled plus minus next prev). SWITCH is ibus2cdc or cdc2ibus.\n"
    "Case does not matter.\n"
    "\n"
    "VALUE:\n"
    "  none                       no action (a pin becomes an input)\n"
    "  key KEY [MOD...]           a keyboard key with modifiers (a pin becomes an input)\n"
    "  consumer USAGE             a consumer (media) usage (a pin becomes an input)\n"
    "  out FUNC [invert]          a pin becomes an output with this function\n"
    "  out | in                   only switch a pin's direction; the slot keeps its bytes\n"
    "\n"
    "KEY is a keyboard usage 0..255 (decimal or 0x hex) or its name from the\n"
    "list: \"Keyboard F1\" or F1, \"Keyboard a and A\" or a. USAGE is 0..65535 or a\n"
    "consumer name such as \"Volume Increment\". Names may be given unquoted.\n"
    "MOD is a modifier name (\"Left Shift\", LeftShift, lshift, ralt, rgui, ctrl,\n"
    "shift, alt, gui), several may be joined with +, or a bit mask 0..255.\n"
    "FUNC is 0..255 or a function: always0, always1, numlock, capslock,\n"
    "scrolllock, ibusactivity, ibuspacket, blink (or the window's names).\n"
    "D7's direction cannot be changed, as in the window: it stays what FILE\n"
    "holds, and D7 takes only values of that direction.\n"
    "\n"
    "Examples:\n"
    "  tavrel set car.tvr B4 key a lshift\n"
    "  tavrel set car.tvr + consumer Volume Increment\n"
    "  tavrel set car.tvr C2 out capslock invert\n"
    "  tavrel set car.tvr ibus2cdc on\n";

const char* const kDiff =
    "Usage: tavrel diff A B\n"
    "\n"
    "Compares two configurations, each a FILE or port:PORT (read from the\n"
    "device on PORT, as `read` does). Prints one line for every row and switch\n"
    "that differs: its name, a tab, what A holds, a tab, what B holds; a row by\n"
    "the text the window shows (`none` for an empty one), a switch by `on` or\n"
    "`off`. Where two texts are the same but the bytes behind them differ, each\n"
    "side adds its kind and slot bytes in brackets. Bytes that no row or switch\n"
    "shows are not compared.\n"
    "\n"
    "  tavrel diff car.tvr port:ttyACM0\n"
    "  B4\tKeyboard a and A\tnone\n"
    "\n"
    "Exit status, as diff(1): 0 the two are the same, 1 they differ, 2 one\n"
    "could not be read or the command line is wrong.\n";

const char* const kImport =
    "Usage: tavrel import JSON FILE\n"
    "\n"
    "Builds the configuration file FILE from JSON, an object as `tavrel show\n"
    "--json` prints it (JSON `-` reads standard input). The bytes come from\n"
    "\"image\" when it is present, otherwise from the start image with each\n"
    "row's \"bytes\" and \"kind\". Then every row and switch whose values differ\n"
    "from those bytes is written from its values: \"kind\" (in, out or bus),\n"
    "\"page\", \"key\" and \"modifiers\" for an action, \"function\" and \"invert\"\n"
    "for an output, and \"ibus2cdc\", \"cdc2ibus\" (true or false). So an\n"
    "unchanged object gives back the file byte for byte, and an edited value\n"
    "takes effect. \"slot\" must be the row's own; \"text\" is not read.\n"
    "D7's direction is the one its bytes give, as in the window: a \"kind\" that\n"
    "would change it is refused.\n"
    "\n"
    "\"tail\" (hexadecimal) is what FILE holds after its 155th byte. Without it,\n"
    "an existing FILE keeps its own bytes after the 155th, as `set` does.\n"
    "\n"
    "JSON that is not such an object, unknown fields, rows or kinds, values of\n"
    "the wrong type or out of range, \"modifiers\" other than 0 with a consumer\n"
    "usage (page 2), and more than 1 MiB of JSON are reported with exit status\n"
    "2; FILE then stays as it was.\n"
    "\n"
    "  tavrel show car.tvr --json > car.json\n"
    "  tavrel import car.json copy.tvr\n";

const char* const kMonitor = QT_TRANSLATE_NOOP(
    "Usage", "Usage: tavrel monitor PORT [--count N] [--seconds S] [--save FILE] [--json]\n"
             "                           [--only MODULE]... [--send PACKET]...\n"
             "       tavrel monitor --from CAPTURE [same options]\n"
             "\n"
             "Opens PORT with the fixed line settings (the device is asked nothing and\n"
             "its configuration never changes) and prints every packet of the vehicle\n"
             "bus that the device passes on, a line each: the seconds since the start,\n"
             "the sender and the receiver by their short names (or in hex), the data in\n"
             "hex and its meaning where it is known:\n"
             "\n"
             "  12.345  MFL -> RAD  32 11  volume +\n"
             "\n"
             "Bytes that frame as no packet are shown as `noise`. The device passes the\n"
             "bus only while the switch ibus2cdc is on in its configuration (\"Передавать\n"
             "данные шины IBUS в виртуальный последовательный порт\"); after 3 seconds\n"
             "without a byte the monitor says so. It runs until Ctrl+C (exit status 0),\n"
             "or until the device is gone (exit status 1).\n"
             "\n"
             "  --count N       stop after N packets\n"
             "  --seconds S     stop after S seconds\n"
             "  --save FILE     also keep the raw bytes as they came (a capture, as\n"
             "                  tavrel-devsim --bus-replay plays it), written as they\n"
             "                  come to a temporary file that takes the name FILE when\n"
             "                  the monitor ends, also after Ctrl+C or a vanished device,\n"
             "                  by the rules of configuration files; a disk that takes\n"
             "                  no more stops the monitor (exit status 1) and what was\n"
             "                  written is kept; - writes them to standard output, and\n"
             "                  the lines to standard error\n"
             "  --from CAPTURE  decode a capture (a file, or - for standard input) as\n"
             "                  fast as it reads, of any size; times are those of the bus\n"
             "                  at 9600 baud\n"
             "  --json          one JSON object a line: time, src, dst (numbers), data\n"
             "                  (hex), src_name, dst_name, meaning; noise as\n"
             "                  {\"time\":..., \"noise\": \"hex\"}\n"
             "  --only MODULE   only packets from or to MODULE (a short name such as MFL\n"
             "                  or RAD, or one hex byte); may be given more than once\n"
             "  --send PACKET   once the monitor watches the bus, put PACKET on it, in\n"
             "                  one word as send takes it (\"MFL RAD 32 11\"); may be\n"
             "                  given more than once. With both switches on, the device\n"
             "                  passes it back as the bus shows it, and it is seen among\n"
             "                  the rest. A port is one program's at a time: while the\n"
             "                  monitor runs, `tavrel send` cannot reach the device\n");

const char* const kHelp = "Usage: tavrel help [COMMAND]\n"
                          "\n"
                          "Prints the help of the tool, or of COMMAND.\n";

const char* const kSend = QT_TRANSLATE_NOOP(
    "Usage", "Usage: tavrel send PORT SRC DST DATA... [--repeat N] [--interval MS]\n"
             "       tavrel send PORT --raw PACKET...\n"
             "\n"
             "Puts one packet on the vehicle bus through the device on PORT, once the\n"
             "line is at rest, and prints it as sent. SRC and DST are modules by their\n"
             "short names (MFL, RAD, ...) or one hex byte each; DATA is hex, one byte or\n"
             "more (`32 11` or `3211`). The length and the checksum are added. With\n"
             "--raw the bytes are the whole packet as it goes on the bus, and its length\n"
             "and checksum must be right; a wrong one is refused and nothing is sent.\n"
             "The device puts on the bus what it receives only while the switch\n"
             "cdc2ibus is on in its configuration (\"Передавать данные из виртуального\n"
             "последовательного порта в шину IBUS\"). Every sender reads its own packet\n"
             "back from the bus; to watch it come back (ibus2cdc on as well), send it\n"
             "with `tavrel monitor PORT --send \"SRC DST DATA...\"`: a port is one\n"
             "program's at a time.\n"
             "\n"
             "  --repeat N      send the packet N times\n"
             "  --interval MS   with --repeat, MS milliseconds between them (default 100)\n"
             "\n"
             "  tavrel send ttyACM0 MFL RAD 32 11          # volume + as the steering wheel\n"
             "  tavrel send ttyACM0 --raw 50 04 68 32 11 1F\n");

int CmdHelp(Words args);

// In the order of the tool's help.
const Command kCommands[] = {
    {"ports", "", "--long", kPorts, CmdPorts},
    {"identify", "PORT", "", kIdentify, CmdIdentify},
    {"read", "PORT FILE", "", kRead, CmdRead},
    {"write", "PORT FILE", "--verify", kWrite, CmdWrite},
    {"show", "FILE", "--json", kShow, CmdShow},
    {"set", "FILE ROW VALUE...", "", kSet, CmdSet},
    {"diff", "A B", "", kDiff, CmdDiff},
    {"import", "JSON FILE", "", kImport, CmdImport},
    {"monitor", "[PORT]", "--count= --seconds= --save= --from= --json --only= --send=", kMonitor,
     CmdMonitor},
    {"send", "PORT PACKET...", "--raw --repeat= --interval=", kSend, CmdSend},
    {"help", "[COMMAND]", "", kHelp, CmdHelp},
};

int CmdHelp(Words args) {
    const QString name = args.text.value(0);
    const QString text = UsageText(name);
    if (text.isEmpty())
        return UnknownCommand(name);
    Out(text);
    return kOk;
}

} // namespace

const Command* FindCommand(const QString& name) {
    for (const Command& c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

QStringList CommandNames() {
    QStringList names;
    for (const Command& c : kCommands)
        names.append(QString::fromLatin1(c.name));
    return names;
}

int UnknownCommand(const QString& name) {
    const QString near = Nearest(name, CommandNames());
    return UsageError(QString(), near.isEmpty()
                                     ? Cli::tr("неизвестная команда «%1»").arg(name)
                                     : QCoreApplication::translate(
                                           "Cli", "неизвестная команда «%1»; может быть, «%2»?")
                                           .arg(name, near));
}

QString UsageText(const QString& command) {
    if (command.isEmpty())
        return QString::fromUtf8(kTool);
    const Command* c = FindCommand(command);
    return c ? QCoreApplication::translate("Usage", c->usage) : QString();
}
