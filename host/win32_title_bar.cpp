/*
 * Writes three desktop window manager attributes to a window and refreshes its frame, while a
 * stateless message test tells the caller when to repeat that.
 */
#include "win32_title_bar.h"

#include <windows.h>

#include <dwmapi.h>

#include <cwchar>

namespace rivanta::win32 {

namespace {

// By number: older SDKs (and MinGW's) lack some of the names.
constexpr DWORD kImmersiveDarkMode = 20;
constexpr DWORD kCaptionColor = 35;
constexpr DWORD kTextColor = 36;

static_assert(RGB(0x00, 0x00, 0x00) == kCaptionColour);
// RGB puts red in the low byte, so E5, E7, EB has to equal 0x00EBE7E5; swapped bytes stop the
// build.
static_assert(RGB(0xE5, 0xE7, 0xEB) == kCaptionTextColour);

}  // namespace

void applyDarkTitleBar(void *window)
{
    const auto hwnd = static_cast<HWND>(window);
    if (!hwnd)
        return;
    const BOOL dark = TRUE;
    const COLORREF caption = kCaptionColour;
    const COLORREF text = kCaptionTextColour;
    // Results are ignored, so one refused attribute does not keep the next from being set.
    DwmSetWindowAttribute(hwnd, kImmersiveDarkMode, &dark, sizeof dark);
    DwmSetWindowAttribute(hwnd, kCaptionColor, &caption, sizeof caption);
    DwmSetWindowAttribute(hwnd, kTextColor, &text, sizeof text);
    // The zeros are unused: the flags keep place, size, stacking and activation.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool resetsTitleBar(const void *message)
{
    const auto *msg = static_cast<const MSG *>(message);
    if (!msg)
        return false;
    switch (msg->message) {
    case WM_DWMCOLORIZATIONCOLORCHANGED:
    case WM_THEMECHANGED:
        return true;
    case WM_SETTINGCHANGE: {
        // Light/dark mode switches arrive as this setting's change.
        const auto *area = reinterpret_cast<const wchar_t *>(msg->lParam);
        return area && std::wcscmp(area, L"ImmersiveColorSet") == 0;
    }
    default:
        return false;
    }
}

}  // namespace rivanta::win32
