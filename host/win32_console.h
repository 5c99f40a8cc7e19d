#pragma once

// Windows only, no Qt: compiled into the Windows build and cross-checked with MinGW elsewhere.

namespace rivanta::win32 {

// A GUI program has no console of its own. Started from a console window it writes to that one;
// under a debugger with no parent console it gets a new one; started from the desktop it stays
// silent. Returns whether the standard streams now reach a console. Call before anything prints.
bool attachConsole();

}  // namespace rivanta::win32
