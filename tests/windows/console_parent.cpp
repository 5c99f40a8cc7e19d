// A command prompt's part: a console of its own, the GUI program beside it started on it, and
// what that console then shows, written to this program's standard output line by line after
// "console| ". Exit code 0 when it attached and both of its lines are there, 77 where the console
// keeps no screen to read back (Wine's without a display, which does not attach either).

#include <windows.h>

#include <cstdio>
#include <string>

int main()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"win32_console_child.exe";

    // Standard output stays where it was (the C runtime holds it); the new console is the prompt's.
    FreeConsole();
    if (!AllocConsole()) {
        std::fprintf(stderr, "no console (error %lu)\n", GetLastError());
        return 2;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + path + L"\"";
    if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "cannot start the GUI program (error %lu)\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 3;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO buffer{};
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &buffer)) {
        std::printf("the console keeps no screen to read back (error %lu); the program's exit code: %lu\n",
                    GetLastError(), code);
        return 77;
    }
    bool out = false, err = false;
    for (SHORT row = 0; row <= buffer.dwCursorPosition.Y; ++row) {
        std::wstring line(buffer.dwSize.X, L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, line.data(), DWORD(line.size()), COORD{0, row}, &read);
        line.resize(line.find_last_not_of(L' ') + 1);
        std::printf("console| %ls\n", line.c_str());
        out = out || line == L"rivanta wrote to its parent's console (out)";
        err = err || line == L"rivanta wrote to its parent's console (err)";
    }
    std::fflush(stdout);
    return code == 0 && out && err ? 0 : 1;
}
