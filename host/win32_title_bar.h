#pragma once

// Windows only, no Qt: compiled into the Windows build and cross-checked with MinGW elsewhere.
// Window handles and messages travel as void pointers so that Qt code can call in without
// <windows.h>.

#include <cstdint>

namespace rivanta::win32 {

// The caption's colours, as the desktop window manager takes them (0x00BBGGRR).
inline constexpr std::uint32_t kCaptionColour = 0x00000000;
inline constexpr std::uint32_t kCaptionTextColour = 0x00EBE7E5;  // #E5E7EB

// Dark title bar whatever the system's or the application's theme: dark mode on, black caption,
// light grey caption text, then the frame redrawn. Windows versions that do not know an
// attribute refuse it, and the caption keeps the system's look for that part.
void applyDarkTitleBar(void *window);

// True for a message (a MSG) after which the system may have repainted the caption in its own
// colours: a colourization, theme or light/dark setting change. The title bar is applied again
// once the toolkit has handled the message.
bool resetsTitleBar(const void *message);

}  // namespace rivanta::win32
