// The calendar: its lines and bars as rules, its model under Qt's model tester, and the page in
// the window offscreen with real clicks and keys.

#include "store/hotel_data.h"
#include "store/memory_preferences.h"
#include "ui/pages/calendar/calendar_page.h"
#include "ui/shared/booking_ahead.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/reservation_dialogs.h"
#include "ui/shell/hotel_app.h"
#include "ui_fixture.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QSignalSpy>

static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace rivanta::test {
namespace {

Json ahead(std::int64_t id, const char *room, const char *arrival, const char *departure, const char *guest,
           const char *status = "reserved")
{
    Json stay = stayJson(id, room, "2025-03-01T10:00:00.000", nullptr, Json::array(), Json::object(), 60000, 1, guest);
    stay["checkin"] = nullptr;
    stay["status"] = status;
    stay["arrival"] = arrival;
    stay["departure"] = departure;
    return stay;
}

// Today is Wednesday 2025-03-05. Floor 1: 101 (علي in since the 3rd, open-ended), 102 (هدى left
// on the 4th; سعاد booked [6, 9)), 103 under maintenance and booked [20, 25) by منى. Floor 2:
// 201 (two old stays over each other, and a cancelled booking). Floor 3 has no rooms.
std::string calendarHotel()
{
    Json old1 = stayJson(30, "201", "2025-03-01T10:00:00.000", "2025-03-07T10:00:00.000");
    Json old2 = stayJson(31, "201", "2025-03-02T10:00:00.000", "2025-03-06T10:00:00.000");
    old2["guest"] = "قديم";
    return hotelText(
        Json::array({floorJson(1, 1), floorJson(2, 2, "الجناح"), floorJson(3, 3)}),
        Json::array({roomJson(1, "101", 1, 60000, "occupied", "علي حسن"), roomJson(2, "102", 1),
                     roomJson(3, "103", 1, 60000, "maintenance"), roomJson(4, "201", 2)}),
        Json::array({stayJson(10, "101", "2025-03-03T10:00:00.000"),
                     stayJson(11, "102", "2025-02-27T10:00:00.000", "2025-03-04T09:00:00.000", Json::array(),
                              Json::object(), 60000, 1, "هدى"),
                     ahead(12, "102", "2025-03-06", "2025-03-09", "سعاد"),
                     ahead(13, "103", "2025-03-20", "2025-03-25", "منى"), old1, old2,
                     ahead(14, "201", "2025-03-10", "2025-03-12", "ملغاة", "cancelled")}));
}

class CalendarRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.set(at("2025-03-05T10:00"));
        prefs = std::make_unique<MemoryPreferences>(std::map<std::string, std::string>{{kDataKey, calendarHotel()}});
        store = std::make_unique<HotelStore>(*prefs, clock);
        store->load();
    }
    ManualClock clock;
    std::unique_ptr<MemoryPreferences> prefs;
    std::unique_ptr<HotelStore> store;
};

