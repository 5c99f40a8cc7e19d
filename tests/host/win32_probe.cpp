// Links the Windows-only host pieces into a GUI program with the resources, as rivanta.exe does,
// so that a missing import library or symbol shows here rather than on a Windows build machine.

#include "win32_activation.h"
#include "win32_console.h"
#include "win32_title_bar.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    rivanta::win32::attachConsole();
    MSG message{};
    if (rivanta::win32::resetsTitleBar(&message))
        return 1;
    rivanta::win32::applyDarkTitleBar(GetConsoleWindow());
    rivanta::win32::allowForeground(static_cast<std::int64_t>(GetCurrentProcessId()));
    return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)) ? 0 : 1;
}
