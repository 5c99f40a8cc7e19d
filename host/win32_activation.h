#pragma once

// Windows only, no Qt: compiled into the Windows build and cross-checked with MinGW elsewhere.

#include <cstdint>

namespace rivanta::win32 {

// Windows lets only the foreground process bring a window to the front. A second start, which
// the user just launched and so is in front, lends that right to the running copy it asks to
// raise its window.
void allowForeground(std::int64_t processId);

}  // namespace rivanta::win32
