#include "Usage.h"

namespace {

const char* const kTool =
    "Usage: tavrel COMMAND [ARGS...]\n"
    "\n"
    "Reads, writes and edits the configuration of the device from a shell.\n"
    "\n"
    "Commands:\n"
    "  ports                        list the serial ports, one a line\n"
    "  identify PORT                open PORT and print the device's firmware version\n"
    "  read PORT FILE               read the device's configuration into FILE\n"
    "  write PORT FILE [--verify]   write FILE to the device and read it back\n"
    "  show FILE [--json]           print the rows of FILE as the window shows them\n"
    "  set FILE ROW VALUE...        change one row or switch of FILE\n"
    "\n"
    "PORT is a port name as listed by `tavrel ports` (ttyACM0, COM3) or an\n"
    "absolute device path (/dev/ttyACM0). FILE is a configuration file of\n"
    "155 bytes (.tvr). `tavrel help COMMAND` or `tavrel COMMAND --help` tells more.\n"
    "\n"
    "Exit status: 0 success, 1 the port, the device or a file failed,\n"
    "2 the command line is wrong.\n";

const char* const kPorts = "Usage: tavrel ports\n"
                           "\n"
                           "Lists the serial ports that the configurator's port box offers, one a\n"
                           "line, in the system's order.\n";

const char* const kIdentify =
    "Usage: tavrel identify PORT\n"
    "\n"
    "Opens PORT as the configurator's \"Подключиться\" does (19200 baud, 8N1,\n"
    "no flow control), asks the device for its firmware version and prints\n"
    "`version N`. Fails when the port cannot be opened or the device answers\n"
    "wrongly.\n";

const char* const kRead =
    "Usage: tavrel read PORT FILE\n"
    "\n"
    "Connects to the device on PORT, reads its configuration into a fresh\n"
    "start image and saves it as FILE (155 bytes). FILE is replaced only when\n"
    "the whole configuration arrived; it is written through a temporary file,\n"
    "so an existing FILE is never left half-written.\n";

const char* const kWrite =
    "Usage: tavrel write PORT FILE [--verify]\n"
    "\n"
    "Loads FILE (it must be 155 bytes or more, starting FF FF 01), connects to\n"
    "the device on PORT and writes the configuration. Succeeds only when the\n"
    "device answers with status 00 and the configuration read back from it\n"
    "holds the bytes written.\n"
    "\n"
    "  --verify   when the device holds something else, name the first slot\n"
    "             that differs (exit status 1), and print \"verified\" on success.\n";

const char* const kShow =
    "Usage: tavrel show FILE [--json]\n"
    "\n"
    "Prints one line per row in the window's order (B4 ... D7, then the bus\n"
    "buttons + - > <): the row name, a tab, `in`, `out` or `bus`, a tab, and the\n"
    "row's text exactly as the window shows it; then the lines `ibus2cdc` and\n"
    "`cdc2ibus`, each with a tab and `on` or `off`.\n"
    "\n"
    "  --json     the same as one JSON object, with the decoded values of each\n"
    "             row and the whole image in hexadecimal.\n";

const char* const kSet =
    "Usage: tavrel set FILE ROW VALUE...\n"
    "       tavrel set FILE SWITCH on|off\n"
    "\n"
    "Changes one row or switch of FILE and saves it. Every byte the change does\n"
    "not concern stays as it was.\n"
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
    "D7's direction cannot be changed, as in the window.\n"
    "\n"
    "Examples:\n"
    "  tavrel set car.tvr B4 key a lshift\n"
    "  tavrel set car.tvr + consumer Volume Increment\n"
    "  tavrel set car.tvr C2 out capslock invert\n"
    "  tavrel set car.tvr ibus2cdc on\n";

} // namespace

QString UsageText(const QString& command) {
    const char* text = nullptr;
    if (command.isEmpty())
        text = kTool;
    else if (command == QLatin1String("ports"))
        text = kPorts;
    else if (command == QLatin1String("identify"))
        text = kIdentify;
    else if (command == QLatin1String("read"))
        text = kRead;
    else if (command == QLatin1String("write"))
        text = kWrite;
    else if (command == QLatin1String("show"))
        text = kShow;
    else if (command == QLatin1String("set"))
        text = kSet;
    return text ? QString::fromUtf8(text) : QString();
}
