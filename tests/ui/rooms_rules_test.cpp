// The rooms page's rules without a window: widths, searches, visibility, menu placement, the
// models' row changes and the sub-view transitions.

#include "store/hotel_data.h"
#include "store/room_form.h"
#include "store/store_fixture.h"
#include "ui/shared/delete_menu.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/confirm_service.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/toast_service.h"
#include "ui/pages/rooms/rooms_page.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTextLayout>

#include <limits>

namespace rivanta::test {
namespace {

// The column count changes just above 680 and just above 1180, while the floor tiles change
// exactly at 650, so 649.9 still gives 2 and must not be rounded up.
TEST(RoomsRules, WidthThresholds)
{
    const struct {
        qreal width;
        int columns;
    } columns[] = {{320, 1}, {680, 1}, {681, 2}, {1180, 2}, {1181, 3}, {2560, 3}};
    for (const auto &c : columns)
        EXPECT_EQ(roomColumns(c.width), c.columns) << c.width;
    EXPECT_EQ(floorTilesPerLine(649), 2);
    EXPECT_EQ(floorTilesPerLine(649.9), 2);
    EXPECT_EQ(floorTilesPerLine(650), 4);
}

// The expected accents are the size of the remainder by 5: 7 gives 2, and -7 leaves -2 and so also
// 2. The smallest 64-bit id has no positive counterpart, so the sign has to be dealt with after
// the remainder; -3 becomes 3.
TEST(RoomsRules, FloorAccentIsNeverNegative)
{
    const struct {
        std::int64_t id;
        int accent;
    } cases[] = {{0, 0}, {7, 2}, {-7, 2}, {-5, 0}, {std::numeric_limits<std::int64_t>::min(), 3},
                 {std::numeric_limits<std::int64_t>::max(), 2}, {1700000000000003, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(floorAccent(c.id), c.accent) << c.id;
}

// Opening a room's dialog and saving it untouched must not change the price, so the text has to
// parse back to the same number.
TEST(RoomsRules, PriceFieldReadsBackToTheStoredPrice)
{
    // A whole number stored as a double shows without a decimal part, and 0.1 + 0.2 needs all 17
    // digits to read back as the same double. A price stored as text is shown as it is, and null
    // gives an empty field.
    const struct {
        Json price;
        const char *text;
    } cases[] = {{1234567, "1234567"},       {Json(1234567.0), "1234567"}, {85000.5, "85000.5"},
                 {Json(0.1 + 0.2), "0.30000000000000004"}, {"85,000", "85,000"}, {Json(), ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price.dump());
        const QString text = priceFieldText(c.price);
        EXPECT_EQ(text, QString(c.text));
        // The stored text and the null are checked as shown text alone, because there is no number
        // to compare them with.
        if (c.price.is_number()) {
            EXPECT_EQ(parseRoomPrice(text).get<double>(), c.price.get<double>());
        }
    }
}

TEST(RoomsRules, VisibilityFollowsFloorFocusAndFilter)
{
    // Room 11 is on floor 1, occupied, with capacity 3. The cases below vary the floor, the
    // focused id and the filter around it.
    const Record room(roomJson(11, "101", 1, 60000, "occupied", "علي", 3));
    // The floor must match, a focused id hides other rooms even under a filter they pass, and the
    // filter must match too. A capacity filter with no number or with a leading zero matches
    // nothing, and neither does an unknown filter.
    const struct {
        std::int64_t floor;
        std::optional<std::int64_t> focused;
        const char *filter;
        bool visible;
    } cases[] = {
        {1, {}, "all", true},          {2, {}, "all", false},          {1, 11, "all", true},
        {1, 12, "all", false},         {1, {}, "occupied", true},      {1, {}, "available", false},
        {1, {}, "maintenance", false}, {1, {}, "capacity:3", true},    {1, {}, "capacity:2", false},
        {1, {}, "capacity:", false},   {1, {}, "capacity:03", false},  {1, 11, "occupied", true},
        {1, 12, "occupied", false},    {1, {}, "something", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roomVisible(room, c.floor, c.focused, c.filter), c.visible)
            << c.floor << " " << c.focused.value_or(-1) << " " << c.filter;
}

TEST(RoomsRules, RoomSearchOrder)
{
    // Wraps plain JSON in records, the form findRoom() takes. The list is passed by value so that
    // its elements can be moved out.
    auto rooms = [](std::vector<Json> list) {
        RecordList out;
        for (Json &room : list)
            out.push_back(makeRecord(std::move(room)));
        return out;
    };
    // The text "2" could mean several things here: it is the number of room 2, part of the number
    // "12", and the capacity of rooms 3 and 4. The two lists below take these meanings away one at
    // a time.
    const RecordList hotel = rooms({roomJson(1, "12", 1, 60000, "occupied", "  Sara Ahmed ", 3),
                                    roomJson(2, "2", 1, 60000, "available", "", 4),
                                    roomJson(3, "301", 3, 60000, "available", "", 2),
                                    roomJson(4, "A7", 2, 60000, "available", "", 2)});
    // No room is numbered 2 any more, but room 301 still has capacity 2, so "2" now means the
    // capacity.
    const RecordList noRoomTwo = rooms({roomJson(1, "12", 1, 60000, "available", "", 3),
                                        roomJson(3, "301", 3, 60000, "available", "", 2)});
    // Neither a number nor a capacity equals 2 here, so "2" falls back to room 12, whose number
    // contains it.
    const RecordList noCapacityTwo = rooms({roomJson(1, "12", 1, 60000, "available", "", 3)});
    const struct {
        // A reference, so the three lists above have to outlive the table.
        const RecordList &rooms;
        const char *text;
        RoomSearch::Kind kind;
        // The zeros let a case leave out what its kind does not use.
        std::int64_t roomId = 0, capacity = 0;
    } cases[] = {
        {hotel, "2", RoomSearch::Room, 2},              // a number beats a capacity
        {noRoomTwo, " 2 ", RoomSearch::Capacity, 0, 2}, // then the capacity
        {noRoomTwo, "٢", RoomSearch::Capacity, 0, 2},   // typed on an Arabic keyboard
        {noCapacityTwo, "2", RoomSearch::Room, 1},      // then a partial number
        {hotel, "0", RoomSearch::Room, 3},              // 0 never selects by capacity: "301" contains it
        {noCapacityTwo, "0", RoomSearch::NotFound},
        {hotel, "SARA AHMED", RoomSearch::Room, 1},     // guest, trimmed, any letter case
        {hotel, "ahm", RoomSearch::Room, 1},
        {hotel, "a7", RoomSearch::Room, 4},
        {hotel, "   ", RoomSearch::Empty},
        {hotel, "xyz", RoomSearch::NotFound},
        {noRoomTwo, "-2", RoomSearch::NotFound},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const RoomSearch found = findRoom(c.rooms, c.text);
        EXPECT_EQ(found.kind, c.kind);
        // The room is dereferenced just for this kind of result; a capacity or a failed search is
        // checked by its own fields.
        if (c.kind == RoomSearch::Room) {
            EXPECT_EQ((*found.room)["id"], c.roomId);
        }
        if (c.kind == RoomSearch::Capacity) {
            EXPECT_EQ(found.capacity, c.capacity);
        }
    }
}

TEST(RoomsRules, DeleteMenuStaysInsideTheWindow)
{
    const QSizeF window(1000, 700);
    // The corners fit a panel 142 wide and 64 high: a press at 500 gives 500 - 71 = 429, the right
    // limit is 1000 - 12 - 142 = 846, and the bottom limit is 700 - 12 - 64 = 624. The top limit
    // is the inset plus 8, so 24 gives 32. In the tiny window at the end the left limit of 12 wins
    // as well.
    const struct {
        QPointF press;
        qreal topInset;
        QPointF corner;
    } cases[] = {
        {{500, 300}, 0, {429, 300}},   // centred on the press
        {{995, 300}, 0, {846, 300}},   // right edge: 12 from the window's edge
        {{5, 300}, 0, {12, 300}},      // left edge
        {{500, 2}, 24, {429, 32}},     // under the top inset
        {{500, 690}, 0, {429, 624}},   // bottom
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.press.x());
        EXPECT_EQ(DeleteMenuState::placement(c.press, window, c.topInset), c.corner);
    }
    // Too short for both limits: the top one wins.
    EXPECT_EQ(DeleteMenuState::placement({50, 10}, {100, 60}, 20), QPointF(12, 28));
}

// The page's objects over a real store, without a window.
// The chips of the floor opened replace the last floor's; the chips both have keep their rows
// (their items, and the focus one of them holds), in any change of the list.
TEST(RoomsRules, FilterChipsKeepTheChipsThatStay)
{
    // The accent comes from the position, so a chip that moves to another row gets new data even
    // though it is the same chip. The suffix changes the labels and leaves the values, by which
    // chips are recognised, alone.
    const auto chips = [](const QStringList &values, const QString &suffix = {}) {
        QVariantList out;
        for (int i = 0; i < values.size(); ++i)
            out.append(QVariantMap{{"value", values[i]}, {"label", values[i] + suffix}, {"accent", i % 5}});
        return out;
    };
    // These four come first in every list that is not empty; the capacities after them are what
    // differs from floor to floor.
    const QStringList fixed{"all", "available", "occupied", "maintenance"};
    const struct {
        const char *name;
        QStringList before, after;
        QString suffix;  // a new label for every chip
    } cases[] = {
        {"first chips", {}, fixed + QStringList{"capacity:2"}, {}},
        {"the same chips", fixed + QStringList{"capacity:2", "capacity:3"}, fixed + QStringList{"capacity:2", "capacity:3"}, {}},
        {"new labels", fixed + QStringList{"capacity:2"}, fixed + QStringList{"capacity:2"}, "!"},
        {"a capacity more", fixed + QStringList{"capacity:2"}, fixed + QStringList{"capacity:1", "capacity:2", "capacity:4"}, {}},
        {"a capacity fewer", fixed + QStringList{"capacity:2", "capacity:3", "capacity:4"}, fixed + QStringList{"capacity:2", "capacity:4"}, {}},
        {"capacities replaced", fixed + QStringList{"capacity:1"}, fixed + QStringList{"capacity:3", "capacity:5"}, {}},
        {"another order", fixed + QStringList{"capacity:3", "capacity:2"}, fixed + QStringList{"capacity:2", "capacity:3"}, {}},
        {"none left", fixed, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FilterChipsModel model;
        // The first list is shown before the tester and the spy are attached, so they watch the
        // second change alone.
        model.show(chips(c.before));
        // Listens to the model's signals and ends the run if, for example, the announced row
        // changes do not agree with the row count.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // Persistent indexes follow their rows through inserts, removals and moves, and become
        // invalid when the row goes. They stand in for the view's items, which live and die with
        // the rows.
        QList<QPersistentModelIndex> held;
        for (int i = 0; i < model.rowCount(); ++i)
            held.append(QPersistentModelIndex(model.index(i)));
        model.show(chips(c.after, c.suffix));

        const QVariantList expected = chips(c.after, c.suffix);
        ASSERT_EQ(model.rowCount(), expected.size());
        for (int i = 0; i < model.rowCount(); ++i) {
            const QVariantMap chip = expected[i].toMap();
            // The roles after Qt::UserRole are value, label and accent, in that order.
            EXPECT_EQ(model.data(model.index(i), Qt::UserRole + 1), chip["value"]) << i;
            EXPECT_EQ(model.data(model.index(i), Qt::UserRole + 2), chip["label"]) << i;
            EXPECT_EQ(model.data(model.index(i), Qt::UserRole + 3), chip["accent"]) << i;
        }
        // When the chips both lists have keep their order (always, for the page's chips), each
        // keeps its row; a chip gone loses its own.
        QStringList kept = c.before, keptAfter = c.after;
        // These two lines reduce both lists to the chips they share. If the results are equal, no
        // shared chip has passed another, and each one must have kept its row.
        kept.removeIf([&](const QString &v) { return !c.after.contains(v); });
        keptAfter.removeIf([&](const QString &v) { return !c.before.contains(v); });
        for (int i = 0; i < held.size(); ++i) {
            if (!c.after.contains(c.before[i])) {
                // The index must die with its chip; if it stayed valid, the row would have been
                // reused for a different chip.
                EXPECT_FALSE(held[i].isValid()) << c.before[i].toStdString();
            } else if (kept == keptAfter) {
                // In "another order" capacity 2 and 3 swap places, so the reduced lists differ and
                // this check is skipped. The data checks above still apply to that case.
                EXPECT_EQ(held[i].data(Qt::UserRole + 1), c.before[i]);
            }
        }
        // A reset would make the view build all chips again and lose the focus, even if the final
        // data were right.
        EXPECT_EQ(resets.size(), 0);
    }
}

// Builds the page with its services over a real store and calls its methods directly. Members
// refer to those declared before them, and C++ destroys them in reverse order, so the page goes
// first and the toast service last.
class RoomsPageFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        // Floor 1 has one room in each status, with the capacities 2, 3 and 2. Floor 2 has its own
        // name and a single free room for 4. Many expected counts below come from this data.
        openAndLoad(hotelText(Json::array({floorJson(1, 1), floorJson(2, 2, "الجناح")}),
                              Json::array({roomJson(101, "101", 1, 60000, "available", "", 2),
                                           roomJson(102, "102", 1, 60000, "occupied", "Sara", 3),
                                           roomJson(103, "103", 1, 60000, "maintenance", "", 2),
                                           roomJson(201, "201", 2, 60000, "available", "", 4)}),
                              Json::array()));
        // The order follows the references: the confirmation needs the toast, the menu needs the
        // confirmation, and the page needs the store and all the others except the confirmation.
        toast = std::make_unique<ToastService>();
        confirm = std::make_unique<ConfirmService>(*toast);
        home = std::make_unique<HotelHomeState>(*store, *toast);
        form = std::make_unique<FormDialogState>(*toast);
        menu = std::make_unique<DeleteMenuState>(*confirm);
        page = std::make_unique<RoomsPage>(*store, *home, *toast, *form, *menu);
        // Page 2 is the rooms page, so the tests begin on its floors list.
        home->navigate(2);
    }

    // The tests look a room up again for each operation, so they pass on the record that the store
    // holds at that moment. An unknown id gives null.
    RecordPtr storedRoom(std::int64_t id) const
    {
        for (const RecordPtr &room : store->rooms())
            if ((*room)["id"] == id)
                return room;
        return nullptr;
    }

    // Reads the rows through the model, in order, so it shows what a view would list and not what
    // the store contains.
    QStringList shownIds(RecordRowsModel &model) const
    {
        QStringList ids;
        for (int i = 0; i < model.count(); ++i)
            ids << model.value(i, "roomId").toString();
        return ids;
    }

    std::unique_ptr<ToastService> toast;
    std::unique_ptr<ConfirmService> confirm;
    std::unique_ptr<HotelHomeState> home;
    std::unique_ptr<FormDialogState> form;
    std::unique_ptr<DeleteMenuState> menu;
    std::unique_ptr<RoomsPage> page;
};

TEST_F(RoomsPageFixture, RowsFollowTheStoreWithoutAReset)
{
    page->openFloor("1");
    // The same model object serves the whole test, through store changes and filters alike, so the
    // spies attached to it see everything.
    RoomRowsModel &rooms = *page->floorRooms();
    ASSERT_EQ(shownIds(rooms), (QStringList{"101", "102", "103"}));
    QSignalSpy resets(&rooms, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rooms, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rooms, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&rooms, &QAbstractItemModel::dataChanged);

    ASSERT_TRUE(waitFor(store->changeStatus(storedRoom(103), "available")));
    EXPECT_EQ(changed.size(), 1);
    // The first argument of dataChanged is the top left index; row 2 is room 103, the one edited.
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(rooms.value(2, "statusLabel"), "متاحة");

    // The null record asks for a new room instead of an edit. It goes to floor 1, so it appears
    // after the three existing rows, at row 3.
    ASSERT_TRUE(waitFor(store->saveRoom(nullptr, "104", 1, Json(70000), 1)));
    ASSERT_EQ(inserted.size(), 1);
    // The arguments of rowsInserted and rowsRemoved are parent, first and last, so index 1 is the
    // first row affected.
    EXPECT_EQ(inserted[0][1].toInt(), 3);

    ASSERT_TRUE(waitFor(store->deleteRoom(storedRoom(102))));
    ASSERT_EQ(removed.size(), 1);
    // Room 102 was the second of the floor's rows, so row 1 goes and the others stay.
    EXPECT_EQ(removed[0][1].toInt(), 1);

    // Room 103 was made available above, and the only occupied room has been deleted, so this
    // filter removes nothing.
    page->chooseFilter("available");  // 101, 103 and the new room stay; nothing is rebuilt
    EXPECT_EQ(rooms.count(), 3);
    page->chooseFilter("capacity:2");
    EXPECT_EQ(shownIds(rooms).mid(0, 2), (QStringList{"101", "103"}));
    // Counted over all the steps above. A reset at any of them would have cost the view its cards,
    // scroll position and open lists.
    EXPECT_EQ(resets.size(), 0);

    // A change that touches nothing shown leaves the rows alone.
    changed.clear();
    // The spy is emptied first because it still holds the earlier signals. Room 201 is on floor 2
    // while floor 1 is open, so the rows shown have nothing to update.
    ASSERT_TRUE(waitFor(store->changeStatus(storedRoom(201), "maintenance")));
    EXPECT_EQ(changed.size(), 0);
}

// Room numbers as a floor card lists them, each isolated.
QString numbers(const QStringList &list)
{
    // U+2068 and U+2069 open and close a Unicode isolate, which makes the bidirectional algorithm
    // place a number as one unit, whatever letters stand beside it.
    QStringList isolated;
    for (const QString &number : list)
        isolated << QChar(0x2068) + number + QChar(0x2069);
    return isolated.join(QStringLiteral(" ، "));
}

// Whether `shown`, laid out right to left, has the numbers in `stored` order from right to left.
bool readsInOrder(const QString &shown, const QStringList &stored)
{
    // Lays the text out without a widget and measures where the characters really land, since the
    // order in the string says nothing about the order on screen.
    QTextLayout layout(shown);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // Starts at the largest value so that the first number passes wherever it stands.
    qreal previous = std::numeric_limits<qreal>::max();
    for (const QString &number : stored) {
        // Takes the first place where the number occurs, so use numbers that are not part of an
        // earlier one in the list.
        const int at = int(shown.indexOf(number));
        const qreal x = line.cursorToX(at + 1);  // inside the number, where no run boundary blurs it
        // Each number must start further left than the one before it; an equal position also
        // counts as wrong.
        if (!(x < previous))
            return false;
        previous = x;
    }
    return true;
}

TEST(RoomsRules, AFloorCardListsItsRoomsInStoredOrderFromRightToLeft)
{
    // Mixes plain digits with a Latin and an Arabic letter, because a list of digits alone would
    // not show the reordering.
    const QStringList stored{"101", "102", "A12", "110", "ج5"};
    // After a Latin letter, digits count as left-to-right text, so "A12" and "110" join into one
    // run that is laid out from left to right. This check proves that the measurement notices the
    // problem which the isolates in the next one prevent.
    EXPECT_FALSE(readsInOrder(stored.join(QStringLiteral(" ، ")), stored));  // "110" would come before "A12"
    EXPECT_TRUE(readsInOrder(numbers(stored), stored));
}

TEST_F(RoomsPageFixture, FloorRowsCountRoomsByStatus)
{
    FloorRowsModel &floors = *page->floors();
    ASSERT_EQ(floors.count(), 2);
    // One line per role, with the values of both floors. The three status counts add up to
    // roomCount: 1 + 1 + 1 = 3 on the first floor and 1 + 0 + 0 = 1 on the second.
    const struct {
        const char *role;
        QVariant first, second;
    } cases[] = {{"name", "الطابق 1", "الجناح"},
                 {"roomCount", 3, 1},
                 {"available", 1, 1},
                 {"occupied", 1, 0},
                 {"maintenance", 1, 0},
                 {"numbers", numbers({"101", "102", "103"}), numbers({"201"})},
                 {"floorId", "1", "2"}};
    for (const auto &c : cases) {
        EXPECT_EQ(floors.value(0, c.role), c.first) << c.role;
        EXPECT_EQ(floors.value(1, c.role), c.second) << c.role;
    }
    QSignalSpy changed(&floors, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(waitFor(store->changeStatus(storedRoom(201), "maintenance")));
    // One signal for one row: the first floor's card must not be refreshed for a change in another
    // floor's room.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
}

TEST_F(RoomsPageFixture, OddStoredValuesShowAsText)
{
    // Writes the values straight into the record, past the checks of the room dialog, as data
    // stored in an unexpected form would have them.
    storedRoom(101)->edit([](Json &r) {
        r["status"] = "cleaning";
        r["capacity"] = "two";
        r["price"] = Json::array({1, 2});
        r["number"] = 101;
    });
    ASSERT_TRUE(waitFor(store->save()));
    page->openFloor("1");
    RoomRowsModel &rooms = *page->floorRooms();
    EXPECT_EQ(rooms.value(0, "number"), "101");
    EXPECT_EQ(rooms.value(0, "status"), "cleaning");
    EXPECT_EQ(rooms.value(0, "statusLabel"), "cleaning");
    // With a status it does not know, the row shows the raw text as the label and says so through
    // this flag.
    EXPECT_EQ(rooms.value(0, "statusKnown"), false);
    // The unit is added even to a capacity that is not a number, and a price that is neither
    // number nor text appears as its JSON.
    EXPECT_EQ(rooms.value(0, "capacity"), "two أشخاص");
    EXPECT_EQ(rooms.value(0, "price"), "[1,2]");
}

TEST_F(RoomsPageFixture, ChipsAndOverviewTexts)
{
    page->openFloor("1");
    QStringList values;
    for (const QVariant &chip : page->chips())
        values << chip.toMap().value("value").toString();
    // Four fixed chips, then one for each capacity found on the floor in rising order. Rooms 101
    // and 103 both sleep 2 and share a chip, and capacity 4 is missing because it is on the other
    // floor.
    EXPECT_EQ(values, (QStringList{"all", "available", "occupied", "maintenance", "capacity:2", "capacity:3"}));
    EXPECT_EQ(page->floorTitle(), "غرف الطابق 1");

    // The arguments are the floor, the focused room, the filter, the overview switch and the
    // capacity. Without a capacity the overview lists the available rooms, here 101 and 201.
    home->showRooms({}, {}, "all", true, {});
    EXPECT_EQ(page->view(), "overview");
    EXPECT_EQ(page->overviewTitle(), "الغرف المتاحة في جميع الطوابق");
    EXPECT_EQ(page->overviewSubtitle(), "2 غرفة متاحة حالياً");
    // With a capacity the title and count change their meaning, from rooms that are free to rooms
    // that match; room 201 is the one for 4.
    home->showRooms({}, {}, "all", true, qint64(4));
    EXPECT_EQ(page->overviewTitle(), "غرف بسعة 4 أشخاص في جميع الطوابق");
    EXPECT_EQ(page->overviewSubtitle(), "1 غرفة مطابقة في جميع الطوابق");
    // Nobody has a room for 9, so the list is empty and the page has to explain why.
    home->showRooms({}, {}, "all", true, qint64(9));
    EXPECT_EQ(page->overviewEmptyText(), "لا توجد غرف بهذه السعة");
    EXPECT_EQ(page->overview()->count(), 0);

    // Only the view on screen follows the store, so a store change refreshes one list; the
    // hidden ones keep their rows for when they show again.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // The overview is on screen at this point, so the floors list and the floor's rooms are the
    // hidden models.
    for (QAbstractItemModel *hidden : std::initializer_list<QAbstractItemModel *>{page->floors(), page->floorRooms()}) {
        // QSignalSpy is a QObject and cannot be copied or moved, so the vector holds pointers to
        // them.
        spies.push_back(std::make_unique<QSignalSpy>(hidden, &QAbstractItemModel::dataChanged));
        spies.push_back(std::make_unique<QSignalSpy>(hidden, &QAbstractItemModel::rowsInserted));
        spies.push_back(std::make_unique<QSignalSpy>(hidden, &QAbstractItemModel::rowsRemoved));
    }
    // Room 101 belongs to both hidden lists: its own row on floor 1 and the counts on that floor's
    // card. If either list still followed the store, it would signal here.
    ASSERT_TRUE(waitFor(store->changeStatus(storedRoom(101), "maintenance")));
    for (const auto &spy : spies)
        EXPECT_EQ(spy->size(), 0);
    EXPECT_EQ(page->floors()->count(), 2);
}

// Every sub-view change of the rooms page, from a scrolled page with a typed search.
TEST_F(RoomsPageFixture, SubViewTransitions)
{
    // The state a case begins in; the loop below sets it up before the event runs.
    enum Start { Floors, FloorView, Overview, OtherPage };
    // The complete state after the event. An empty variant means no floor, room or capacity is
    // selected, and toTop tells whether the scroll went to 0 or stayed at 240.
    struct Expect {
        QVariant floor, focused;
        const char *filter;
        bool overview;
        QVariant capacity;
        bool toTop;
        const char *search;
    };
    // The differences between similar ways back are deliberate rules to keep: the back link leaves
    // filter, scroll and search alone, while the back action resets the filter and scroll, and in
    // a floor also clears the search. A search that finds nothing changes no part of the view, and
    // showing the whole floor drops the focused room but keeps the filter.
    const struct {
        const char *name;
        Start from;
        std::function<void(RoomsPage &, HotelHomeState &)> event;
        Expect expect;
    } cases[] = {
        {"floor card", Floors, [](RoomsPage &p, HotelHomeState &) { p.openFloor("2"); },
         {2, {}, "all", false, {}, true, "10"}},
        {"search finds a room", Floors,
         [](RoomsPage &p, HotelHomeState &h) { h.setRoomSearchText("102"); p.findRoom(); },
         {1, 102, "all", false, {}, true, "102"}},
        {"search finds a capacity", Floors,
         [](RoomsPage &p, HotelHomeState &h) { h.setRoomSearchText("4"); p.findRoom(); },
         {{}, {}, "occupied", true, 4, true, "4"}},
        {"search finds nothing", Floors,
         [](RoomsPage &p, HotelHomeState &h) { h.setRoomSearchText("999"); p.findRoom(); },
         {{}, {}, "occupied", false, {}, false, "999"}},
        {"back link", FloorView, [](RoomsPage &p, HotelHomeState &) { p.backToFloors(); },
         {{}, {}, "maintenance", false, {}, false, "10"}},
        {"back action in a floor", FloorView, [](RoomsPage &, HotelHomeState &h) { h.handleBack(); },
         {{}, {}, "all", false, {}, true, ""}},
        {"chip", FloorView, [](RoomsPage &p, HotelHomeState &) { p.chooseFilter("capacity:2"); },
         {1, {}, "capacity:2", false, {}, false, "10"}},
        {"whole floor", FloorView, [](RoomsPage &p, HotelHomeState &) { p.showWholeFloor(); },
         {1, {}, "maintenance", false, {}, false, "10"}},
        {"show floors", Overview, [](RoomsPage &p, HotelHomeState &) { p.showFloors(); },
         {{}, {}, "all", false, {}, false, "10"}},
        {"back action in the overview", Overview, [](RoomsPage &, HotelHomeState &h) { h.handleBack(); },
         {{}, {}, "all", false, {}, true, "10"}},
        {"rooms entry again in a floor", FloorView, [](RoomsPage &, HotelHomeState &h) { h.navigate(2); },
         {{}, {}, "all", false, {}, true, "10"}},
        {"rooms entry again in the overview", Overview, [](RoomsPage &, HotelHomeState &h) { h.navigate(2); },
         {{}, {}, "all", false, {}, true, "10"}},
        {"rooms entry from another page", OtherPage, [](RoomsPage &, HotelHomeState &h) { h.navigate(2); },
         {{}, {}, "occupied", false, {}, true, "10"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one page, so each begins by putting the state back to the plain floors
        // list with a known filter and search.
        home->navigate(2);
        home->showRooms({}, {}, "occupied", false, {});
        home->setRoomSearchText("10");
        if (c.from == FloorView)
            home->showRooms(qint64(1), qint64(102), "maintenance", false, {});
        if (c.from == Overview)
            home->showRooms({}, {}, "available", true, qint64(2));
        // Leaves the rooms page with a floor still open. Coming back must show the floors list,
        // yet keep the "occupied" filter.
        if (c.from == OtherPage) {
            home->showRooms(qint64(1), qint64(102), "occupied", false, {});
            home->navigate(0);
        }
        // Set last, because the steps above can move the scroll themselves; 240 is then what the
        // event finds.
        home->setPageScroll(240);

        c.event(*page, *home);

        EXPECT_EQ(home->selectedFloorId(), c.expect.floor);
        EXPECT_EQ(home->focusedRoomId(), c.expect.focused);
        EXPECT_EQ(home->roomFilter(), QString(c.expect.filter));
        EXPECT_EQ(home->availableRoomsMode(), c.expect.overview);
        EXPECT_EQ(home->availableCapacity(), c.expect.capacity);
        // A kept scroll is compared with the exact 240 set above, so a partial jump fails too.
        EXPECT_EQ(home->pageScroll(), c.expect.toTop ? 0 : 240);
        EXPECT_EQ(home->roomSearchText(), QString(c.expect.search));
    }
}

TEST_F(RoomsPageFixture, EmptyAndFruitlessSearchesOnlyToast)
{
    // Two spaces count as an empty search and get a hint to type something, while a real text
    // without a match gets a different message.
    const struct {
        const char *text, *toast;
    } cases[] = {{"  ", "اكتب رقم الغرفة أو اسم النزيل أو السعة أولاً"},
                 {"nobody", "لم يتم العثور على غرفة أو نزيل أو سعة مطابقة"}};
    for (const auto &c : cases) {
        home->setRoomSearchText(c.text);
        page->findRoom();
        EXPECT_EQ(toast->message(), QString(c.toast));
        // The view must stay where it was, as there is no room or capacity to show.
        EXPECT_EQ(page->view(), "floors");
    }
}

TEST_F(RoomsPageFixture, DeletingTheFocusedRoomKeepsTheSearchLine)
{
    // The spaces around the number are dropped both for the lookup and in the line shown
    // afterwards.
    home->setRoomSearchText(" 101 ");
    page->findRoom();
    EXPECT_EQ(page->searchLine(), "نتيجة البحث عن: 101");
    page->askDeleteRoom("101", {10, 10});
    ASSERT_TRUE(menu->isOpen());
    // Choosing the menu's entry deletes nothing yet; it opens the confirmation, and accept() then
    // starts the deletion.
    menu->choose();
    ASSERT_TRUE(confirm->isOpen());
    EXPECT_EQ(confirm->title(), "حذف الغرفة 101");
    confirm->accept();
    // The store answers later, and the confirmation stays open until then, so its closing marks
    // the end of the deletion.
    ASSERT_TRUE(waitUntil([&] { return !confirm->isOpen(); }));
    EXPECT_EQ(toast->message(), "تم حذف الغرفة");
    // Rooms 102 and 103 are still on floor 1, but the focus stays on the deleted room, so no row
    // matches and the list does not jump to the whole floor.
    EXPECT_EQ(page->floorRooms()->count(), 0);
    EXPECT_EQ(page->searchLine(), "نتيجة البحث عن: 101");
}

TEST_F(RoomsPageFixture, RoomDialogSendsParsedFieldsToTheStore)
{
    page->openFloor("2");
    // An empty id opens the dialog for a new room; an existing id, as further down, opens it for
    // editing.
    page->openRoomDialog("");
    const QVariantList fields = form->fields();
    ASSERT_EQ(fields.size(), 3);
    // The fields are number, capacity and price, in that order. A new room starts with capacity 1
    // and price 85000.
    EXPECT_EQ(fields[1].toMap()["text"], "1");
    EXPECT_EQ(fields[2].toMap()["text"], "85000");
    // The red line names the field that is wrong; nothing reaches the store.
    const struct {
        // One text per field, in the dialog's order. In the row with "٢" the error names the
        // price, which shows that the Arabic digit was accepted as a capacity. The price 999 is
        // just under the limit of 1,000, and "nan" must not pass as a number.
        QStringList texts;
        const char *error;
    } refused[] = {
        {{"  ", "2", "85000"}, "أدخل رقم الغرفة"},
        {{"205", "abc", "85000"}, "سعة الغرفة غير صحيحة: أدخل عدداً صحيحاً من 1 فأكثر"},
        {{"205", "0", "85000"}, "سعة الغرفة غير صحيحة: أدخل عدداً صحيحاً من 1 فأكثر"},
        {{"205", "٢", "85,5"}, "سعر الليلة غير صحيح: أدخل مبلغاً لا يقل عن 1,000 دينار"},
        {{"205", "2", "999"}, "سعر الليلة غير صحيح: أدخل مبلغاً لا يقل عن 1,000 دينار"},
        {{"205", "2", "nan"}, "سعر الليلة غير صحيح: أدخل مبلغاً لا يقل عن 1,000 دينار"},
    };
    const std::size_t roomsBefore = store->rooms().size();
    for (const auto &c : refused) {
        SCOPED_TRACE(c.texts.join(u'|').toStdString());
        form->submit(c.texts);
        // The wait covers refusals given at once as well as those that come back later, so the
        // error is read when the attempt has ended.
        ASSERT_TRUE(waitUntil([&] { return !form->saving(); }));
        EXPECT_EQ(form->errorText(), c.error);
        EXPECT_TRUE(form->isOpen());
    }
    EXPECT_EQ(store->rooms().size(), roomsBefore);
    // Room 101 is on floor 1 and the dialog was opened on floor 2, so a number must be unique in
    // the whole hotel and not just on its floor. The dialog stays open, so the next submit
    // corrects the same form.
    form->submit({"101", "2", "85000"});
    ASSERT_TRUE(waitUntil([&] { return !form->saving(); }));
    EXPECT_EQ(form->errorText(), "رقم الغرفة موجود");
    form->submit({" 205 ", "3", "90000.5"});
    ASSERT_TRUE(waitUntil([&] { return !form->isOpen(); }));
    // A new room is added at the end of the store's list, so back() is the room just saved. The
    // spaces around "205" are gone and the half in the price is kept.
    const Json added = store->rooms().back()->json();
    EXPECT_EQ(added["number"], "205");
    EXPECT_EQ(added["capacity"], 3);
    EXPECT_EQ(added["price"], 90000.5);
    EXPECT_EQ(added["floorId"], 2);  // the floor being viewed

    // Digits as an Arabic keyboard gives them, and a grouped price, are stored as Western numbers.
    page->openRoomDialog("");
    form->submit({"٢٠٦", "٣", "٨٥٬٠٠٠"});
    ASSERT_TRUE(waitUntil([&] { return !form->isOpen(); }));
    const Json typed = store->rooms().back()->json();
    EXPECT_EQ(typed["number"], "٢٠٦");  // a room number stays text, as typed
    EXPECT_EQ(typed["capacity"], 3);
    // The type matters besides the value: a whole price typed with a thousands separator is stored
    // as an integer and not as 85000.0.
    EXPECT_TRUE(typed["price"].is_number_integer());
    EXPECT_EQ(typed["price"], 85000);

    // Editing keeps the room on its floor whatever floor is open.
    page->openFloor("1");
    // Room 201 is on floor 2 while floor 1 is open. The new room above took its floor from the
    // view, so an edit that did the same would move this room to floor 1.
    page->openRoomDialog("201");
    EXPECT_EQ(form->fields()[0].toMap()["text"], "201");
    form->submit({"201", "4", "60000"});
    ASSERT_TRUE(waitUntil([&] { return !form->isOpen(); }));
    // Looks the room up again after the save, so the check is on what the store holds now.
    EXPECT_EQ((*storedRoom(201))["floorId"], 2);
}

}  // namespace
}  // namespace rivanta::test
