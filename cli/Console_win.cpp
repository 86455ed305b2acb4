// The tool writes its texts as UTF-8. A Windows console shows output in its
// own code page (an OEM page such as 866), so while the tool runs the
// console's output page is UTF-8; the console gets its own page back when the
// tool ends. Output to a file or a pipe stays UTF-8 as it is.
//
// Standard input and output carry configuration images ("-" as a file name),
// so they are binary: in the C runtime's text mode a 0A byte would go out as
// 0D 0A and a 1A byte would end the input. Texts end their lines with LF.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

namespace {

UINT gConsolePage = 0;

void RestoreConsolePage() {
    SetConsoleOutputCP(gConsolePage);
}

struct Utf8Console {
    Utf8Console() {
        _setmode(_fileno(stdin), _O_BINARY);
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        const UINT page = GetConsoleOutputCP(); // 0 without a console
        if (page != 0 && page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
            gConsolePage = page;
            std::atexit(RestoreConsolePage);
        }
    }
};

const Utf8Console gUtf8Console;

} // namespace
