// The dashboard's figures and chart without a window, on a fixed clock.

#include "store/hotel_data.h"
#include "store/store_fixture.h"
#include "ui/pages/dashboard/dashboard_page.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/toast_service.h"
#include "ui/pages/settings/settings_page.h"

namespace rivanta::test {
namespace {

// Checks the dashboard's arithmetic first through plain functions (percentages, layout widths,
// weekday numbers, bar heights and labels) and then through a DashboardPage built on a loaded
// store. The fixture loads rooms and stays chosen so that each figure can be worked out by hand,
// then creates the home state and the page on top of that store. Its tests change the store or
// call a shortcut and read the page or home straight after, so figures, rows and filters must
// follow without a separate refresh.
TEST(DashboardRules, OccupancyRoundsHalvesUpAndIsZeroWithoutRooms)
{
    // 3 of 8 is 37.5 and gives 38, 1 of 8 is 12.5 and gives 13. A total of 0 must give 0 instead
    // of dividing by it.
    const struct {
        int occupied, total, percent;
    } cases[] = {{0, 0, 0}, {3, 8, 38}, {1, 8, 13}, {1, 3, 33}, {2, 3, 67}, {8, 8, 100}, {0, 5, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(occupancyPercent(c.occupied, c.total), c.percent) << c.occupied << "/" << c.total;
}

TEST(DashboardRules, LayoutTurnsAtItsWidths)
{
    // The widths come in pairs on both sides of a turning point: 1100/1101 for the cards, 800/801
    // for the chart, 620/621 for shared lines, 520/521 for compact and 419/420 for the tiles. The
    // lower width of a pair already has the narrower layout, except that 420 still fits four
    // tiles.
    const struct {
        qreal width;
        int cards;
        bool chartBeside;
        int tiles;
        bool shares;
        // Lets the wide rows of the table leave this out.
        bool compact = false;
    } cases[] = {
        {1101, 4, true, 4, true}, {1100, 2, true, 4, true}, {801, 2, true, 4, true}, {800, 2, false, 4, true},
        {621, 2, false, 4, true}, {620, 2, false, 4, false}, {521, 2, false, 4, false, false},
        {520, 2, false, 4, false, true}, {420, 2, false, 4, false, true}, {419, 2, false, 2, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(statCardColumns(c.width), c.cards);
        EXPECT_EQ(chartBesideStatus(c.width), c.chartBeside);
        EXPECT_EQ(statusTilesPerLine(c.width), c.tiles);
        EXPECT_EQ(sharesLine(c.width), c.shares);  // settings form, reset block, contact buttons
        EXPECT_EQ(compactWidth(c.width), c.compact);
    }
}

TEST(DashboardRules, WeekdayIndexCountsFromSunday)
{
    // Qt numbers weekdays from Monday 1 to Sunday 7, so Sunday's 7 has to become 0 while the other
    // days keep their number.
    EXPECT_EQ(weekdayIndex(QDate(2025, 3, 2)), 0);  // Sunday
    EXPECT_EQ(weekdayIndex(QDate(2025, 3, 3)), 1);
    EXPECT_EQ(weekdayIndex(QDate(2025, 3, 5)), 3);  // Wednesday
    EXPECT_EQ(weekdayIndex(QDate(2025, 3, 8)), 6);  // Saturday
}

// Builds consecutive days from Sunday 2 March 2025. A bookings list shorter than the amounts is
// allowed; the days past its end get 0.
std::vector<RevenueDay> week(std::vector<Json> amounts, std::vector<int> bookings = {})
{
    std::vector<RevenueDay> days;
    for (size_t i = 0; i < amounts.size(); ++i)
        days.push_back({QDate(2025, 3, 2).addDays(qint64(i)), amounts[i], i < bookings.size() ? bookings[i] : 0});
    return days;
}

TEST(DashboardRules, BarHeightsStayBetween25And200AgainstTheBestDay)
{
    // The expected heights are whole percents of the best day, doubled, and at least 25. So 12,500
    // of 100,000 is 12.5, rounds to 13 and gives 26, not 25; 99,500 rounds to 100 and gives 200; a
    // tenth would give 20 and is raised to 25. The best day counts as at least 1, so 0.5 alone
    // gives 50 percent and 100, and no revenue does not divide by 0. A negative day gets the
    // minimum.
    const struct {
        const char *name;
        std::vector<Json> amounts;
        std::vector<int> heights;
    } cases[] = {
        {"no revenue", {0, 0, 0, 0, 0, 0, 0}, {25, 25, 25, 25, 25, 25, 25}},
        {"best and a tenth", {100000, 10000, 0, 0, 0, 0, 0}, {200, 25, 25, 25, 25, 25, 25}},
        {"shares", {100000, 50000, 20000, 12500, 99500, 0, 3}, {200, 100, 40, 26, 200, 25, 25}},
        {"real amounts", {Json(1500.5), Json(750.25), 0, 0, 0, 0, 0}, {200, 100, 25, 25, 25, 25, 25}},
        {"below the scale of one", {Json(0.5), 0, 0, 0, 0, 0, 0}, {100, 25, 25, 25, 25, 25, 25}},
        {"a refund", {-60000, 60000, 0, 0, 0, 0, 0}, {25, 200, 25, 25, 25, 25, 25}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto bars = chartBars(week(c.amounts), 3);
        // Stops the case here if a bar is absent, as the loop reads seven by index.
        ASSERT_EQ(bars.size(), 7u);
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(bars[i].height, c.heights[i]) << "day " << i;
    }
}

TEST(DashboardRules, BarLabelsAndTodaysBar)
{
    // Amounts are shown in rounded thousands: 1,234,567 becomes 1,235 and 499 becomes 0. The 3
    // after the lists is today's index, Wednesday.
    const auto bars = chartBars(week({100000, 10000, 0, 1234567, 0, 0, 499}, {3, 0, 0, 1, 0, 0, 0}), 3);
    EXPECT_EQ(bars[0].day, "أحد");
    EXPECT_EQ(bars[3].day, "أربعاء");
    EXPECT_EQ(bars[6].day, "سبت");
    EXPECT_EQ(bars[0].value, "100 ألف");
    EXPECT_EQ(bars[1].value, "10 ألف");
    EXPECT_EQ(bars[2].value, "0 ألف");
    EXPECT_EQ(bars[3].value, "1,235 ألف");
    EXPECT_EQ(bars[6].value, "0 ألف");
    // The count of new stays comes before the amount. No day name is in this text; the tool tip in
    // the window starts with it.
    EXPECT_EQ(bars[0].tooltip, "3 تسجيل جديد · 100 ألف دينار عراقي");
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(bars[i].today, i == 3) << i;
}

class DashboardFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        // Wednesday 2025-03-05 15:07; the week runs from Sunday the 2nd.
        Json rooms = Json::array();
        // Three occupied, four available and one in maintenance, for rooms 101 to 108 in order.
        // Tests that book must avoid 107, the one in maintenance.
        const char *statuses[] = {"occupied", "occupied", "occupied", "available", "available",
                                  "available", "maintenance", "available"};
        for (int i = 0; i < 8; ++i) {
            const std::string number = std::to_string(101 + i);
            rooms.push_back(roomJson(101 + i, number.c_str(), 1, i == 1 ? 45000 : 60000, statuses[i]));
        }
        // Paid on Sunday and today; a day paid last week; a day paid before payment times were
        // kept, counted on the day of the stay it pays (Monday); a checked-in stay whose room is
        // shown available.
        Json stays = Json::array(
            {stayJson(1, "101", "2025-03-01T12:00:00.000", nullptr, Json::array({1, 2, 5}),
                      Json{{"1", "2025-02-27T09:00:00.000"}, {"2", "2025-03-02T09:00:00.000"},
                           {"5", "2025-03-05T10:00:00.000"}}),
             stayJson(2, "102", "2025-03-03T08:00:00.000", nullptr, Json::array({1}), Json::object(), 45000),
             stayJson(3, "104", "2025-03-04T08:00:00.000")});
        // The store must hold its data before the two objects below are built on it.
        openAndLoad(hotelText(Json::array({floorJson(1, 1)}), rooms, stays));
        home = std::make_unique<HotelHomeState>(*store, toast);
        page = std::make_unique<DashboardPage>(*store, *home);
    }

    // Members are destroyed in reverse order, so the page goes before the home state it was given,
    // and that before the toast service. Keep the order of these declarations.
    ToastService toast;
    std::unique_ptr<HotelHomeState> home;
    std::unique_ptr<DashboardPage> page;
};

TEST_F(DashboardFixture, FiguresComeFromRoomsAndPaidDays)
{
    EXPECT_EQ(page->totalRooms(), 8);
    EXPECT_EQ(page->available(), 4);
    EXPECT_EQ(page->occupied(), 3);  // current guests are occupied rooms, not checked-in stays
    EXPECT_EQ(page->maintenance(), 1);
    EXPECT_EQ(page->occupancy(), 38);
    EXPECT_EQ(page->todayIndex(), 3);
    // In thousands. The first stay's day paid on 27 February lies before this week and adds
    // nothing.
    EXPECT_DOUBLE_EQ(page->weeklyRevenue(), 165.0);  // 60 000 Sunday, 45 000 Monday, 60 000 today

    const QVariantList bars = page->bars();
    ASSERT_EQ(bars.size(), 7);
    // Sunday and Wednesday share the best amount, 60,000, and reach 200; Monday's 45,000 is 75
    // percent of it, so 150.
    const int expected[] = {200, 150, 25, 200, 25, 25, 25};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bars[i].toMap()["height"].toInt(), expected[i]) << i;
    EXPECT_TRUE(bars[3].toMap()["today"].toBool());
    EXPECT_EQ(bars[1].toMap()["tooltip"], "1 تسجيل جديد · 45 ألف دينار عراقي");
}

TEST_F(DashboardFixture, LatestFiveNewestFirstAndFiguresFollowTheStore)
{
    // Books rooms 105, 106 and 108, skipping 107.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(waitFor(store->book(QString("ضيف %1").arg(i), "1", "2", QString::number(i == 2 ? 108 : 105 + i))));
    BookingRowsModel &latest = *page->latest();
    // Six stays exist by now and the list holds five: the three new guests, then stays 3 and 2.
    // The oldest, stay 1, drops out.
    ASSERT_EQ(latest.count(), 5);
    EXPECT_EQ(latest.value(0, "guest"), "ضيف 2");
    EXPECT_EQ(latest.value(2, "guest"), "ضيف 0");
    EXPECT_EQ(latest.value(4, "reservationId"), "2");
    EXPECT_EQ(page->occupied(), 6);
    // Three more rooms are taken, so 6 of 8.
    EXPECT_EQ(page->occupancy(), 75);

    // A day ticked paid today moves the week's revenue and today's bar at once.
    ASSERT_TRUE(waitFor(store->setDayPaid(store->reservations()[2], 1, true)));
    // The ticked day costs 60,000: the week goes from 165 to 225 and today's bar from 60 to 120
    // thousand.
    EXPECT_DOUBLE_EQ(page->weeklyRevenue(), 225.0);
    EXPECT_EQ(page->bars()[3].toMap()["value"], "120 ألف");
}

TEST_F(DashboardFixture, ShortcutsNavigateFirstThenSetTheFilters)
{
    // A search left over from before must not hide guests, so the shortcut has to clear it.
    home->setBookingSearchText("sara");
    page->openCurrentGuests();
    EXPECT_EQ(home->page(), 1);
    EXPECT_TRUE(home->currentGuestsOnly());
    EXPECT_FALSE(home->bookingSearched());
    EXPECT_EQ(home->bookingSearchText(), "");

    home->navigate(0);
    page->openAvailableRooms();
    EXPECT_EQ(home->page(), 2);
    EXPECT_TRUE(home->availableRoomsMode());
    EXPECT_EQ(home->roomFilter(), "available");
    // An invalid QVariant means that no floor is chosen; the same goes for the capacity below.
    EXPECT_FALSE(home->selectedFloorId().isValid());
    EXPECT_FALSE(home->availableCapacity().isValid());

    home->navigate(0);
    page->showAllReservations();
    EXPECT_EQ(home->page(), 1);
    EXPECT_FALSE(home->currentGuestsOnly());
    // Away from the dashboard its table lets go of its rows.
    EXPECT_EQ(page->latest()->count(), 0);
}

}  // namespace
}  // namespace rivanta::test
