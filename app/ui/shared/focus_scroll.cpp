#include "focus_scroll.h"

#include <QQuickItem>

#include <algorithm>

namespace rivanta {

namespace {

double real(const QObject *object, const char *name) { return object->property(name).toDouble(); }

// Names of one axis's Flickable properties.
struct Axis {
    const char *position, *origin, *content, *startMargin, *endMargin;
};
constexpr Axis kVertical{"contentY", "originY", "contentHeight", "topMargin", "bottomMargin"};
constexpr Axis kHorizontal{"contentX", "originX", "contentWidth", "leftMargin", "rightMargin"};

// Moves `view` along `axis` as little as possible so that [start, end] of its content shows.
void show(QQuickItem *view, const Axis &axis, double start, double end, double extent)
{
    const double lowest = real(view, axis.origin) - real(view, axis.startMargin);
    const double highest =
        real(view, axis.origin) + real(view, axis.content) + real(view, axis.endMargin) - extent;
    const double position = real(view, axis.position);
    double target = position;
    if (end - start > extent || start < position)
        target = start;
    else if (end > position + extent)
        target = end - extent;
    target = std::clamp(target, lowest, std::max(lowest, highest));
    if (target != position)
        view->setProperty(axis.position, target);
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
        show(view, kVertical, box.top(), box.bottom(), view->height());
        if (real(view, "contentWidth") > view->width())
            show(view, kHorizontal, box.left(), box.right(), view->width());
    }
}

}  // namespace rivanta
