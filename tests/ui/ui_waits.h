#pragma once

#include "support/qt_test_support.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>

namespace rivanta::test {

namespace detail {

// False when, under `item`, a popup is shown but not "opened" (its transition runs) or the shown
// page ("page-<n>") is still fading in: its items are not yet where they rest.
inline bool atRestUnder(const QQuickItem *item)
{
    static const QRegularExpression pageName(QStringLiteral("^page-\\d+$"));
    if (item->isVisible() && item->opacity() < 1 && pageName.match(item->objectName()).hasMatch())
        return false;
    for (const QObject *child : item->children()) {
        if (child->inherits("QQuickPopup") && child->property("visible") != child->property("opened"))
            return false;
    }
    for (const QQuickItem *child : item->childItems()) {
        if (!atRestUnder(child))
            return false;
    }
    return true;
}

}  // namespace detail

// True when no dialog, menu or drawer of the window is opening or closing and the page has
// finished its entrance.
inline bool atRest(const QQuickWindow &window) { return detail::atRestUnder(window.contentItem()); }

// Runs events until the window has drawn a new frame and nothing of it moves: what a click, a key
// or a call started has reached the screen. For checks that something did not happen, and for
// the next click to land where its item rests. A closed window draws nothing, so is not waited on.
inline bool settle(QQuickWindow &window, int timeoutMs = 10000)
{
    if (!window.isExposed())
        return true;
    QSignalSpy drawn(&window, &QQuickWindow::frameSwapped);
    window.update();
    const bool framed = drawn.wait(timeoutMs);
    return waitUntil([&] { return atRest(window); }, timeoutMs) && framed;
}

}  // namespace rivanta::test
