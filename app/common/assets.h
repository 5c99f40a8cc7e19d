#pragma once

#include <QString>

namespace rivanta {

// Absolute path of a shipped asset ("fonts/Cairo.ttf"), found relative to the running program
// only: beside it (a build folder, where tests and tools run too) or in the installed tree's
// share/rivanta. Where neither has it, the installed tree's path, which names what is missing.
QString assetPath(const QString &relative);

}  // namespace rivanta
