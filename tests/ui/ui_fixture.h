/*
 * Drives the application's Qt Quick interface from GoogleTest. showAppFrame() loads the frame's
 * QML alone, while UiFixture::start() starts the whole application on a preferences file in a
 * temporary directory and fills the pointers that tests read, so a test calls start() before any
 * other helper. The helpers look items up by objectName, send input through QTest and then wait
 * until popups have come to rest, so that the next step sees the result of the last.
 */
#pragma once

#include "store/hotel_store.h"
#include "support/qt_test_support.h"
#include "ui/shell/app_main.h"
#include "ui/shell/app_test_support.h"
#include "ui/shared/confirm_service.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/toast_service.h"
#include "ui/shell/hotel_app.h"
#include "ui_waits.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace rivanta::test {

// The application's frame shown in a window of its own over an app the test built itself, right
// to left as the program shows it.
inline void showAppFrame(std::unique_ptr<QQuickView> &view, int width, int height)
{
    // The direction belongs to the whole process, so it stays right to left for tests that run
    // later in it.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    view = std::make_unique<QQuickView>();
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(width, height);
    // The import path has to be known before setSource(), which resolves the QML modules as it
    // loads.
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Rivanta/shell/AppFrame.qml")));
    // A failed ASSERT leaves only this function, so a caller has to check for a fatal failure
    // itself before it uses the view.
    ASSERT_EQ(view->status(), QQuickView::Ready);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
}

// The real application, offscreen, on a preferences file of its own.
class UiFixture : public ::testing::Test {
protected:
    void start(int width = 1280, int height = 800)
    {
        view = std::make_unique<QQuickView>();
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(width, height);
        ASSERT_TRUE(startApp(*view, {dir.filePath("preferences.json")}));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Reached only once the window is exposed; if an assertion above fails, these pointers
        // stay null.
        home = homeStateOf(*view);
        ASSERT_NE(home, nullptr);
        toast = hotelAppOf(*view)->toast();
        confirm = hotelAppOf(*view)->confirm();
        store = storeOf(*view);
    }

    // The root object follows the window's size through events, so its width and height are
    // awaited before the layout is left to settle.
    void resize(int width, int height = 800)
    {
        view->resize(width, height);
        waitUntil([&] { return view->rootObject()->width() == width && view->rootObject()->height() == height; });
        settle(*view);
    }

    // Any item of the window by its key, popups included; visible ones first.
    QQuickItem *find(const QString &name) const
    {
        // Filled by findIn() with the first invisible match, and used only when no visible item
        // has the name.
        QQuickItem *hidden = nullptr;
        QQuickItem *shown = findIn(view->contentItem(), name, hidden);
        return shown ? shown : hidden;
    }

    void click(const QString &name)
    {
        QQuickItem *item = find(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        ASSERT_TRUE(item->isVisible()) << name.toStdString();
        // Aims at the item's centre in window coordinates: an item of 100 by 40 at (200, 300) is
        // clicked at (250, 320).
        clickAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    void clickAt(QPoint point)
    {
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, point);
        settlePopups(*view);
    }

    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(view.get(), Qt::Key(key), modifiers);
        settlePopups(*view);
    }

    // A QML snippet placed in the running window, so it sees the app's theme and state.
    QQuickItem *place(const QByteArray &qml)
    {
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport Rivanta\n" + qml, QUrl("qrc:/test.qml"));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        EXPECT_NE(item, nullptr) << component.errorString().toStdString();
        if (item)
            item->setParentItem(view->rootObject());
        settle(*view);
        return item;
    }

    // An absent item and an item without text both give an empty string; use find() to tell them
    // apart.
    QString textOf(const QString &name) const
    {
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QString();
    }

    // Keys starting with `prefix` of the visible items under `item`, in tree order.
    static QStringList namesUnder(QQuickItem *item, const QString &prefix)
    {
        // An invisible child is skipped with its whole subtree, and `item` itself is not listed. A
        // parent comes before its children: with the prefix "row-", "row-1" holding "row-1-title"
        // and then "row-2" give those three in that order.
        QStringList names;
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->objectName().startsWith(prefix))
                names << child->objectName();
            names << namesUnder(child, prefix);
        }
        return names;
    }

    // Declared before the view, so it is destroyed after it: the directory outlives the
    // application that uses the file in it.
    QTemporaryDir dir;
    std::unique_ptr<QQuickView> view;
    HotelHomeState *home = nullptr;
    ToastService *toast = nullptr;
    ConfirmService *confirm = nullptr;
    HotelStore *store = nullptr;

private:
    // Searches depth first and stops at the first visible match. A hidden match is only
    // remembered, the first one winning, and the search goes on, below that match as well.
    static QQuickItem *findIn(QQuickItem *item, const QString &name, QQuickItem *&hidden)
    {
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName() == name) {
                if (child->isVisible())
                    return child;
                if (!hidden)
                    hidden = child;
            }
            if (QQuickItem *found = findIn(child, name, hidden))
                return found;
        }
        return nullptr;
    }
};

}  // namespace rivanta::test
