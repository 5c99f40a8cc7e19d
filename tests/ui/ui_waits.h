#pragma once

#include "support/qt_test_support.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>

namespace rivanta::test {

namespace detail {

// False when, under `item`, a popup is shown but not "opened" (its transition runs) or, with
// `page`, the shown page ("page-<n>") is still fading in: its items are not yet where they rest.
inline bool atRestUnder(const QQuickItem *item, bool page)
{
    static const QRegularExpression pageName(QStringLiteral("^page-\\d+$"));
    if (page && item->isVisible() && item->opacity() < 1 && pageName.match(item->objectName()).hasMatch())
        return false;
    for (const QObject *child : item->children()) {
        if (child->inherits("QQuickPopup") && child->property("visible") != child->property("opened"))
            return false;
    }
    for (const QQuickItem *child : item->childItems()) {
        if (!atRestUnder(child, page))
            return false;
    }
    return true;
}

inline bool settleUnder(QQuickWindow &window, bool page, int timeoutMs)
{
    if (!window.isExposed())
        return true;
    QSignalSpy drawn(&window, &QQuickWindow::frameSwapped);
    window.update();
    const bool framed = drawn.wait(timeoutMs);
    return waitUntil([&] { return atRestUnder(window.contentItem(), page); }, timeoutMs) && framed;
}

}  // namespace detail

// Runs events until the window has drawn a new frame and nothing of it moves, the page's entrance
// included: what a click, a key or a call started has reached the screen. For checks that
// something did not happen, and for geometry that must be where it rests. A closed window draws
// nothing, so is not waited on.
inline bool settle(QQuickWindow &window, int timeoutMs = 10000)
{
    return detail::settleUnder(window, true, timeoutMs);
}

// The same without waiting for a page's entrance, whose fade moves the page by a few pixels only:
// enough for the next click or key to reach what the last one opened.
inline bool settlePopups(QQuickWindow &window, int timeoutMs = 10000)
{
    return detail::settleUnder(window, false, timeoutMs);
}

}  // namespace rivanta::test
