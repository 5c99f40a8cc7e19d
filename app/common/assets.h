#pragma once

#include <QString>

namespace rivanta {

// Absolute path of a shipped asset ("fonts/Cairo.ttf"), found beside the program first and in the
// source tree's assets folder otherwise (tests and tools run from the build tree).
QString assetPath(const QString &relative);

}  // namespace rivanta
