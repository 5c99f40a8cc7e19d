// The window kept between runs: the stored text, fitting it to the screens there are, and
// following a real window (offscreen) through maximise, minimise and a raise from a second start.

#include "window_state.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace rivanta::test {
namespace {

// A negative x is valid, since a screen can lie left of the main one, so the round trip uses -40.
// Text that fails a check yields nothing at all, never a half-filled placement.
TEST(WindowPlacement, TextReadsBackAndAnythingElseIsNothing)
{
    const WindowPlacement placement{QRect(-40, 25, 900, 640), true};
    const auto back = WindowPlacement::fromText(placement.toText());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->normal, placement.normal);
    EXPECT_TRUE(back->maximized);

    // After the empty, malformed and non-object texts, each object has one defect: no "maximized",
    // a zero width, a negative height, a fraction, a number in quotes, a width beyond a 32-bit int
    // (99999999999 against 2147483647), and a string for the flag.
    for (const char *text : {"", "not json", "[]", R"({"x":1,"y":2,"width":300,"height":200})",
                             R"({"x":1,"y":2,"width":0,"height":200,"maximized":false})",
                             R"({"x":1,"y":2,"width":300,"height":-5,"maximized":false})",
                             R"({"x":1.5,"y":2,"width":300,"height":200,"maximized":false})",
                             R"({"x":"1","y":2,"width":300,"height":200,"maximized":false})",
                             R"({"x":1,"y":2,"width":99999999999,"height":200,"maximized":false})",
                             R"({"x":1,"y":2,"width":300,"height":200,"maximized":"yes"})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(WindowPlacement::fromText(text).has_value());
    }
}

TEST(WindowPlacement, APositionOffEveryScreenIsDroppedAndTheSizeFitsTheScreen)
{
    // The screens meet at x = 1920 and the second ends at 3200, so a window at 3300 is on neither.
    // Their sizes differ, so the fitted size shows which screen was used.
    const QList<QRect> twoScreens{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 984)};
    // Position and size are judged apart. With a width of 1200, x = -1000 leaves 200 pixels of
    // title bar on screen and is kept, while x = -1190 leaves 10 and is dropped. At y = -300 the
    // lower 300 rows would still show, but the title bar would not, so that position goes too. A
    // kept position is not shifted: 2000 stays although 2000 + 1280 passes 3200.
    const struct {
        const char *what;
        QRect normal;
        QList<QRect> screens;
        std::optional<QPoint> position;
        QSize size;
    } cases[] = {
        {"on the first screen", QRect(100, 80, 1200, 700), twoScreens, QPoint(100, 80), QSize(1200, 700)},
        {"on the second screen, sized to it", QRect(2000, 50, 1600, 1200), twoScreens, QPoint(2000, 50),
         QSize(1280, 984)},
        {"hanging off the left with its title bar to grab", QRect(-1000, 10, 1200, 700), twoScreens, QPoint(-1000, 10),
         QSize(1200, 700)},
        {"a sliver of title bar left", QRect(-1190, 10, 1200, 700), twoScreens, std::nullopt, QSize(1200, 700)},
        {"beyond the right edge (a screen that went)", QRect(3300, 40, 800, 600), twoScreens, std::nullopt,
         QSize(800, 600)},
        {"title bar above the top", QRect(100, -300, 800, 600), twoScreens, std::nullopt, QSize(800, 600)},
        {"a smaller screen now", QRect(0, 0, 1920, 1040), {QRect(0, 0, 1366, 728)}, QPoint(0, 0), QSize(1366, 728)},
        {"no screen at all", QRect(10, 10, 800, 600), {}, std::nullopt, QSize(800, 600)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Maximised goes in as true for every row and has to come out unchanged, even with no
        // screen to fit to.
        const FittedPlacement fitted = fitToScreens({c.normal, true}, c.screens);
        EXPECT_EQ(fitted.position, c.position);
        EXPECT_EQ(fitted.size, c.size);
        EXPECT_TRUE(fitted.maximized);
    }
}

TEST(WindowKeeper, TheSizeBeforeMaximisingIsKeptAndAMinimisedWindowComesBackMaximised)
{
    QWindow window;
    // The keeper refers to the window, so it is declared after it and destroyed first.
    WindowKeeper keeper(window);
    const WindowPlacement left{QRect(40, 30, 500, 400), false};
    keeper.show(left.toText());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowStates(), Qt::WindowNoState);
    EXPECT_EQ(window.size(), QSize(500, 400));
    EXPECT_EQ(window.framePosition(), QPoint(40, 30));

    // Some window systems size the window to the screen just before they report it maximised.
    window.setGeometry(QRect(0, 0, 700, 550));
    // No events are processed between the resize and this call, so 700 by 550 is still unsettled
    // when the window maximises and must not be taken as the normal size.
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowStates() == Qt::WindowMaximized; }));
    QTest::qWait(400);  // a duration under test: past the keeper's 250 ms settling time
    // Without a real change of size, the next check would pass even if the keeper recorded the
    // maximised geometry.
    EXPECT_NE(window.size(), QSize(500, 400));
    EXPECT_EQ(keeper.placement().normal, left.normal);
    EXPECT_TRUE(keeper.placement().maximized);

    // This replaces the whole state, so the window itself no longer says it was maximised; only
    // the keeper can tell bringToFront what to return to.
    window.setWindowStates(Qt::WindowMinimized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowStates() == Qt::WindowMinimized; }));
    EXPECT_TRUE(keeper.placement().maximized);
    keeper.bringToFront();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowStates() == Qt::WindowMaximized; }));
    EXPECT_TRUE(window.isVisible());

    window.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowStates() == Qt::WindowNoState; }));
    window.setFramePosition(QPoint(60, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.framePosition() == QPoint(60, 50); }));
    // The kept rectangle pairs the frame's corner with the size inside the frame.
    EXPECT_EQ(keeper.placement().normal, QRect(QPoint(60, 50), window.size()));  // at once, and settled
    QTest::qWait(400);  // a duration under test: past the settling time again
    EXPECT_EQ(keeper.placement().normal, QRect(QPoint(60, 50), window.size()));
    EXPECT_FALSE(keeper.placement().maximized);
}

TEST(WindowKeeper, AStoredMaximisedWindowOpensMaximisedAndNothingReadableOpensItMaximisedToo)
{
    const struct {
        std::optional<std::string> stored;
        QSize normal;  // the size it returns to when restored
    } cases[] = {
        {WindowPlacement{QRect(40, 30, 500, 400), true}.toText(), QSize(500, 400)},
        {"{broken", QSize(320, 240)},
        {std::nullopt, QSize(320, 240)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.value_or("(nothing)"));
        QWindow window;
        // This is the size to fall back on when the stored text gives none; the first case
        // overrides it with 500 by 400.
        window.resize(320, 240);
        WindowKeeper keeper(window);
        keeper.show(c.stored);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowStates() == Qt::WindowMaximized; }));
        // Only the size is compared, as two of the cases supply no position.
        EXPECT_EQ(keeper.placement().normal.size(), c.normal);
        EXPECT_TRUE(keeper.placement().maximized);
    }
}

}  // namespace
}  // namespace rivanta::test
