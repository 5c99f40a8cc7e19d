#pragma once

class QQuickItem;

namespace rivanta {

// Scrolls every view `item` sits in (innermost first) just far enough that the item, with
// `margin` around it, is wholly inside the view; an item taller than its view shows its top.
void scrollIntoView(QQuickItem *item, double margin = 6);

}  // namespace rivanta
