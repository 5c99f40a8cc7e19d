#pragma once

#include <QString>

namespace rivanta {

// The interface's face for a text: "Cairo", or "Noto Sans Arabic" when the text holds an Arabic
// letter Cairo lacks (Kurdish ڕ ێ ە, and others). Qt would take only the missing letters from
// another face, and letters from two faces do not join; Noto Sans Arabic has them all.
QString faceFor(const QString &text);

}  // namespace rivanta
