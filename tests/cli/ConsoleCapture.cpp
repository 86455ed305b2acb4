// Runs a program on a console and prints what the console then shows:
//   console_capture PROGRAM [ARGUMENTS...]
// The program's output and error go to this program's console; afterwards
// the console's rows from where the program began are printed to standard
// output as UTF-8, each without its trailing blanks, and the exit status is
// the program's. Started without a console window (CREATE_NO_WINDOW), this
// program has a console of its own that no one else writes to.
#include <windows.h>

#include <string>

namespace {

// The command line after this program's own name, exactly as given.
const wchar_t* Rest(const wchar_t* line) {
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

void Print(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &bytes[0], size, nullptr,
                        nullptr);
    DWORD wrote = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), DWORD(bytes.size()), &wrote, nullptr);
}

} // namespace

int main() {
    std::wstring command = Rest(GetCommandLineW());
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO before;
    if (command.empty() || screen == INVALID_HANDLE_VALUE ||
        !GetConsoleScreenBufferInfo(screen, &before)) {
        Print(L"console_capture: no console or no program\n");
        return 125;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = screen;
    startup.hStdError = screen;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        Print(L"console_capture: the program did not start\n");
        return 126;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);

    CONSOLE_SCREEN_BUFFER_INFO after;
    GetConsoleScreenBufferInfo(screen, &after);
    const SHORT width = after.dwSize.X;
    for (SHORT row = before.dwCursorPosition.Y; row <= after.dwCursorPosition.Y; ++row) {
        std::wstring line(size_t(width), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, &line[0], DWORD(width), COORD{0, row}, &read);
        line.resize(read);
        while (!line.empty() && line.back() == L' ')
            line.pop_back();
        Print(line + L"\n");
    }
    return int(status);
}