TEST_F(CalendarRulesTest, LinesAndBarsOverTheDaysShown)
{
    const QDate first(2025, 3, 3);
    const std::vector<CalendarLine> lines = calendarLines(*store, first, 7);
    std::vector<QString> keys;
    for (const CalendarLine &line : lines)
        keys.push_back(line.key);
    // Floor 3 has no rooms and no line.
    EXPECT_EQ(keys, (std::vector<QString>{"floor:1", "room:1", "room:2", "room:3", "floor:2", "room:4"}));
    EXPECT_EQ(lines[4].title, "الجناح");
    EXPECT_TRUE(lines[3].maintenance);

    const struct {
        std::size_t line;
        std::vector<std::tuple<QString, int, int, bool, bool, StayStatus, bool>> bars;  // guest, first, span, before, after, status, clash
    } cases[] = {
        // In since the 3rd with no departure: up to today, and on past it.
        {1, {{"علي حسن", 0, 3, false, true, StayStatus::CheckedIn, false}}},
        // Left on the 4th, her last night the 3rd (from before the days shown); booked from the
        // 6th to the 9th.
        {2,
         {{"هدى", 0, 1, true, false, StayStatus::CheckedOut, false},
          {"سعاد", 3, 3, false, false, StayStatus::Reserved, false}}},
        // Booked beyond the days shown: nothing here.
        {3, {}},
        // Two old stays over each other, both marked; the cancelled booking holds nothing.
        {5,
         {{"علي حسن", 0, 4, true, false, StayStatus::CheckedOut, true},
          {"قديم", 0, 3, true, false, StayStatus::CheckedOut, true}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(lines[c.line].title.toStdString());
        ASSERT_EQ(lines[c.line].bars.size(), c.bars.size());
        for (std::size_t i = 0; i < c.bars.size(); ++i) {
            const CalendarBar &bar = lines[c.line].bars[i];
            const auto &[guest, firstColumn, span, before, after, status, clash] = c.bars[i];
            EXPECT_EQ(bar.guest, guest);
            EXPECT_EQ(bar.first, firstColumn);
            EXPECT_EQ(bar.span, span);
            EXPECT_EQ(bar.before, before);
            EXPECT_EQ(bar.after, after);
            EXPECT_EQ(bar.status, status);
            EXPECT_EQ(bar.clash, clash);
        }
    }

    // Later days: منى's booking on a room under maintenance is a clash.
    const std::vector<CalendarLine> later = calendarLines(*store, QDate(2025, 3, 17), 14);
    ASSERT_EQ(later[3].bars.size(), 1u);
    EXPECT_EQ(later[3].bars[0].first, 3);
    EXPECT_EQ(later[3].bars[0].span, 5);
    EXPECT_TRUE(later[3].bars[0].clash);
    // علي is still in: his bar reaches today only, so not these days.
    EXPECT_TRUE(later[1].bars.empty());
}

TEST_F(CalendarRulesTest, CellsSayTheRoomTheDayAndTheStay)
{
    CalendarModel model;
    model.show(calendarLines(*store, QDate(2025, 3, 3), 7), QDate(2025, 3, 3), 7);
    EXPECT_EQ(model.cellName(1, 4), "الغرفة 101، الجمعة 07/03/2025، متاحة");
    EXPECT_EQ(model.cellName(1, 0), "الغرفة 101، الإثنين 03/03/2025، علي حسن، داخل الفندق منذ 03/03/2025");
    EXPECT_EQ(model.cellName(2, 3), "الغرفة 102، الخميس 06/03/2025، سعاد، محجوز من 06/03/2025 إلى 09/03/2025");
    EXPECT_EQ(model.cellName(3, 0), "الغرفة 103، الإثنين 03/03/2025، في الصيانة");
    EXPECT_TRUE(model.cellName(5, 0).endsWith("، تعارض مع حجز آخر"));
    EXPECT_EQ(model.data(model.index(2), CalendarModel::CellStaysRole).toStringList(),
              QStringList({"11", "", "", "12", "12", "12", ""}));
}

TEST_F(CalendarRulesTest, TheModelPassesQtsModelTester)
{
    CalendarModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QDate first(2025, 3, 3);
    model.show(calendarLines(*store, first, 14), first, 14);
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(resets.count(), 1);

    // A week on: the same lines, changed in place.
    first = first.addDays(7);
    model.show(calendarLines(*store, first, 14), first, 14);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 6);

    // A booking on one room tells that line only.
    changes.clear();
    ASSERT_TRUE(waitFor(store->bookAhead("منى", "0780", "", "201", QDate(2025, 3, 12), QDate(2025, 3, 14))));
    model.show(calendarLines(*store, first, 14), first, 14);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().first().toModelIndex().row(), 5);

    // A room added is a new set of lines; a wiped hotel none.
    ASSERT_TRUE(waitFor(store->saveRoom(nullptr, "104", 2, 60000, 1)));
    model.show(calendarLines(*store, first, 7), first, 7);
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 7);
    model.show({}, first, 7);
    EXPECT_EQ(model.rowCount(), 0);
}

// The page in the window.
class CalendarPageTest : public UiFixture {
protected:
    void TearDown() override
    {
        view.reset();
        app.reset();
        owned.reset();
    }

    void startApp(int width = 1366, int height = 1000)
    {
        clock.set(at("2025-03-05T10:00"));
        prefs = std::make_unique<MemoryPreferences>(
            std::map<std::string, std::string>{{kDataKey, calendarHotel()}, {kThemeKey, "light"}});
        registerAppResources();
        owned = std::make_unique<HotelStore>(*prefs, clock);
        owned->load();
        store = owned.get();
        app = std::make_unique<HotelApp>(*owned);
        home = app->home();
        toast = app->toast();
        confirm = app->confirm();
        ASSERT_NO_FATAL_FAILURE(showAppFrame(view, width, height));
        home->navigate(pageNumber(Page::Calendar));
        ASSERT_TRUE(waitUntil([&] { return find("calendar-cell-101-0") != nullptr; }, 3000));
        settle(*view);
    }

    QString focusedName() const
    {
        QQuickItem *item = view->activeFocusItem();
        return item ? item->objectName() : QString();
    }

    ManualClock clock;
    std::unique_ptr<MemoryPreferences> prefs;
    std::unique_ptr<HotelStore> owned;
    std::unique_ptr<HotelApp> app;
};

