#pragma once

#include <QIcon>

namespace rivanta {

// The application's icon at every size the desktop installs, built into the program so that the
// window shows it wherever the program was installed.
QIcon applicationIcon();

// The name the desktop entry, the metainfo and the installed icons share; Wayland compositors
// match the window to its desktop entry (and so its icon) by it.
inline constexpr const char *kDesktopId = "com.qorvix.rivanta";

}  // namespace rivanta
