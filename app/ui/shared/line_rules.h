#pragma once

#include <QtGlobal>

namespace rivanta {

// A card's content shares one line (the name and phone fields, the reset block and its button,
// the contact buttons) only when it is wider than 620.
inline bool sharesLine(qreal contentWidth) { return contentWidth > 620; }

// A narrow width, 520 and below: a window whose headings stack, whose buttons fill their line and
// whose dialogs and cards pad less; a page too narrow for the floors list's search and button on
// one line; a window where the document preview keeps a thin margin.
inline bool compactWidth(qreal width) { return width <= 520; }

}  // namespace rivanta
