#pragma once

// Hands a link or a file to the program the desktop chooses for it.

#include <QFuture>
#include <QUrl>

namespace rivanta {

// True once the desktop's opener has taken the link: on Linux when xdg-open exits with status 0
// (it exits non-zero when no program is set for the kind), elsewhere when Qt handed it over. An
// opener still running after a while has started a program, which counts as opened.
QFuture<bool> openOnDesktop(const QUrl &link);

}  // namespace rivanta
