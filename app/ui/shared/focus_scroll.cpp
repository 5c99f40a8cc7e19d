#include "focus_scroll.h"

#include <QQuickItem>

#include <algorithm>

namespace rivanta {

namespace {

double real(const QObject *object, const char *name) { return object->property(name).toDouble(); }

// The content position that shows [start, end] of the content, moving as little as possible.
double shown(double start, double end, double position, double extent, double lowest, double highest)
{
    double target = position;
    if (end - start > extent || start < position)
        target = start;
    else if (end > position + extent)
        target = end - extent;
    return std::clamp(target, lowest, std::max(lowest, highest));
}

}  // namespace

void scrollIntoView(QQuickItem *item, double margin)
{
    if (!item)
        return;
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        // Any Flickable (the page lists and grids, a dialog's body, the sidebar); Qt Quick offers
        // no public class for it, so it is reached by its properties.
        if (!view->inherits("QQuickFlickable"))
            continue;
        auto *content = view->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        const QRectF box = item->mapRectToItem(content, item->boundingRect()).adjusted(-margin, -margin, margin, margin);
        const double originY = real(view, "originY") - real(view, "topMargin");
        const double lastY = real(view, "originY") + real(view, "contentHeight") + real(view, "bottomMargin") - view->height();
        const double y = real(view, "contentY");
        const double toY = shown(box.top(), box.bottom(), y, view->height(), originY, lastY);
        if (toY != y)
            view->setProperty("contentY", toY);
        if (real(view, "contentWidth") <= view->width())
            continue;
        const double originX = real(view, "originX") - real(view, "leftMargin");
        const double lastX = real(view, "originX") + real(view, "contentWidth") + real(view, "rightMargin") - view->width();
        const double x = real(view, "contentX");
        const double toX = shown(box.left(), box.right(), x, view->width(), originX, lastX);
        if (toX != x)
            view->setProperty("contentX", toX);
    }
}

}  // namespace rivanta
