// The rooms page in the real window, offscreen, driven by clicks and keys.

#include "store/hotel_data.h"
#include "ui/shared/delete_menu.h"
#include "ui/shared/form_dialog.h"
#include "ui/shell/hotel_app.h"
#include "ui/pages/reservations/reservations_page.h"
#include "ui/pages/rooms/rooms_page.h"
#include "ui_fixture.h"

#include <QAccessible>
#include <QRegularExpression>

namespace rivanta::test {
namespace {

// The tests here write a hotel to disk with seed(), call start(), and reach the rooms page by
// clicking nav-2. The helpers wrap the mouse, keyboard and name lookups of UiFixture, so a test
// reads as a list of user steps.
class RoomsPageTest : public UiFixture {
protected:
    // The hotel goes in as a string inside the preferences JSON, so it is JSON encoded twice, and
    // writtenData() has to parse twice to get it back. Call this before start(). The stored theme
    // is "light", which the theme test relies on for its first colour.
    void seed(const std::string &data)
    {
        // The file is closed when this local goes out of scope, so the bytes are flushed by the
        // time seed() returns.
        QFile file(dir.filePath("preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(Json{{"rivanta_data_v2", data}, {"rivanta_theme", "light"}}.dump()));
    }

    // Rooms get ids from 1001 and numbers from "101", all on floor 1, so floor 2 stays empty. The
    // capacity cycles through 1 + i % 3: room 1001 sleeps 2, 1002 sleeps 3, 1003 sleeps 1, 1004
    // sleeps 2 again.
    static std::string hotel(int rooms, const char *status = "available")
    {
        Json list = Json::array();
        for (int i = 1; i <= rooms; ++i)
            list.push_back(roomJson(1000 + i, std::to_string(100 + i).c_str(), 1, 60000, status, "", 1 + i % 3));
        return hotelText(Json::array({floorJson(1, 1), floorJson(2, 2)}), list, Json::array());
    }

    RoomsPage &rooms() const { return *roomsPageOf(*view); }

    // Replaces the field's text through real key events, so the page's own input handling runs.
    // Use Latin-1 text here: toLatin1() gives 0 for a character outside it, so Arabic digits
    // cannot be typed this way.
    void typeInto(const QString &field, const QString &text)
    {
        click(field);
        QQuickItem *input = find(field);
        // Setting the property empties the field without key events; the typed characters then
        // start from nothing instead of being added to an earlier search.
        input->setProperty("text", "");
        for (const QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
        settlePopups(*view);
    }

    // The click lands on the item's centre, so whatever lies on top at that point receives it. A
    // failed ASSERT leaves this helper but not the test that called it.
    void rightClick(const QString &name)
    {
        QQuickItem *item = find(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        QTest::mouseClick(view.get(), Qt::RightButton, {}, center(item));
        settle(*view);
    }

    // Scene coordinates are what the mouse events sent to the window expect, so a card inside a
    // scrolled or nested item is still hit at its middle.
    static QPoint center(QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

    QStringList roomCards() const
    {
        // The pattern keeps names such as "room-1001" and drops others with the same prefix, such
        // as "room-search" or "room-filter-all".
        return namesUnder(view->contentItem(), "room-").filter(QRegularExpression("^room-\\d+$"));
    }

    // Reads the file and not the store, so a check on it proves that the change reached the disk.
    // It uses EXPECT because ASSERT cannot be used in a function that returns a value.
    Json writtenData() const
    {
        QFile file(dir.filePath("preferences.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return Json::parse(Json::parse(file.readAll().toStdString())["rivanta_data_v2"].get<std::string>());
    }
};

TEST_F(RoomsPageTest, AFloorAndItsRoomsFromAddToDelete)
{
    // Two floors without rooms: the floor added next gets id 3, and the one room card found later
    // can only be the room made here.
    seed(hotel(0));
    start();
    click("nav-2");

    click("add-floor");
    ASSERT_TRUE(waitUntil([&] { return find("floor-3") != nullptr; }));
    // The toast follows the write, which completes after the card shows.
    EXPECT_TRUE(waitUntil([&] { return toast->message() == "تمت إضافة الطابق الجديد"; }));

    click("floor-3");
    EXPECT_EQ(home->selectedFloorId(), QVariant(3));
    EXPECT_TRUE(find("rooms-empty")->isVisible());

    // A room through the dialog, then the same number again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The first round adds room 301 and the dialog closes. The second sends the same number,
        // so the dialog stays open with an error. The checks after the loop look at the second
        // round.
        click("add-room");
        typeInto("رقم الغرفة", "301");
        key(Qt::Key_Return);
        // The store answers later: the dialog closes, or shows why not.
        waitUntil([&] {
            // Either outcome ends the wait, because the same loop body serves the accepted room
            // and the refused one.
            return !HotelApp::create(nullptr, nullptr)->form()->isOpen() || !textOf("form-error").isEmpty();
        });
        settlePopups(*view);
    }
    EXPECT_TRUE(HotelApp::create(nullptr, nullptr)->form()->isOpen());
    EXPECT_EQ(textOf("form-error"), "رقم الغرفة موجود");
    // A screen reader names the dialog by its title.
    QQuickItem *dialogItem = find("رقم الغرفة");
    // Climbs from the field to the item that Qt Quick wraps around a popup's content, which is
    // where the accessible name is read. It stops at null if the field is in no popup, and the
    // next check catches that.
    while (dialogItem && !dialogItem->inherits("QQuickPopupItem"))
        dialogItem = dialogItem->parentItem();
    ASSERT_NE(dialogItem, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialogItem)->text(QAccessible::Name), "إضافة غرفة");
    // The refused dialog is still open and has to be closed before the cards behind it can be
    // clicked.
    key(Qt::Key_Escape);
    ASSERT_EQ(roomCards().size(), 1);
    // The store chose the id, so it is taken from the card's name: mid(5) cuts "room-" and leaves
    // the digits, which the status field's name also contains.
    const QString id = roomCards().first().mid(5);

    // Status through its select.
    click("status-" + id + "-field");
    click("select-option-maintenance");
    // Waits for the status change to finish before the deletion starts, so the two store
    // operations do not overlap.
    ASSERT_TRUE(waitUntil([&] { return toast->message() == "تم تحديث حالة الغرفة"; }));

    // Delete from the context menu, then the confirmation.
    rightClick("room-" + id);
    ASSERT_TRUE(find("context-delete-action")->isVisible());
    click("context-delete-action");
    click("confirm-action");
    ASSERT_TRUE(waitUntil([&] { return roomCards().isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return toast->message() == "تم حذف الغرفة"; }));

    ASSERT_TRUE(waitUntil([&] { return writtenData()["floors"].size() == 3; }));
    const Json data = writtenData();
    // The new floor comes after the two seeded ones, so it is at index 2.
    EXPECT_EQ(data["floors"][2]["name"], "الطابق 3");
    EXPECT_TRUE(data["rooms"].empty());
}

// The booking form's own part leaves the form dialog with the booking: the room and floor
// dialogs opened afterwards are as high as before, with no gap above their buttons.
TEST_F(RoomsPageTest, FormDialogsKeepTheirHeightAfterABookingDialog)
{
    seed(hotel(2));
    start();
    click("nav-2");
    // Opens a dialog, measures the popup around the given field, then closes it so that the next
    // one can open. The height has to be read before Escape. A dialog that was not found gives -1.
    const auto dialogHeight = [&](const QString &opener, const QString &field) {
        click(opener);
        QQuickItem *dialog = find(field);
        while (dialog && !dialog->inherits("QQuickPopupItem"))
            dialog = dialog->parentItem();
        const qreal height = dialog ? dialog->height() : -1;
        key(Qt::Key_Escape);
        return height;
    };
    // The order matters: the floor's edit button is on the floors list, the room dialogs need
    // floor 1 open, and going back at the end restores the starting point so that the lambda can
    // run a second time.
    const auto heights = [&] {
        QList<qreal> seen{dialogHeight("edit-floor-1", "اسم الطابق")};
        click("floor-1");
        seen << dialogHeight("add-room", "رقم الغرفة") << dialogHeight("edit-room-1001", "رقم الغرفة");
        click("back-to-floors");
        return seen;
    };
    const QList<qreal> before = heights();
    // Without this, two rounds of -1 would compare equal and the test would pass with no dialog
    // ever measured.
    for (const qreal height : before)
        EXPECT_GT(height, 100);

    hotelAppOf(*view)->reservations()->openBooking();
    settle(*view);
    // Proves that the booking form's own part was really on screen; otherwise the second
    // measurement would say nothing about what it leaves behind.
    ASSERT_TRUE(find("booking-capacity-all") && find("booking-capacity-all")->isVisible());
    key(Qt::Key_Escape);

    EXPECT_EQ(heights(), before);
}

// No button acts on a secondary click: on a room's edit button (inside the card's delete
// region) it opens only the delete menu; on a filter chip (in no region) it does nothing.
TEST_F(RoomsPageTest, ASecondaryClickNeverPressesAButton)
{
    // Three rooms give the capacities 2, 3 and 1, so a chip for capacity 2 exists.
    seed(hotel(3));
    start();
    click("nav-2");
    click("floor-1");
    FormDialogState &form = *hotelAppOf(*view)->form();
    DeleteMenuState &menu = *hotelAppOf(*view)->deleteMenu();

    rightClick("edit-room-1001");
    EXPECT_TRUE(menu.isOpen());
    EXPECT_FALSE(form.isOpen());
    key(Qt::Key_Escape);
    // The menu must be shut here, since the loop below reads an open menu as a fault of the chip.
    ASSERT_FALSE(menu.isOpen());

    for (const char *chip : {"room-filter-available", "room-filter-capacity:2", "room-filter-all"}) {
        SCOPED_TRACE(chip);
        // "occupied" is a filter that none of the three chips sets, so a press by mistake would
        // show as a changed value. It is set again in each round to keep the rounds independent.
        home->setRoomFilter("occupied");
        rightClick(chip);
        EXPECT_EQ(home->roomFilter(), "occupied");
        EXPECT_FALSE(menu.isOpen());
    }
    // The primary click still works on both.
    click("room-filter-available");
    // This also brings the room cards back: all three rooms are available and were hidden by the
    // "occupied" filter, so the edit button below could not be clicked before this.
    EXPECT_EQ(home->roomFilter(), "available");
    click("edit-room-1001");
    EXPECT_TRUE(form.isOpen());
}

TEST_F(RoomsPageTest, ALongPressOnAFloorOffersDeletionAndDoesNotOpenIt)
{
    seed(hotel(2));
    start();
    click("nav-2");
    QQuickItem *card = find("floor-2");
    ASSERT_NE(card, nullptr);
    // Press and release are sent separately, with the button held down until the menu opens. A
    // plain click would release at once and open the floor.
    QTest::mousePress(view.get(), Qt::LeftButton, {}, center(card));
    waitUntil([&] { return hotelAppOf(*view)->deleteMenu()->isOpen(); });
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, center(card));
    settle(*view);
    // The release happens over the card after the long press, and it must not count as a click
    // that opens the floor.
    EXPECT_FALSE(home->selectedFloorId().isValid());
    ASSERT_TRUE(find("context-delete-action")->isVisible());

    // A click outside closes it and reaches nothing under it.
    clickAt(center(card) - QPoint(0, 40));  // the panel hangs below the press
    EXPECT_FALSE(HotelApp::create(nullptr, nullptr)->deleteMenu()->isOpen());
    EXPECT_FALSE(home->selectedFloorId().isValid());

    // The secondary click is the other way to the same menu. Floor 2 has no rooms, as hotel() puts
    // them all on floor 1.
    rightClick("floor-2");
    click("context-delete-action");
    EXPECT_EQ(confirm->title(), "حذف الطابق 2");
    // The confirmation holds the keyboard, on its safe choice.
    EXPECT_EQ(view->activeFocusItem()->objectName(), "confirm-cancel-button");
    click("confirm-action");
    ASSERT_TRUE(waitUntil([&] { return find("floor-2") == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return toast->message() == "تم حذف الطابق"; }));
}

TEST_F(RoomsPageTest, TheMenuOpensAtEachPress)
{
    seed(hotel(0));
    start(1280, 800);
    click("nav-2");
    QQuickItem *card = find("floor-1");
    ASSERT_NE(card, nullptr);
    // Three heights on the same card. A menu that kept its first position, or used the card's
    // centre, would fail from one press to the next.
    for (const int dy : {-30, 30, -10}) {
        SCOPED_TRACE(dy);
        const QPoint at = center(card) + QPoint(0, dy);
        QTest::mouseClick(view.get(), Qt::RightButton, {}, at);
        settle(*view);
        QQuickItem *entry = find("context-delete-action");
        ASSERT_TRUE(entry && entry->isVisible());
        // Away from the window's edges the panel's top is at the press itself, so a press 30 lower
        // has to move the entry 30 lower. The expected place comes from the same function that
        // rooms_rules_test.cpp checks with fixed numbers.
        const QPointF corner = DeleteMenuState::placement(at, view->size(), 0);
        EXPECT_NEAR(entry->mapToScene({0, 0}).y(), corner.y() + 5, 1);  // the panel's inset is 5
        key(Qt::Key_Escape);
    }
}

TEST_F(RoomsPageTest, TheStatusSelectWorksWithKeys)
{
    seed(hotel(1));
    start();
    click("nav-2");
    rooms().openFloor("1");
    settle(*view);
    // Tabs until the select has the focus. The limit of 30 makes a select that Tab cannot reach
    // fail at the next check instead of looping for ever.
    for (int i = 0; i < 30 && view->activeFocusItem()->objectName() != "status-1001-field-button"; ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(view->activeFocusItem()->objectName(), "status-1001-field-button");
    // Space opens the list, two Downs move from "available", the room's present status, to
    // "maintenance", and Return chooses it.
    key(Qt::Key_Space);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return toast->message() == "تم تحديث حالة الغرفة"; }));
    EXPECT_EQ((*store->rooms()[0])["status"], "maintenance");
    // Closing the list has to give the focus back to its button, or a keyboard user would lose
    // their place.
    EXPECT_EQ(view->activeFocusItem()->objectName(), "status-1001-field-button");
}

TEST_F(RoomsPageTest, KeyboardFocusFollowsTheUserThroughFloorsMenusAndDialogs)
{
    seed(hotel(1));
    start();
    click("nav-2");
    // Gives an empty string when nothing has the focus, so a lost focus shows as a failed
    // comparison and not as a null pointer access.
    auto focused = [&] { return view->activeFocusItem() ? view->activeFocusItem()->objectName() : QString(); };
    for (int i = 0; i < 30 && focused() != "floor-1-button"; ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "floor-1-button");
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), "back-to-floors-button");
    // visualFocus needs a keyboard focus reason besides the active focus, so this checks that the
    // focus ring shows after the floor was opened with Return.
    EXPECT_TRUE(view->activeFocusItem()->property("visualFocus").toBool());

