/*
 * Grants one process the foreground right, skipping ids below 1 or above MAXDWORD.
 */
#include "win32_activation.h"

#include <windows.h>

namespace rivanta::win32 {

void allowForeground(std::int64_t processId)
{
    if (processId > 0 && processId <= static_cast<std::int64_t>(MAXDWORD))
        AllowSetForegroundWindow(static_cast<DWORD>(processId));
}

}  // namespace rivanta::win32
