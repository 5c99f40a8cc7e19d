#include "hotel_data.h"
#include "store_fixture.h"

#include <cstdlib>
#include <ctime>

namespace rivanta::test {
namespace {

using StayTest = StoreFixture;

constexpr std::int64_t kHour = 3'600'000'000;

TEST_F(StayTest, DaysAreWholeTwentyFourHourStepsFromCheckIn)
{
    const struct {
        const char *name;
        const char *checkin;
        const char *checkout;  // none: still in, counted to the clock
        const char *now;
        std::int64_t days;
    } cases[] = {
        {"09:59 the next day", "2025-03-01T10:00:00.000", "2025-03-02T09:59:59.999", nullptr, 1},
        {"10:00 the next day", "2025-03-01T10:00:00.000", "2025-03-02T10:00:00.000", nullptr, 2},
        {"47 h 59 min", "2025-03-01T10:00:00.000", "2025-03-03T09:59:00.000", nullptr, 2},
        {"checkout before check-in", "2025-03-01T10:00:00.000", "2025-02-27T10:00:00.000", nullptr, 1},
        {"sub-millisecond short of a day", "2025-03-01T10:00:00.000500", "2025-03-02T10:00:00.000", nullptr, 1},
        {"booked 30 h ago", "2025-03-01T10:00:00.000", nullptr, "2025-03-02T16:00", 2},
        {"the same guest 48 h after", "2025-03-01T10:00:00.000", nullptr, "2025-03-03T10:00", 3},
        {"checked out: the clock no longer counts", "2025-03-01T10:00:00.000", "2025-03-01T12:00:00.000",
         "2025-03-09T10:00", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clock.set(at(c.now ? c.now : "2025-03-05T15:07"));
        openAndLoad(hotelText(Json::array(), Json::array({roomJson(1, "101", 1)}),
                              Json::array({stayJson(10, "101", c.checkin, c.checkout)})));
        EXPECT_EQ(store->days(*store->reservations()[0]), c.days);
    }
}

TEST_F(StayTest, PaidDaysBeyondTheStayAreNotCountedAndNothingIsNegative)
{
    clock.set(at("2025-03-03T11:00"));  // a 3-day stay so far
    openAndLoad(hotelText(Json::array(), Json::array({roomJson(1, "101", 1, 85000)}),
                          Json::array({stayJson(10, "101", "2025-03-01T10:00:00.000", nullptr, {1, 2, 5}, {}, 85000),
                                       stayJson(11, "101", "2025-03-01T10:00:00.000", "2025-03-01T20:00:00.000",
                                                {1, 2, 3}, {}, 85000)})));
    const Record &open = *store->reservations()[0];
    EXPECT_EQ(store->paidDays(open), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(store->total(open), Json(255000));
    EXPECT_EQ(store->remaining(open), Json(85000));
    EXPECT_TRUE(store->total(open).is_number_integer());

    const Record &shortStay = *store->reservations()[1];
    EXPECT_EQ(store->paidDays(shortStay), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(store->remaining(shortStay), Json(0));

    // Two more days pass: day 5 of the stored list is inside the stay again.
    clock.advance(48 * kHour);
    EXPECT_EQ(store->paidDays(open), (std::vector<std::int64_t>{1, 2, 5}));
    EXPECT_EQ(store->remaining(open), Json(2 * 85000));
}

TEST_F(StayTest, TheRateIsTheRoomsCurrentPriceWhileTheRoomExistsThenTheStoredRate)
{
    clock.set(at("2025-03-05T12:00"));
    openAndLoad(hotelText(
        Json::array(), Json::array({roomJson(1, "101", 1, 60000), roomJson(2, "102", 1, 40000)}),
        Json::array({stayJson(10, "101", "2025-02-01T10:00:00.000", "2025-02-03T09:00:00.000", {1}, {}, 50000),
                     stayJson(11, "101", "2025-03-04T10:00:00.000", nullptr, {}, {}, 50000)})));
    const RecordPtr past = store->reservations()[0];
    const RecordPtr present = store->reservations()[1];
    EXPECT_EQ(store->rate(*past), Json(60000));

    ASSERT_TRUE(waitFor(store->saveRoom(store->rooms()[0], "101", 2, Json(90000.5), std::nullopt)));
    EXPECT_EQ(store->rate(*past), Json(90000.5));
    EXPECT_EQ(store->total(*past), Json(2 * 90000.5));
    EXPECT_EQ(store->remaining(*past), Json(90000.5));
    EXPECT_EQ(store->total(*present), Json(2 * 90000.5));

    // The guest leaves and the room is deleted: the rate stored at booking is used again.
    ASSERT_TRUE(waitFor(store->checkout(present)));
    ASSERT_TRUE(waitFor(store->deleteRoom(store->rooms()[0])));
    EXPECT_EQ(store->rate(*past), Json(50000));
    EXPECT_EQ(store->total(*past), Json(100000));
}

TEST_F(StayTest, SetDayPaidKeepsTheFirstMomentAndUnmarkingRemovesBoth)
{
    clock.set(at("2025-03-03T11:00"));  // day 3 of the stay
    openAndLoad(
        hotelText(Json::array(), Json::array({roomJson(1, "101", 1)}),
                  Json::array({stayJson(10, "101", "2025-03-01T10:00:00.000", nullptr, {1, 5},
                                        {{"1", "2025-03-01T10:30:00.000"}, {"5", "2025-03-01T10:31:00.000"}})})));
    const RecordPtr r = store->reservations()[0];

    ASSERT_TRUE(waitFor(store->setDayPaid(r, 2, true)));
    EXPECT_EQ((*r)["paidDays"].dump(), "[1,2]");  // day 5 lies beyond the stay and is dropped
    EXPECT_EQ((*r)["paidAt"]["2"], "2025-03-03T11:00:00.000");
    EXPECT_EQ((*r)["paidAt"]["1"], "2025-03-01T10:30:00.000");
    EXPECT_EQ(written()["reservations"][0], r->json());

    clock.advance(kHour);
    ASSERT_TRUE(waitFor(store->setDayPaid(r, 2, true)));
    EXPECT_EQ((*r)["paidAt"]["2"], "2025-03-03T11:00:00.000");

    ASSERT_TRUE(waitFor(store->setDayPaid(r, 3, true)));
    ASSERT_TRUE(waitFor(store->setDayPaid(r, 2, false)));
    EXPECT_EQ((*r)["paidDays"].dump(), "[1,3]");
    EXPECT_FALSE((*r)["paidAt"].contains("2"));
    EXPECT_EQ((*r)["paidAt"]["3"], "2025-03-03T12:00:00.000");
    EXPECT_EQ(store->remaining(*r), Json(60000));

    // Unmarking a day that was never paid changes nothing but is no error.
    ASSERT_TRUE(waitFor(store->setDayPaid(r, 2, false)));
    EXPECT_EQ((*r)["paidDays"].dump(), "[1,3]");
    EXPECT_EQ(written()["reservations"][0], r->json());
}

TEST_F(StayTest, PaidDaysKeepTheirFirstPlaceAndEachDayItsOwnMoment)
{
    clock.set(at("2025-03-05T15:07"));  // a Wednesday, day 5 of the stay
    openAndLoad(std::nullopt);
    // Not the way the store keeps them: out of order, repeated, not whole, not days at all.
    const Record odd(stayJson(10, "101", "2025-03-01T10:00:00.000", nullptr, {3, 1, 3, 2.7, 1, 0, "4", -2}));
    EXPECT_EQ(store->paidDays(odd), (std::vector<std::int64_t>{3, 1, 2}));

    // Each paid day's moment is found under its own key, whether the stay is kept as its stored
    // text or, spaced out, read whole.
    const std::string text = hotelText(
        Json::array(), Json::array({roomJson(1, "101", 1)}),
        Json::array({stayJson(10, "101", "2025-03-01T10:00:00.000", nullptr, {1, 2, 3, 4},
                              {{"1", "2025-03-04T10:00:00.000"}, {"3", "2025-03-05T09:00:00.000"}}),
                     stayJson(11, "101", "2025-03-01T10:00:00.000", nullptr, {1, 2},
                              {{"01", "2025-03-03T10:00:00.000"}, {"2", "2025-03-04T10:00:00.000"}})}));
    for (const std::string &layout : {text, Json::parse(text).dump(1)}) {
        openAndLoad(layout);
        std::vector<Json> week;
        for (const RevenueDay &day : store->weeklyRevenue())
            week.push_back(day.amount);
        // The first stay: day 2, unstamped, on the Sunday it covers; days 1 and 3 on the days
        // they were marked; day 4 on the Tuesday it covers. The second: "01" is repaired to day
        // 1's key at load (Monday), day 2 on Tuesday.
        EXPECT_EQ(Json(week).dump(), "[60000,60000,180000,60000,0,0,0]") << layout.size();
    }
}

TEST_F(StayTest, SetDayPaidFailingToWriteKeepsTheChange)
{
    clock.set(at("2025-03-03T11:00"));
    openAndLoad(hotelText(Json::array(), Json::array({roomJson(1, "101", 1)}),
                          Json::array({stayJson(10, "101", "2025-03-01T10:00:00.000")})));
    prefs->failNextWrite();
    QFuture<void> marked = store->setDayPaid(store->reservations()[0], 1, true);
    ASSERT_TRUE(waitFor(marked));
    EXPECT_EQ(failureOf(marked), QString("تعذر حفظ البيانات"));
    EXPECT_EQ(store->paidDays(*store->reservations()[0]), (std::vector<std::int64_t>{1}));
}

TEST_F(StayTest, RevenueCountsOnTheDayPaymentWasMarkedElseOnThePaidDayOfTheStay)
{
    clock.set(at("2025-03-05T15:07"));  // a Wednesday
    openAndLoad(hotelText(
        Json::array(), Json::array({roomJson(1, "101", 1, 60000), roomJson(2, "102", 1, 40000)}),
        Json::array({// Began a week ago; day 2 was marked paid yesterday.
                     stayJson(10, "101", "2025-02-26T10:00:00.000", nullptr, {2}, {{"2", "2025-03-04T18:00:00.000"}}),
                     // Day 3 paid before moments were kept: it counts on check-in + 2 days.
                     stayJson(11, "102", "2025-03-01T09:00:00.000", "2025-03-04T09:00:00.000", {3}),
                     // A moment given as a UTC instant: 22:30Z is 01:30 on the next local day.
                     stayJson(12, "102", "2025-02-20T09:00:00.000", "2025-02-25T09:00:00.000", {1},
                              {{"1", "2025-03-02T22:30:00Z"}})})));
    const QDate march(2025, 3, 1);
    EXPECT_EQ(store->dailyRevenue(march.addDays(3)), Json(60000));  // March 4
    EXPECT_EQ(store->dailyRevenue(QDate(2025, 2, 27)), Json(0));    // day 2 of the first stay
    EXPECT_EQ(store->dailyRevenue(march.addDays(2)), Json(80000));  // March 3: check-in + 2 days, and 01:30
    EXPECT_EQ(store->dailyRevenue(march.addDays(1)), Json(0));      // March 2 only in UTC

    const std::vector<RevenueDay> week = store->weeklyRevenue();
    ASSERT_EQ(week.size(), 7u);
    EXPECT_EQ(week[0].date, march.addDays(1));  // Sunday, March 2
    const std::vector<Json> amounts{week[0].amount, week[1].amount, week[2].amount, week[3].amount,
                                    week[4].amount, week[5].amount, week[6].amount};
    EXPECT_EQ(amounts, (std::vector<Json>{0, 80000, 60000, 0, 0, 0, 0}));
    for (const RevenueDay &day : week)
        EXPECT_EQ(day.bookings, 0);
}

TEST_F(StayTest, TheWeekRunsSundayToSaturdayAcrossMonthEnds)
{
    const struct {
        const char *now;
        QDate sunday;
    } cases[] = {
        {"2025-03-09T00:00", QDate(2025, 3, 9)},    // a Sunday: the week starts today
        {"2025-03-15T23:59", QDate(2025, 3, 9)},    // a Saturday: six days ago
        {"2025-04-02T10:00", QDate(2025, 3, 30)},   // across March/April
        {"2025-01-01T08:00", QDate(2024, 12, 29)},  // across the year end
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now);
        clock.set(at(c.now));
        // A booking on each of the week's days at 00:00 and one the evening before the week.
        Json stays = Json::array();
        const QDateTime sundayMidnight = c.sunday.startOfDay();
        for (int i = -1; i < 7; ++i) {
            const std::string checkin =
                formatTimeStamp(sundayMidnight.addDays(i).toMSecsSinceEpoch() * 1000 + (i < 0 ? 23 * kHour : 0));
            stays.push_back(stayJson(100 + i, "101", checkin.c_str(), checkin.c_str(), {1}));
        }
        openAndLoad(hotelText(Json::array(), Json::array({roomJson(1, "101", 1, 1000)}), stays));
        const std::vector<RevenueDay> week = store->weeklyRevenue();
        ASSERT_EQ(week.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(week[i].date, c.sunday.addDays(i));
            EXPECT_EQ(week[i].bookings, 1);
            EXPECT_EQ(week[i].amount, Json(1000));
        }
    }
}

TEST(StayDates, SameDayIgnoresTheTimeOfDay)
{
    const QDateTime morning(QDate(2025, 3, 31), QTime(0, 0));
    EXPECT_TRUE(HotelStore::sameDay(morning, QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59))));
    EXPECT_FALSE(HotelStore::sameDay(morning, QDateTime(QDate(2025, 4, 1), QTime(0, 0))));
    EXPECT_FALSE(HotelStore::sameDay(morning, QDateTime(QDate(2025, 2, 28), QTime(0, 0))));
    EXPECT_FALSE(HotelStore::sameDay(morning, QDateTime(QDate(2024, 3, 31), QTime(0, 0))));
}

// Registered a second time with TZ=Europe/Berlin (see CMakeLists.txt); skipped in other zones.
TEST_F(StayTest, DaylightSavingDaysStayWholeAndStaysCountElapsedTime)
{
    if (test::testZone() != "Europe/Berlin")
        GTEST_SKIP() << "runs with TZ=Europe/Berlin";

    // Summer time ends on Sunday 26 October 2025 at 03:00: that day has 25 hours.
    EXPECT_EQ(at("2025-10-27T00:00") - at("2025-10-26T00:00"), 25 * kHour);
    EXPECT_EQ(at("2025-10-28T00:00") - at("2025-10-27T00:00"), 24 * kHour);
    EXPECT_EQ(at("2025-10-26T01:00Z"), at("2025-10-26T02:00"));
    clock.set(at("2025-10-28T12:00"));
    openAndLoad(hotelText(Json::array(), Json::array({roomJson(1, "101", 1, 1000)}),
                          Json::array({stayJson(10, "101", "2025-10-26T23:30:00.000", "2025-10-27T00:30:00.000", {1},
                                                {{"1", "2025-10-26T23:30:00.000"}}),
                                       stayJson(11, "101", "2025-10-27T00:30:00.000", "2025-10-27T01:30:00.000", {1},
                                                {{"1", "2025-10-27T00:30:00.000"}})})));
    const std::vector<RevenueDay> week = store->weeklyRevenue();
    EXPECT_EQ(week[0].date, QDate(2025, 10, 26));
    EXPECT_EQ(week[0].amount, Json(1000));
    EXPECT_EQ(week[0].bookings, 1);
    EXPECT_EQ(week[1].amount, Json(1000));
    EXPECT_EQ(week[1].bookings, 1);

    // Summer time begins on Sunday 30 March 2025 at 02:00: 10:00 to 10:00 the next day is 23 hours.
    clock.set(at("2025-03-30T10:00"));
    openAndLoad(hotelText(Json::array(), Json::array({roomJson(1, "101", 1)}),
                          Json::array({stayJson(10, "101", "2025-03-29T10:00:00.000")})));
    EXPECT_EQ(store->days(*store->reservations()[0]), 1);
    clock.advance(kHour);
    EXPECT_EQ(store->days(*store->reservations()[0]), 2);

    // A stamp in the skipped hour is a time like any other: its payment stays, its stay counts
    // from 03:30, the moment the clock showed.
    clock.set(at("2025-03-31T03:31"));
    openAndLoad(hotelText(Json::array(), Json::array({roomJson(1, "101", 1, 1000)}),
                          Json::array({stayJson(10, "101", "2025-03-30T02:30:00.000", nullptr, {1},
                                                {{"1", "2025-03-30T02:30:00.000"}})})));
    const RecordPtr &stay = store->reservations()[0];
    EXPECT_EQ((*stay)["paidAt"], Json({{"1", "2025-03-30T02:30:00.000"}}));
    EXPECT_EQ(store->days(*stay), 2);
    EXPECT_EQ(store->dailyRevenue(QDate(2025, 3, 30)), Json(1000));
}

TEST_F(StayTest, AfterATimeZoneChangeStaysAreCountedInTheNewZone)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "a program cannot switch Windows' own zone, which is what the store follows there "
                    "(the C runtime's TZ, which a test can set, is not)";
#endif
    auto setZone = [](const char *zone) { test::setTestZone(zone); };
    setZone("Asia/Baghdad");
    clock.set(parseTimeStamp("2025-03-06T08:30Z").value());
    openAndLoad(hotelText(Json::array(), Json::array({roomJson(1, "101", 1)}),
                          Json::array({stayJson(10, "101", "2025-03-05T10:00:00.000")})));
    const RecordPtr &stay = store->reservations()[0];
    EXPECT_EQ(store->days(*stay), 2);  // in at 07:00 UTC: 25.5 hours ago
    EXPECT_FALSE(store->followSystemTimeZone());

    setZone("UTC");
    EXPECT_TRUE(store->followSystemTimeZone());
    EXPECT_FALSE(store->followSystemTimeZone());
    EXPECT_EQ(store->days(*stay), 1);  // in at 10:00 UTC: 22.5 hours ago
    // What is written now reads back as the same moment.
    ASSERT_TRUE(waitFor(store->setDayPaid(stay, 1, true)));
    EXPECT_EQ((*stay)["paidAt"]["1"], "2025-03-06T08:30:00.000");
    EXPECT_EQ(store->dailyRevenue(QDate(2025, 3, 6)), Json(60000));

    setZone("");
    store->timeZoneChanged();
}

}  // namespace
}  // namespace rivanta::test