    // The menu from the edit button, its confirmation, and back to the edit button.
    for (int i = 0; i < 30 && focused() != "edit-room-1001"; ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "edit-room-1001");
    // Shift+F10 is the usual keyboard way to a context menu; it acts on the item that has the
    // focus, here the edit button.
    key(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "context-delete-action-button");
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), "confirm-cancel-button");
    key(Qt::Key_Escape);
    EXPECT_FALSE(confirm->isOpen());
    // The menu that led to the confirmation is gone by now, so the focus has to return past it to
    // the button where the path began.
    EXPECT_EQ(focused(), "edit-room-1001");

    // Back to the floors list: on the card of the floor just left.
    key(Qt::Key_Escape);
    EXPECT_FALSE(home->selectedFloorId().isValid());
    EXPECT_EQ(focused(), "floor-1-button");
}

TEST_F(RoomsPageTest, RoomSearchWithKeysOpensTheRoomsFloor)
{
    seed(hotel(3));
    start();
    click("nav-2");
    typeInto("room-search", "102");
    key(Qt::Key_Return);
    EXPECT_EQ(home->selectedFloorId(), QVariant(1));
    // Room 102 is the focused room, so the other two on floor 1 stay hidden until
    // "show-whole-floor" drops that focus.
    EXPECT_EQ(roomCards(), QStringList{"room-1002"});
    EXPECT_EQ(textOf("search-line"), "نتيجة البحث عن: 102");
    click("show-whole-floor");
    EXPECT_EQ(roomCards().size(), 3);
}

