#include "win32_console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace rivanta::win32 {

namespace {

// A stream the parent already redirected to a file or pipe keeps its target. A GUI program's
// unconnected stream has a negative descriptor, which the C runtime's checks must never see.
void reopenOnConsole(FILE *stream, int descriptor)
{
    if (_fileno(stream) >= 0)
        return;
    FILE *reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) == 0)
        return;
    const int out = _fileno(stdout);
    if (out >= 0 && out != descriptor)
        _dup2(out, descriptor);
}

}  // namespace

bool attachConsole()
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!IsDebuggerPresent() || !AllocConsole())
            return false;
    }
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    // The C++ streams follow the C streams they were bound to before the reopen.
    std::ios::sync_with_stdio();
    return true;
}

}  // namespace rivanta::win32
