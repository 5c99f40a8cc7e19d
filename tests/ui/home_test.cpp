/*
 * Drives the window with simulated clicks, keys and resizes, and checks the navigation state
 * behind it: page history, the view fields of the pages, layout, focus and toasts. Each test calls
 * start() first and only then uses home, view, store or toast. Direct setters on home build up a
 * state quickly, while real input triggers most of the changes under test. Results are read from
 * home and often also from items found by object name, so a screen that fails to follow the state
 * is caught too.
 */
#include "ui_fixture.h"

#include <QAccessible>
#include <QRegularExpression>

namespace rivanta::test {
namespace {

using HomeTest = UiFixture;

// History begins as {0} and a page may occur in it twice. Each step back drops the last entry and
// shows the one before it: {0, 1, 0} gives page 1, then page 0, and with only the root left a
// further Escape changes nothing.
TEST_F(HomeTest, HistoryIsWalkedBackAndStopsAtTheRoot)
{
    start();
    click("nav-1");
    click("nav-0");
    EXPECT_EQ(home->pageHistory(), (QList<int>{0, 1, 0}));
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
        const char *title;
    } steps[] = {{Qt::Key_Escape, {}, 1, "الحجوزات"},
                 {Qt::Key_Left, Qt::AltModifier, 0, "لوحة التحكم"},
                 {Qt::Key_Escape, {}, 0, "لوحة التحكم"}};
    for (const auto &step : steps) {
        key(step.key, step.modifiers);
        EXPECT_EQ(home->page(), step.page);
        EXPECT_EQ(textOf("page-title"), QString(step.title));
    }
    EXPECT_EQ(home->pageHistory(), (QList<int>{0}));
    EXPECT_TRUE(view->isVisible());  // back never closes the window
}

TEST_F(HomeTest, ChoosingTheShownPageAgainResetsItsViewWithoutHistory)
{
    start();
    click("nav-2");
    home->setSelectedFloorId(3);
    home->setRoomFilter("occupied");
    home->setPageScroll(240);
    // Kept for comparison: the second click leaves the page number at 2, so only a changed key
    // tells the two openings apart.
    const QString openedKey = home->animationKey();
    click("nav-2");
    EXPECT_EQ(home->pageHistory(), (QList<int>{0, 2}));
    // No chosen floor is an invalid QVariant, not an id of 0, which would count as valid.
    EXPECT_FALSE(home->selectedFloorId().isValid());
    EXPECT_EQ(home->roomFilter(), "all");
    EXPECT_EQ(home->pageScroll(), 0);
    EXPECT_NE(home->animationKey(), openedKey);

    click("nav-1");
    home->setCurrentGuestsOnly(true);
    click("nav-1");
    EXPECT_FALSE(home->currentGuestsOnly());
    EXPECT_EQ(home->page(), 1);
    EXPECT_EQ(home->pageHistory(), (QList<int>{0, 2, 1}));
}

TEST_F(HomeTest, AResetAfterTheDatabaseResetPutsEveryViewFieldBackAsAtStart)
{
    start();
    using Field = std::function<QVariant(const HotelHomeState &)>;
    // Every getter is wrapped to return a QVariant, so one loop can compare fields of different
    // types between two states.
    const struct {
        const char *name;
        Field value;
    } fields[] = {
        {"page", [](const HotelHomeState &h) { return QVariant(h.page()); }},
        {"history", [](const HotelHomeState &h) { return QVariant::fromValue(h.pageHistory()); }},
        {"floor", [](const HotelHomeState &h) { return h.selectedFloorId(); }},
        {"found room", [](const HotelHomeState &h) { return h.focusedRoomId(); }},
        {"room filter", [](const HotelHomeState &h) { return QVariant(h.roomFilter()); }},
        {"room search", [](const HotelHomeState &h) { return QVariant(h.roomSearchText()); }},
        {"overview", [](const HotelHomeState &h) { return QVariant(h.availableRoomsMode()); }},
        {"capacity", [](const HotelHomeState &h) { return h.availableCapacity(); }},
        {"booking search", [](const HotelHomeState &h) { return QVariant(h.bookingSearchText()); }},
        {"booking query", [](const HotelHomeState &h) { return QVariant(h.bookingQuery()); }},
        {"searched", [](const HotelHomeState &h) { return QVariant(h.bookingSearched()); }},
        {"current guests", [](const HotelHomeState &h) { return QVariant(h.currentGuestsOnly()); }},
        {"scroll", [](const HotelHomeState &h) { return QVariant(h.pageScroll()); }},
    };
    // Declared before fresh, and so destroyed after it. fresh uses the same store as home but is
    // never navigated, which makes it the reference for start values.
    ToastService quiet;
    const HotelHomeState fresh(*store, quiet);

    // The order matters: a page change drops the booking search and the guest filter, so those are
    // set after navigate(1). The room fields set on page 2 have to outlast that change.
    // setBookingSearchText accounts for three rows of the table: text, query and searched.
    home->navigate(2);
    home->setSelectedFloorId(3);
    home->setFocusedRoomId(7);
    home->setRoomFilter("occupied");
    home->setRoomSearchText("101");
    home->navigate(1);
    home->setBookingSearchText("سارة");
    home->setCurrentGuestsOnly(true);
    home->setAvailableRoomsMode(true);
    home->setAvailableCapacity(2);
    home->setPageScroll(120);
    // Guards the comparison below: a field still at its start value would pass there even if the
    // reset skipped it. A field added to the table therefore needs a setter call above.
    for (const auto &field : fields)
        ASSERT_NE(field.value(*home), field.value(fresh)) << field.name << " was never changed";

    home->resetAfterDatabaseReset();
    for (const auto &field : fields)
        EXPECT_EQ(field.value(*home), field.value(fresh)) << field.name;
}

TEST_F(HomeTest, ANewPageDropsFiltersButKeepsTheRoomFilter)
{
    start();
    click("nav-1");
    // The query is the typed text without its outer spaces and in lower case: "  Ali " becomes
    // "ali".
    home->setBookingSearchText("  Ali ");
    EXPECT_EQ(home->bookingQuery(), "ali");
    home->setCurrentGuestsOnly(true);
    home->setRoomFilter("maintenance");
    click("nav-2");
    EXPECT_EQ(home->bookingSearchText(), "");
    EXPECT_EQ(home->bookingQuery(), "");
    EXPECT_FALSE(home->bookingSearched());
    EXPECT_FALSE(home->currentGuestsOnly());
    EXPECT_EQ(home->roomFilter(), "maintenance");
}

// One back() undoes one layer: first the search focus, then the open floor together with its room
// search, or the available rooms mode together with its capacity. Only when none of these is left
// does it go to the previous page.
TEST_F(HomeTest, BackUndoesTheInnermostStateFirst)
{
    start();
    click("nav-2");
    home->setSelectedFloorId(1);
    home->setProperty("roomSearchFocused", true);
    home->back();
    EXPECT_FALSE(home->property("roomSearchFocused").toBool());
    EXPECT_EQ(home->selectedFloorId(), QVariant(1));  // only the focus went
    home->setRoomSearchText("101");
    home->back();
    EXPECT_FALSE(home->selectedFloorId().isValid());
    EXPECT_EQ(home->roomSearchText(), "");
    EXPECT_EQ(home->page(), 2);
    home->setAvailableRoomsMode(true);
    home->setAvailableCapacity(2);
    home->back();
    EXPECT_FALSE(home->availableRoomsMode());
    EXPECT_FALSE(home->availableCapacity().isValid());
    EXPECT_EQ(home->page(), 2);
    home->back();
    EXPECT_EQ(home->page(), 0);
}

TEST_F(HomeTest, LayoutTurnsNarrowAt800)
{
    start();
    const struct {
        int width;
        // 800 itself still counts as narrow. Wide and narrow alternate, so each width after the
        // first has to flip the layout the previous one left.
        bool wide;
    } cases[] = {{801, true}, {800, false}, {1280, true}, {520, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        resize(c.width);
        EXPECT_EQ(home->wide(), c.wide);
        EXPECT_EQ(find("sidebar")->isVisible(), c.wide);
        EXPECT_EQ(find("bottom-bar")->isVisible(), !c.wide);
        EXPECT_EQ(find("menu")->isVisible(), !c.wide);
    }
}

TEST_F(HomeTest, TheDrawerHoldsTheCalendarAndAboutAndBackClosesOnlyIt)
{
    // 700 is below the 800 limit, so the menu button is shown and can be clicked.
    start(700);
    click("nav-1");
    // A page built just now is laid out at its first polish: until then its search field sits
    // over the menu button.
    ASSERT_TRUE(waitUntil([&] {
        return find("search")->mapToScene({0, 0}).y() >= find("menu")->mapToScene({0, find("menu")->height()}).y();
    }));
    click("menu");
    ASSERT_TRUE(home->drawerOpen());
    QQuickItem *menu = find("drawer-menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(menu->parentItem())->text(QAccessible::Name), "القائمة");
    // The pattern keeps only names such as "nav-4" and leaves out longer ones with the same
    // prefix, such as "nav-4-button".
    const QStringList entries = namesUnder(menu, "nav-").filter(QRegularExpression("^nav-\\d$"));
    EXPECT_EQ(entries, QStringList({"nav-5", "nav-4"}));

    key(Qt::Key_Escape);
    EXPECT_FALSE(home->drawerOpen());
    EXPECT_EQ(home->page(), 1);

    click("menu");
    click("nav-4");
    EXPECT_EQ(home->page(), 4);
    EXPECT_FALSE(home->drawerOpen());
}

// Ctrl+F takes the cursor to the shown page's own search field, where typing then goes, and does
// nothing on a page without one; F1 opens the about page, but not over an open dialog, which keeps
// the keys; Ctrl+Q closes the window as its close button does.
TEST_F(HomeTest, DesktopKeysFindOnThePageOpenAboutAndClose)
{
    start();
    // A null field marks a page without a search field, where the focus has to stay where it was.
    const struct {
        int page;
        const char *field;
    } pages[] = {{1, "search"}, {2, "room-search"}, {0, nullptr}, {3, nullptr}};
    for (const auto &c : pages) {
        SCOPED_TRACE(c.page);
        home->navigate(c.page);
        settlePopups(*view);
        QQuickItem *before = view->activeFocusItem();
        key(Qt::Key_F, Qt::ControlModifier);
        if (!c.field) {
            EXPECT_EQ(view->activeFocusItem(), before);
            continue;
        }
        QQuickItem *field = find(c.field);
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->hasActiveFocus());
        // The keys go to the window, not to the field, so "12" arrives only if the field really
        // has the focus.
        for (char typed : {'1', '2'})
            QTest::keyClick(view.get(), typed);
        EXPECT_EQ(field->property("text").toString(), "12");
    }

    home->navigate(1);
    click("new-booking");
    key(Qt::Key_F1);
    EXPECT_EQ(home->page(), 1);
    // Escape closes the dialog, after which the same F1 that was just ignored opens page 4.
    key(Qt::Key_Escape);
    key(Qt::Key_F1);
    EXPECT_EQ(home->page(), 4);

    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->handle(), nullptr);  // closed, not only hidden
}

TEST_F(HomeTest, ThemeSwitchToastsAndKeepsPageAndFilters)
{
    start();
    click("nav-1");
    // Set before the switch, so a theme change that rebuilt the page state would show as a lost
    // filter.
    home->setCurrentGuestsOnly(true);
    click("theme-toggle");
    ASSERT_TRUE(waitUntil([&] { return toast->isVisible(); }));
    EXPECT_TRUE(store->darkMode());
    EXPECT_EQ(toast->message(), "تم تغيير المظهر");
    EXPECT_EQ(textOf("toast-text"), "تم تغيير المظهر");
    EXPECT_EQ(home->page(), 1);
    EXPECT_TRUE(home->currentGuestsOnly());
}

TEST_F(HomeTest, ASecondToastReplacesTheFirstAndGetsItsFullTime)
{
    start();
    toast->show("الأول");
    QTest::qWait(1500);  // a duration under test: the toast shows for 2300 ms
    toast->show("الثاني");
    EXPECT_EQ(textOf("toast-text"), "الثاني");
    // The first toast's time ended at 2300 ms, so one still visible now proves that the second
    // restarted the clock. It is due to end at 1500 + 2300 = 3800 ms, about 800 ms from here and
    // well within the wait below.
    QTest::qWait(1500);  // 3000 ms after the first
    EXPECT_TRUE(toast->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !toast->isVisible(); }, 2000));
    EXPECT_FALSE(find("toast")->isVisible());
}

TEST_F(HomeTest, NavigationIsReachableWithTabAndUsableWithEnterOrSpace)
{
    start();
    const struct {
        const char *entry;
        int key;
        int page;
    } cases[] = {{"nav-1-button", Qt::Key_Return, 1}, {"nav-3-button", Qt::Key_Space, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        // Tab is pressed until the entry has the focus, at most 12 times, so an unreachable entry
        // fails instead of looping forever. The second case goes on from wherever the first left
        // the focus.
        for (int i = 0; i < 12 && (!view->activeFocusItem() || view->activeFocusItem()->objectName() != c.entry); ++i)
            key(Qt::Key_Tab);
        // The loop can also end with nothing focused, and the next line would then dereference
        // null.
        ASSERT_NE(view->activeFocusItem(), nullptr);
        ASSERT_EQ(view->activeFocusItem()->objectName(), QString(c.entry));
        key(c.key);
        EXPECT_EQ(home->page(), c.page);
    }
}

}  // namespace
}  // namespace rivanta::test