// One search: the text typed, and whether Enter leads to the overview (true) or to a single floor
// (false).
struct EnterSearch {
    const char *query;
    bool overview;
    // GoogleTest uses this to print the query in test output; without it a parameter would appear
    // as raw bytes.
    friend void PrintTo(const EnterSearch &search, std::ostream *out) { *out << search.query; }
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one that comes through RoomsPageTest.
class RoomsBackAfterSearchTest : public RoomsPageTest, public ::testing::WithParamInterface<EnterSearch> {};

// Enter takes the search field off the screen while it holds the focus; one Escape goes back.
TEST_P(RoomsBackAfterSearchTest, OneEscapeGoesBack)
{
    // No room is numbered "3", so that query falls through to the capacity and finds room 102.
    // "Lina Salem" is a guest on floor 2, so that case also opens a floor other than the first.
    Json list = Json::array({roomJson(1001, "101", 1, 60000, "available", "", 2),
                             roomJson(1002, "102", 1, 60000, "available", "", 3),
                             roomJson(1003, "201", 2, 60000, "occupied", "Lina Salem", 2)});
    seed(hotelText(Json::array({floorJson(1, 1), floorJson(2, 2)}), list, Json::array()));
    start();
    click("nav-2");
    typeInto("room-search", GetParam().query);
    key(Qt::Key_Return);
    ASSERT_EQ(home->availableRoomsMode(), GetParam().overview);
    // The overview has no selected floor, and a search that finds a room selects one, so the two
    // states are opposites here.
    ASSERT_EQ(home->selectedFloorId().isValid(), !GetParam().overview);

    key(Qt::Key_Escape);
    EXPECT_FALSE(home->selectedFloorId().isValid());
    EXPECT_FALSE(home->availableRoomsMode());
    // Still the rooms page: Escape undid the search result and did not leave the page as well.
    EXPECT_EQ(home->page(), 2);
    EXPECT_NE(find("room-search"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(RoomFoundCapacityAndGuest, RoomsBackAfterSearchTest,
                         ::testing::Values(EnterSearch{"102", false}, EnterSearch{"3", true},
                                           EnterSearch{"Lina Salem", false}));

TEST_F(RoomsPageTest, AClickOutsideTheSearchFieldTakesItsFocus)
{
    seed(hotel(1));
    // The size is fixed because the blank spot clicked below is given in window coordinates.
    start(1280, 900);
    click("nav-2");
    typeInto("room-search", "1");
    ASSERT_TRUE(find("room-search")->hasActiveFocus());
    clickAt({700, 860});  // blank space below the floor cards
    EXPECT_FALSE(find("room-search")->hasActiveFocus());
    EXPECT_FALSE(home->property("roomSearchFocused").toBool());
    EXPECT_EQ(home->page(), 2);
}

TEST_F(RoomsPageTest, RebuildsKeepTheOpenListTypedTextAndScroll)
{
    // Thirty rooms are more than a window 700 high can show, so the floor's grid can scroll.
    seed(hotel(30));
    start(1300, 700);
    click("nav-2");
    typeInto("room-search", "10");
    QQuickItem *search = find("room-search");
    ASSERT_TRUE(search->hasActiveFocus());
    // A store change, a theme switch and a new width are three separate reasons to refresh the
    // page, and all of them hit a half-typed search.
    ASSERT_TRUE(waitFor(store->changeStatus(store->rooms()[0], "maintenance")));
    home->changeTheme();
    resize(1250, 700);
    // Compares pointers: a field built again with the same text would still have lost its cursor
    // and focus.
    EXPECT_EQ(find("room-search"), search);
    EXPECT_TRUE(search->hasActiveFocus());
    EXPECT_EQ(search->property("text").toString(), "10");

    rooms().openFloor("1");
    settle(*view);
    home->setPageScroll(0);
    QQuickItem *grid = find("floor-view");
    ASSERT_NE(grid, nullptr);
    // A Qt Quick view may have an originY other than 0, so the offset is added to it. The page's
    // scroll is then the distance from the real top, 300.
    grid->setProperty("contentY", grid->property("originY").toDouble() + 300);
    settlePopups(*view);
    const qreal scrolled = home->pageScroll();
    EXPECT_NEAR(scrolled, 300, 1);
    QString select;
    for (const QString &card : roomCards()) {
        const qreal y = center(find(card)).y();
        // Takes a card well inside the window, so that its select can be clicked and has space for
        // its list. If several match, the last one is used.
        if (y > 200 && y < 500)
            select = "status-" + card.mid(5);
    }
    ASSERT_FALSE(select.isEmpty());
    click(select + "-field");
    QQuickItem *selectItem = find(select);
    ASSERT_TRUE(selectItem->property("menuOpen").toBool());

    ASSERT_TRUE(waitFor(store->changeStatus(store->rooms()[1], "maintenance")));
    home->changeTheme();
    settlePopups(*view);
    // The same select item has to survive with its list open. A card built again would come back
    // with the list closed.
    EXPECT_EQ(find(select), selectItem);
    EXPECT_TRUE(selectItem->property("menuOpen").toBool());
    EXPECT_NEAR(home->pageScroll(), scrolled, 1);
}

// A theme switch shows the edit buttons' new colours at once; only hovering fades.
TEST_F(RoomsPageTest, EditButtonsTakeANewThemeAtOnce)
{
    seed(hotel(2));
    start();
    click("nav-2");
    // Reads the colour actually painted by the button's background. A missing button gives an
    // invalid colour and a recorded failure, since a lambda with a return value cannot use ASSERT.
    auto background = [&](const QString &name) {
        QQuickItem *button = find(name);
        EXPECT_NE(button, nullptr) << name.toStdString();
        return button ? button->property("background").value<QQuickItem *>()->property("color").value<QColor>() : QColor();
    };
    const QColor light = background("edit-floor-1");
    home->changeTheme();
    settlePopups(*view);
    const QColor dark = hotelAppOf(*view)->theme()->property("secondaryFill").value<QColor>();
    // If both themes had the same fill, the comparison that follows would prove nothing.
    EXPECT_NE(dark, light);
    EXPECT_EQ(background("edit-floor-1"), dark);
    rooms().openFloor("1");
    settle(*view);
    home->changeTheme();
    settlePopups(*view);
    // The second switch returns to the light theme, so a room's edit button must now have the
    // colour that the floor's button had at the start.
    EXPECT_EQ(background("edit-room-1001"), light);
}

TEST_F(RoomsPageTest, GridRowsHaveEqualSlotsAtEachWidth)
{
    seed(hotel(7));
    // The widths sit on both sides of each threshold: 680 and 681, then 1180 and 1181.
    const struct {
        int width, columns;
    } cases[] = {{680, 1}, {681, 2}, {1180, 2}, {1181, 3}};
    start(1181, 900);
    click("nav-2");
    rooms().openFloor("1");
    settle(*view);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        resize(c.width, 900);
        EXPECT_EQ(rooms().columns(), c.columns);
        QQuickItem *first = find("room-1001");
        // The first slot of the second row.
        QQuickItem *last = find(QStringLiteral("room-%1").arg(1001 + c.columns));
        ASSERT_TRUE(first && last);
        const QRectF a = first->mapRectToScene(first->boundingRect());
        const QRectF b = last->mapRectToScene(last->boundingRect());
        EXPECT_NEAR(a.width(), b.width(), 1);
        // The page runs from right to left, so a row begins at the right edge, and the first cards
        // of two rows share that edge.
        EXPECT_NEAR(a.right(), b.right(), 1) << "the row's first slot, at the start (right)";
        if (c.columns == 3) {
            // Seven rooms: three rows, the last with one card and two empty slots.
            QQuickItem *seventh = find("room-1007");
            const QRectF g = seventh->mapRectToScene(seventh->boundingRect());
            // Seven rooms in three columns make rows of 3, 3 and 1, so room 1007 starts the third
            // row, more than two card heights below the first.
            EXPECT_GT(g.top(), a.top() + 2 * a.height());
            EXPECT_NEAR(g.right(), a.right(), 1);
            EXPECT_NEAR(g.width(), a.width(), 1);
            QQuickItem *second = find("room-1002");
            const QRectF s = second->mapRectToScene(second->boundingRect());
            // The second card is to the left of the first, so the gap runs from its right edge to
            // the first card's left edge.
            EXPECT_NEAR(a.left() - s.right(), 13, 1);
        }
    }
}

// The floor's view is kept from floor to floor: the cards of the last floor show the rooms of
// the one opened now (fewer or more), each with its own number, status, select value and spoken name, and no
// card of the other floor is left on screen.
TEST_F(RoomsPageTest, AnotherFloorTakesOverTheCards)
{
    Json list = Json::array({roomJson(1001, "101", 1, 60000, "available", "", 2),
                             roomJson(1002, "102", 1, 60000, "available", "", 3),
                             roomJson(1003, "103", 1, 60000, "available", "", 1),
                             roomJson(2001, "201", 2, 90000, "occupied", "Lina Salem", 4),
                             roomJson(2002, "202", 2, 90000, "maintenance", "", 2)});
    seed(hotelText(Json::array({floorJson(1, 1), floorJson(2, 2)}), list, Json::array()));
    start();
    click("nav-2");
    const auto nameOf = [](QQuickItem *item) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        return face ? face->text(QAccessible::Name) : QString();
    };
    // The kept view is built in idle time, hidden, with the first floor's rooms: even the first
    // floor opened takes over its cards.
    ASSERT_TRUE(waitUntil([&] { return find("room-1001") && find("room-filter-all"); }));
    QQuickItem *firstCard = find("room-1001"), *allChip = find("room-filter-all");
    // Starting from cards built for three rooms, the floors show two, three and two rooms, so
    // cards are both given up and added.
    for (const char *floor : {"2", "1", "2"}) {
        SCOPED_TRACE(floor);
        rooms().openFloor(floor);
        settle(*view);
        const RoomRowsModel &rows = *rooms().floorRooms();
        QStringList expected;
        for (int i = 0; i < rows.count(); ++i)
            expected << "room-" + rows.value(i, "roomId").toString();
        // Compares names and order exactly, so a card left over from the other floor would fail
        // here.
        ASSERT_EQ(roomCards(), expected);
        // The pointer is the same while the name has changed: the item that was "room-1001" is
        // "room-2001" on floor 2.
        EXPECT_EQ(find(expected.first()), firstCard) << "the first card was built again";
        EXPECT_EQ(find("room-filter-all"), allChip) << "the chips were built again";
        for (int i = 0; i < rows.count(); ++i) {
            const QString id = rows.value(i, "roomId").toString(), number = rows.value(i, "number").toString();
            const QString label = rows.value(i, "statusLabel").toString();
            EXPECT_TRUE(nameOf(find("room-" + id)).startsWith("الغرفة " + number + "، " + label + "، ")) << number.toStdString();
            EXPECT_TRUE(nameOf(find("room-" + id)).contains(rows.value(i, "guest").toString()));
            EXPECT_EQ(find("status-" + id)->property("value"), rows.value(i, "status"));
            EXPECT_EQ(nameOf(find("status-" + id + "-field-button")), "حالة الغرفة " + number + "، " + label);
            EXPECT_EQ(find("edit-room-" + id)->property("text"), QVariant("تعديل الغرفة " + number));
        }
        rooms().backToFloors();
        settle(*view);
    }
}

TEST_F(RoomsPageTest, OnlyTheVisibleRowsOfALargeFloorExist)
{
    seed(hotel(300));
    start(1300, 800);
    click("nav-2");
    rooms().openFloor("1");
    settle(*view);
    // The model holds all 300 rows while the window has far fewer cards, so the limits below are
    // about items built and not about data.
    EXPECT_EQ(rooms().floorRooms()->count(), 300);
    const int built = int(roomCards().size());
    EXPECT_GT(built, 0);
    EXPECT_LT(built, 40);
}

TEST_F(RoomsPageTest, OverviewFromACapacitySearchAndBack)
{
    // Six rooms have the capacities 2, 3, 1, 2, 3, 1, so a search for 3 lists 1002 and 1005. All
    // are occupied, which shows that a capacity search does not leave out occupied rooms.
    seed(hotel(6, "occupied"));
    start();
    click("nav-2");
    typeInto("room-search", "3");
    key(Qt::Key_Return);
    EXPECT_TRUE(home->availableRoomsMode());
    EXPECT_EQ(textOf("overview-title"), "غرف بسعة 3 أشخاص في جميع الطوابق");
    const QStringList cards =
        namesUnder(view->contentItem(), "available-room-").filter(QRegularExpression("^available-room-\\d+$"));
    EXPECT_EQ(cards, (QStringList{"available-room-1002", "available-room-1005"}));
    click("show-floors");
    EXPECT_FALSE(home->availableRoomsMode());
    EXPECT_NE(find("floor-1"), nullptr);
}

}  // namespace
}  // namespace rivanta::test