TEST_F(CalendarPageTest, AFreeCellBooksAheadAndABarOpensItsStay)
{
    startApp();
    CalendarPage *calendar = app->calendar();
    EXPECT_EQ(calendar->dayCount(), 14);
    EXPECT_EQ(calendar->todayColumn(), 0);
    // Time runs from the right: a later day lies further left.
    QQuickItem *today = find("calendar-cell-101-0");
    QQuickItem *tomorrow = find("calendar-cell-101-1");
    ASSERT_TRUE(today && tomorrow);
    EXPECT_LT(tomorrow->mapToScene(QPointF()).x(), today->mapToScene(QPointF()).x());

    // A free day of 102, next week.
    click("calendar-cell-102-6");
    ASSERT_TRUE(waitUntil([&] { return app->form()->isOpen(); }, 2000));
    EXPECT_EQ(app->form()->key(), "booking-ahead-dialog");
    EXPECT_EQ(app->bookingAhead()->chosenRoom(), "102");
    EXPECT_EQ(app->bookingAhead()->arrivalText(), "11/03/2025");
    app->form()->close();
    ASSERT_TRUE(waitUntil([&] { return !app->form()->isOpen(); }, 2000));
    settlePopups(*view);

    // سعاد's bar.
    click("calendar-cell-102-2");
    ASSERT_TRUE(waitUntil([&] { return app->reservationDialogs()->detailsOpen(); }, 2000));
    EXPECT_EQ(app->reservationDialogs()->guest(), "سعاد");
    app->reservationDialogs()->closeDetails();
    settlePopups(*view);

    // The week buttons.
    click("calendar-next");
    EXPECT_EQ(calendar->first(), QDate(2025, 3, 12));
    EXPECT_EQ(calendar->todayColumn(), -1);
    click("calendar-previous");
    click("calendar-previous");
    EXPECT_EQ(calendar->first(), QDate(2025, 2, 26));
    // A free day gone by cannot be booked.
    settle(*view);
    click("calendar-cell-201-0");
    EXPECT_EQ(toast->message(), "لا يمكن الحجز في تاريخ مضى");
    EXPECT_FALSE(app->form()->isOpen());
    click("calendar-today");
    EXPECT_EQ(calendar->first(), QDate(2025, 3, 5));
    EXPECT_TRUE(calendar->jumpTo("٢٠/٠٣/٢٠٢٥"));
    EXPECT_EQ(calendar->first(), QDate(2025, 3, 20));
    EXPECT_FALSE(calendar->jumpTo("20/13/2025"));
}

TEST_F(CalendarPageTest, TheKeyboardMovesByDayAndRoomAndEnterActs)
{
    startApp();
    QQuickItem *start = find("calendar-cell-101-0");
    ASSERT_NE(start, nullptr);
    start->forceActiveFocus(Qt::TabFocusReason);
    settle(*view);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view->activeFocusItem())->text(QAccessible::Name),
              "الغرفة 101، الأربعاء 05/03/2025، علي حسن، داخل الفندق منذ 03/03/2025");
    key(Qt::Key_Left);  // the next day, to the left
    EXPECT_EQ(focusedName(), "calendar-cell-101-1");
    key(Qt::Key_Down);
    EXPECT_EQ(focusedName(), "calendar-cell-102-1");
    key(Qt::Key_Down);
    key(Qt::Key_Down);  // over the second floor's heading
    EXPECT_EQ(focusedName(), "calendar-cell-201-1");
    key(Qt::Key_Up);
    EXPECT_EQ(focusedName(), "calendar-cell-103-1");
    key(Qt::Key_Right);
    key(Qt::Key_Right);  // before the first day: the days move back under the cursor
    EXPECT_EQ(focusedName(), "calendar-cell-103-0");
    EXPECT_EQ(app->calendar()->first(), QDate(2025, 3, 4));
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(focusedName(), "calendar-cell-102-3");
    key(Qt::Key_Return);  // سعاد's booking from the 6th
    ASSERT_TRUE(waitUntil([&] { return app->reservationDialogs()->detailsOpen(); }, 2000));
    EXPECT_EQ(app->reservationDialogs()->guest(), "سعاد");
}

TEST_F(CalendarPageTest, ANarrowWindowShowsAWeek)
{
    startApp(420, 900);
    EXPECT_EQ(app->calendar()->dayCount(), 7);
    EXPECT_EQ(app->calendar()->days().size(), 7);
    EXPECT_NE(find("calendar-cell-101-6"), nullptr);
    EXPECT_EQ(find("calendar-cell-101-7"), nullptr);
    resize(1366, 900);
    EXPECT_EQ(app->calendar()->dayCount(), 14);
    settle(*view);
    QQuickItem *book = find("calendar-book-ahead");
    QQuickItem *next = find("calendar-next");
    ASSERT_TRUE(book && next);
    // Back on one line: "حجز مسبق" at the end (left), as wide as its label, beside the week's buttons.
    EXPECT_EQ(book->width(), book->implicitWidth());
    EXPECT_LT(book->mapToScene(QPointF()).x(), 100);
    EXPECT_NEAR(book->mapToScene(QPointF()).y(), next->mapToScene(QPointF()).y(), 40);
}

}  // namespace
}  // namespace rivanta::test
