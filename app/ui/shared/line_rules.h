#pragma once

#include <QtGlobal>

namespace rivanta {

// A card's content shares one line (the name and phone fields, the reset block and its button,
// the contact buttons) only when it is wider than 620.
inline bool sharesLine(qreal contentWidth) { return contentWidth > 620; }

}  // namespace rivanta
