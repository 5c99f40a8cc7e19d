/*
 * Drives a hotel store through bookings ahead, walk-ins, check-ins, changed departures,
 * cancellations and room edits, checking the message that comes back and the data written
 * afterwards. The store tests start from one hotel text loaded with the clock at 5 March 2025, and
 * the table-driven ones load it again for each case so that cases cannot affect one another. Dates
 * work as half-open ranges: the departure day is already free for the next guest. An empty message
 * means that nothing was refused, which covers a change that was made and also one that was
 * quietly skipped.
 */
#include "hotel_data.h"
#include "store_fixture.h"

#include "store/numbers.h"

namespace rivanta::test {
namespace {

// A booking ahead as the store writes one.
Json aheadJson(std::int64_t id, const char *room, const char *arrival, const char *departure,
               const char *status = "reserved", std::int64_t floorId = 1, const char *guest = "سعاد")
{
    // The check-in passed here is a filler to satisfy stayJson; it is replaced by null below,
    // since a guest booked ahead has not arrived.
    Json stay = stayJson(id, room, "2025-03-01T10:00:00.000", nullptr, Json::array(), Json::object(), 60000, floorId,
                         guest);
    // The key stays in the record with a null value, the same form that the test of a written
    // booking expects from bookAhead.
    stay["checkin"] = nullptr;
    stay["idno"] = "";
    stay["status"] = status;
    stay["arrival"] = arrival;
    stay["departure"] = departure;
    return stay;
}

// Today is 2025-03-05. Room 101 is free and booked for [10, 13); 102 holds a guest with no
// expected departure; 103 a guest leaving on the 8th; 104 a guest who should have left on the
// 4th; 105 is under maintenance; 201 is free; 202 is free with a cancelled booking for [10, 13);
// 203 had a booking ahead that ended last month.
std::string bookedHotel()
{
    // A guest in the hotel has an expected departure only if this key is added. Stay 21 in room
    // 102 is left without it, and so holds the room with no end.
    Json leaving = stayJson(22, "103", "2025-03-04T09:00:00.000");
    leaving["departure"] = "2025-03-08";
    Json overstaying = stayJson(23, "104", "2025-03-01T09:00:00.000");
    overstaying["departure"] = "2025-03-04";
    // Tests rely on the order and the counts here. Stay 20 is reservation 0 and stay 21 is
    // reservation 1, floors()[1] is floor 2 with rooms 201 to 203, and there are seven
    // reservations, so one accepted booking makes eight.
    return hotelText(
        Json::array({floorJson(1, 1), floorJson(2, 2)}),
        Json::array({roomJson(1, "101", 1), roomJson(2, "102", 1, 60000, "occupied", "علي حسن"),
                     roomJson(3, "103", 1, 60000, "occupied", "علي حسن"),
                     roomJson(4, "104", 1, 60000, "occupied", "علي حسن"), roomJson(5, "105", 1, 60000, "maintenance"),
                     roomJson(6, "201", 2), roomJson(7, "202", 2), roomJson(8, "203", 2)}),
        Json::array({aheadJson(20, "101", "2025-03-10", "2025-03-13"), stayJson(21, "102", "2025-03-03T10:00:00.000"),
                     leaving, overstaying, aheadJson(24, "202", "2025-03-10", "2025-03-13", "cancelled", 2),
                     aheadJson(25, "203", "2025-02-10", "2025-02-12", "reserved", 2),
                     stayJson(26, "201", "2025-02-01T10:00:00.000", "2025-02-02T10:00:00.000")}));
}

// Lookups and result handling shared by the booking tests. Records are found by room number or
// stay id in the store as it is now, so they must be looked up again after another openAndLoad.
class BookingTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // Set before loading, because loading reads the clock too. The time is mid-afternoon, so a
        // booking accepted for today also shows that arrivals are compared by day and not by
        // moment.
        clock.set(at("2025-03-05T15:07"));
        openAndLoad(bookedHotel());
    }
    // Returns null when no room has the number. The tests dereference the result directly, so ask
    // only for a room the loaded hotel has.
    RecordPtr room(const char *number) const
    {
        for (const RecordPtr &r : store->rooms()) {
            if ((*r)["number"] == number)
                return r;
        }
        return nullptr;
    }
    // Returns the store's own record, or null for an unknown id. A pointer kept across a change
    // shows the new values, which the check-in test depends on.
    RecordPtr stay(std::int64_t id) const
    {
        for (const RecordPtr &r : store->reservations()) {
            if ((*r)["id"] == id)
                return r;
        }
        return nullptr;
    }
    // The store's message, or "" when the change was made.
    QString outcome(QFuture<void> future) const
    {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(waitFor(future));
        return failureOf(future).value_or(QString());
    }
    // An empty text gives a null date. The tests use that for an open-ended stay in book and
    // setExpectedDeparture, and for a missing arrival in bookAhead.
    static QDate day(const char *text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }
};

// The refusals, in order: the room is booked in this period, the departure must be after the
// arrival, no booking on a past date, and please complete the details. They are compared whole, so
// a change of wording in the store must be repeated here.
const char *const kBooked = "الغرفة محجوزة في هذه الفترة";
const char *const kNotAfter = "تاريخ المغادرة يجب أن يكون بعد تاريخ الوصول";
const char *const kPast = "لا يمكن الحجز في تاريخ مضى";
const char *const kIncomplete = "يرجى إكمال البيانات";

// Two half-open ranges clash when each begins before the other ends. Against [10, 13), a booking
// for [12, 14) clashes because 12 < 13 and 10 < 14, while [13, 15) does not because 13 is not
// before 13.
TEST_F(BookingTest, BookingAheadFollowsTheOverlapRules)
{
    // Guest and phone come last with defaults, so only the cases about a missing one need to give
    // them; those use spaces, which must count as empty. Room 104 shows how an overdue guest
    // counts: her departure on the 4th has passed, but she is still in, so the 5th is held and the
    // 6th can be booked.
    const struct {
        const char *name, *room, *arrival, *departure;
        const char *refusal;  // "" when booked
        const char *guest = "منى", *phone = "0780";
    } cases[] = {
        {"ends the day the booking begins", "101", "2025-03-08", "2025-03-10", ""},
        {"begins the day the booking ends", "101", "2025-03-13", "2025-03-15", ""},
        {"the same days", "101", "2025-03-10", "2025-03-13", kBooked},
        {"sharing its last night", "101", "2025-03-12", "2025-03-14", kBooked},
        {"sharing its first night", "101", "2025-03-08", "2025-03-11", kBooked},
        {"contained", "101", "2025-03-11", "2025-03-12", kBooked},
        {"spanning", "101", "2025-03-09", "2025-03-14", kBooked},
        {"a guest with no departure holds every day on", "102", "2025-09-01", "2025-09-02", kBooked},
        {"after a guest's expected departure", "103", "2025-03-08", "2025-03-09", ""},
        {"before a guest's expected departure", "103", "2025-03-07", "2025-03-09", kBooked},
        {"a guest past her departure holds today", "104", "2025-03-05", "2025-03-06", kBooked},
        {"and frees tomorrow", "104", "2025-03-06", "2025-03-07", ""},
        {"a room under maintenance now", "105", "2025-03-10", "2025-03-11", ""},
        {"another room on the same days", "201", "2025-03-10", "2025-03-13", ""},
        {"a cancelled booking holds nothing", "202", "2025-03-10", "2025-03-13", ""},
        {"a guest who left holds nothing", "201", "2025-02-01", "2025-02-02", kPast},
        {"arriving today", "201", "2025-03-05", "2025-03-06", ""},
        {"arriving yesterday", "201", "2025-03-04", "2025-03-06", kPast},
        {"leaving the day of arrival", "201", "2025-03-10", "2025-03-10", kNotAfter},
        {"leaving before arrival", "201", "2025-03-10", "2025-03-09", kNotAfter},
        {"no name", "201", "2025-03-10", "2025-03-11", kIncomplete, "  "},
        {"no phone", "201", "2025-03-10", "2025-03-11", kIncomplete, "منى", " "},
        {"no arrival", "201", "", "2025-03-11", kIncomplete},
        {"a room that does not exist", "999", "2025-03-10", "2025-03-11", "الغرفة غير متاحة حالياً"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh hotel for each case. Without it the bookings accepted earlier would add up and
        // the count of eight below would fail from the second one on.
        openAndLoad(bookedHotel());
        const std::string before = store->documentText();
        EXPECT_EQ(outcome(store->bookAhead(c.guest, c.phone, "", c.room, day(c.arrival), day(c.departure))),
                  QString::fromUtf8(c.refusal));
        // The first character tells whether a refusal is expected. A refused booking must leave
        // the whole document text as it was, and an accepted one adds exactly one reservation to
        // the seven.
        if (*c.refusal)
            EXPECT_EQ(store->documentText(), before);
        else
            EXPECT_EQ(store->reservations().size(), 8u);
    }
}

TEST_F(BookingTest, ABookingAheadIsWrittenWithItsDatesAndHoldsNothingYet)
{
    // The clock is in 2025 and the arrival in 2026, so the year in the booking number shows which
    // date it comes from: the arrival.
    clock.set(at("2025-12-30T09:00"));
    // The name is given with spaces around it and is expected back trimmed. The empty identity
    // number is accepted here, because it is asked for at check-in.
    ASSERT_EQ(outcome(store->bookAhead(" منى ", "0780", "", "201", day("2026-01-02"), day("2026-01-05"))), "");
    // The local variable hides the fixture's method of the same name, so the call needs this->.
    const Json written = this->written()["reservations"].back();
    EXPECT_EQ(written["status"], "reserved");
    EXPECT_EQ(written["arrival"], "2026-01-02");
    EXPECT_EQ(written["departure"], "2026-01-05");
    EXPECT_EQ(written["guest"], "منى");
    EXPECT_EQ(written["idno"], "");
    EXPECT_TRUE(written["checkin"].is_null());
    EXPECT_TRUE(written["checkout"].is_null());
    // bookAhead is given neither a rate nor a floor. Floor 2 is the floor of room 201.
    EXPECT_EQ(written["rate"], 60000);
    EXPECT_EQ(written["floorId"], 2);
    EXPECT_EQ(written["paidDays"], Json::array());
    EXPECT_EQ(written["bookingNumber"], formatBookingNumber(2026, written["id"]));

    // Nothing is owed, earned or occupied before she comes, and a day cannot be marked paid.
    const RecordPtr booked = store->reservations().back();
    EXPECT_EQ((*room("201"))["status"], "available");
    EXPECT_EQ(store->days(*booked), 0);
    EXPECT_EQ(store->total(*booked), 0);
    EXPECT_EQ(store->remaining(*booked), 0);
    // With zero days even day 1 lies outside the stay, and the message says that this day is not
    // part of it.
    EXPECT_EQ(outcome(store->setDayPaid(booked, 1, true)), "هذا اليوم غير موجود في مدة الإقامة");
    // The clock is at the end of December, so the March check-ins of the other guests fall outside
    // the week and zero can be expected on each day.
    for (const RevenueDay &d : store->weeklyRevenue())
        EXPECT_EQ(d.bookings, 0);
    EXPECT_EQ(HotelStore::status(*booked), StayStatus::Reserved);
    // Before check-in the range comes from the arrival and departure dates, although the stay
    // counts no days yet.
    const auto range = store->stayRange(*booked);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->from, day("2026-01-02"));
    EXPECT_EQ(range->to, day("2026-01-05"));
}

TEST_F(BookingTest, AWalkInMayStayOnlyUntilTheNextArrival)
{
    // A walk-in begins today, the 5th, and room 101 is booked for [10, 13). An open end and [5,
    // 11) both run into that booking, while [5, 10) stops where it begins. The accepted case must
    // stay last, because the checks after the loop use the hotel it leaves behind.
    const struct {
        const char *name, *departure, *refusal;
    } cases[] = {
        {"open-ended into a booked room", "", kBooked},
        {"leaving the day after it", "2025-03-11", kBooked},
        {"leaving today", "2025-03-05", kNotAfter},
        {"leaving on the booking's arrival", "2025-03-10", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openAndLoad(bookedHotel());
        EXPECT_EQ(outcome(store->book("منى", "77", "0780", "101", day(c.departure))), QString::fromUtf8(c.refusal));
    }
    // The kept departure is the stay's end: the room is free for a booking from then.
    EXPECT_EQ(written()["reservations"].back()["departure"], "2025-03-10");
    // The walk-in holds [5, 10), so it is her stay that refuses [8, 10); booking 20 begins on the
    // 10th and would not clash.
    EXPECT_EQ(outcome(store->bookAhead("سارة", "0790", "", "101", day("2025-03-08"), day("2025-03-10"))), kBooked);
    // A booking counts as long as it ends after the day asked about, even if its arrival is
    // earlier. Asked on the 12th, the booking for [10, 13) is still found, while the one for room
    // 203 ended on 12 February and is not.
    EXPECT_EQ(store->nextArrival("101", day("2025-03-05")), day("2025-03-10"));
    EXPECT_EQ(store->nextArrival("201", day("2025-03-05")), std::nullopt);
    EXPECT_EQ(store->nextArrival("101", day("2025-03-12")), day("2025-03-10"));  // not come yet, still hers
    EXPECT_EQ(store->nextArrival("203", day("2025-03-05")), std::nullopt);      // ended last month
    // A room with no booking takes an open-ended guest as before.
    EXPECT_EQ(outcome(store->book("منى", "77", "0780", "201")), "");
    // An open-ended stay has no departure key at all, neither null nor an empty text.
    EXPECT_FALSE(written()["reservations"].back().contains("departure"));
}

TEST_F(BookingTest, CheckingInPutsTheGuestInHerRoom)
{
    // Moved after loading: the store must take today from the clock at the time of the call.
    clock.set(at("2025-03-10T14:00"));
    const RecordPtr booking = stay(20);
    // The refusal leaves the booking as it was, so the same record can be checked in on the next
    // line.
    ASSERT_EQ(outcome(store->checkIn(booking, "")), kIncomplete);  // booked without an identity number
    ASSERT_EQ(outcome(store->checkIn(booking, " A9 ")), "");
    EXPECT_EQ(HotelStore::status(*booking), StayStatus::CheckedIn);
    EXPECT_EQ((*booking)["checkin"], formatTimeStamp(at("2025-03-10T14:00")));
    EXPECT_EQ((*booking)["idno"], "A9");
    EXPECT_EQ((*booking)["departure"], "2025-03-13");
    EXPECT_EQ((*room("101"))["status"], "occupied");
    EXPECT_EQ((*room("101"))["guest"], "سعاد");
    // The day of check-in counts as a whole day from its first moment.
    EXPECT_EQ(store->days(*booking), 1);
    // The second entry is Monday, which puts Sunday first in the week. The booking is counted on
    // the day she checks in.
    EXPECT_EQ(store->weeklyRevenue()[1].bookings, 1);  // Monday the 10th
    // In the hotel now, she still holds her days and no more.
    EXPECT_EQ(outcome(store->bookAhead("منى", "0780", "", "101", day("2025-03-12"), day("2025-03-14"))), kBooked);
    EXPECT_EQ(outcome(store->bookAhead("منى", "0780", "", "101", day("2025-03-13"), day("2025-03-14"))), "");
    // Once in, checking in again or cancelling does nothing.
    EXPECT_EQ(outcome(store->checkIn(booking, "")), "");
    // An empty message does not prove that anything happened; the status checked next shows that
    // the cancellation was not applied.
    EXPECT_EQ(outcome(store->cancelBooking(booking)), "");
    EXPECT_EQ(HotelStore::status(*booking), StayStatus::CheckedIn);
}

// A new departure must come after the check-in day, must not be before today, and must not run
// into the next booking of the room. An empty date removes the departure again.
TEST_F(BookingTest, AGuestInTheHotelTellsWhenSheLeaves)
{
    // Stay 21 checked in on the 3rd and today is the 5th. Leaving on the 3rd is not after
    // check-in, and leaving on the 4th is, but that day has passed. Stay 23 may leave today
    // because she arrived earlier, whereas a walk-in who arrives today may not.
    const struct {
        std::int64_t stay;
        const char *departure, *refusal;
    } cases[] = {
        {21, "2025-03-09", ""},          // 102, open-ended until now
        {21, "2025-03-03", kNotAfter},   // her check-in day
        {21, "2025-03-04", kPast},       // gone by
        {22, "", ""},                    // 103 open-ended again: nothing booked there
        {23, "2025-03-05", ""},          // 104 past her day: leaving today
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.stay) + " " + c.departure);
        openAndLoad(bookedHotel());
        EXPECT_EQ(outcome(store->setExpectedDeparture(stay(c.stay), day(c.departure))), QString::fromUtf8(c.refusal));
    }
    // Once 102's guest says when she leaves, the room can be booked from that day.
    openAndLoad(bookedHotel());
    // While stay 21 has no departure it holds every later day, so this booking is refused; the
    // same request succeeds once she is to leave on the 9th.
    EXPECT_EQ(outcome(store->bookAhead("منى", "0780", "", "102", day("2025-03-09"), day("2025-03-11"))), kBooked);
    ASSERT_EQ(outcome(store->setExpectedDeparture(stay(21), day("2025-03-09"))), "");
    EXPECT_EQ(written()["reservations"][1]["departure"], "2025-03-09");
    EXPECT_EQ(outcome(store->bookAhead("منى", "0780", "", "102", day("2025-03-09"), day("2025-03-11"))), "");
    // ...and may not then stay open-ended or past it.
    EXPECT_EQ(outcome(store->setExpectedDeparture(stay(21), QDate())), kBooked);
    // Staying until the 10th would share the night of the 9th with the booking for [9, 11).
    EXPECT_EQ(outcome(store->setExpectedDeparture(stay(21), day("2025-03-10"))), kBooked);
    ASSERT_EQ(outcome(store->setExpectedDeparture(stay(22), QDate())), "");
    EXPECT_FALSE(stay(22)->has("departure"));
}

TEST_F(BookingTest, CheckInRefusals)
{
    // Checking in early moves the start of the stay to today. On the 7th booking 20 becomes [7,
    // 13), which is fine in an empty room but clashes with another booking for [8, 10). On the
    // 13th, her departure day, no night would be left.
    const struct {
        const char *name, *now, *extra = nullptr;  // extra: another booking on 101, [arrival, departure)
        const char *refusal;
        const char *extraDeparture = nullptr;
    } cases[] = {
        {"early, with the room free until then", "2025-03-07T09:00", nullptr, ""},
        {"early, into another booking before hers", "2025-03-07T09:00", "2025-03-08", kBooked, "2025-03-10"},
        {"after her departure day", "2025-03-13T09:00", nullptr, kNotAfter},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the clock later, so it goes back before loading and before the
        // extra booking is made.
        clock.set(at("2025-03-05T15:07"));
        openAndLoad(bookedHotel());
        if (c.extra) {
            ASSERT_EQ(outcome(store->bookAhead("منى", "0780", "", "101", day(c.extra), day(c.extraDeparture))), "");
        }
        clock.set(at(c.now));
        EXPECT_EQ(outcome(store->checkIn(stay(20), "A9")), QString::fromUtf8(c.refusal));
    }
    // A room someone else is in (set by hand, or a guest not yet checked out) cannot take her.
    clock.set(at("2025-03-10T09:00"));
    // The date is now her own arrival day, so only the room's status can refuse her. The message
    // says that the room is not available at present.
    openAndLoad(bookedHotel());
    ASSERT_EQ(outcome(store->changeStatus(room("101"), "maintenance")), "");
    EXPECT_EQ(outcome(store->checkIn(stay(20), "A9")), "الغرفة غير متاحة حالياً");
}

// Cancelling changes the status and adds a time to the record instead of removing it, so the count
// stays at seven and the same days can be booked again.
TEST_F(BookingTest, CancellingKeepsTheRecordAndFreesTheDays)
{
    clock.set(at("2025-03-06T11:30"));
    ASSERT_EQ(outcome(store->cancelBooking(stay(20))), "");
    const Json cancelled = written()["reservations"][0];
    EXPECT_EQ(cancelled["status"], "cancelled");
    EXPECT_EQ(cancelled["cancelledAt"], formatTimeStamp(at("2025-03-06T11:30")));
    EXPECT_EQ(cancelled["arrival"], "2025-03-10");
    EXPECT_EQ(store->reservations().size(), 7u);
    EXPECT_EQ(outcome(store->bookAhead("منى", "0780", "", "101", day("2025-03-10"), day("2025-03-13"))), "");
    // Checking in a cancelled booking gives no message, but the status below shows that it stays
    // cancelled.
    EXPECT_EQ(outcome(store->checkIn(stay(20), "A9")), "");
    EXPECT_EQ(HotelStore::status(*stay(20)), StayStatus::Cancelled);
}

TEST_F(BookingTest, RoomsWithBookingsAheadStay)
{
    // The actions are functions so that rooms and floors are looked up when they run, after the
    // reload in the loop, and not while the table is built. Floor 1 has both guests and a booking
    // ahead, and the message about guests wins. Floor 2 has a cancelled booking, an ended one and
    // a guest who left, and can be deleted.
    const struct {
        const char *name;
        std::function<QFuture<void>()> action;
        const char *refusal;
    } cases[] = {
        {"delete a booked room", [this] { return store->deleteRoom(room("101")); },
         "لا يمكن حذف غرفة عليها حجوزات قادمة"},
        {"guests in the hotel are named first", [this] { return store->deleteFloor(store->floors()[0]); },
         "لا يمكن حذف طابق فيه نزلاء حالياً"},
        {"a cancelled and an ended booking keep no room", [this] { return store->deleteFloor(store->floors()[1]); },
         ""},
        {"service a booked room", [this] { return store->changeStatus(room("101"), "maintenance"); },
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openAndLoad(bookedHotel());
        EXPECT_EQ(outcome(c.action()), QString::fromUtf8(c.refusal));
    }
    // A floor whose only guests are booked ahead.
    openAndLoad(bookedHotel());
    // Room 201 is on floor 2, which could be deleted above; this one future booking is enough to
    // keep it.
    ASSERT_EQ(outcome(store->bookAhead("منى", "0780", "", "201", day("2025-04-01"), day("2025-04-02"))), "");
    EXPECT_EQ(outcome(store->deleteFloor(store->floors()[1])), "لا يمكن حذف طابق عليه حجوزات قادمة");
}

TEST_F(BookingTest, ARenumberedRoomTakesItsBookings)
{
    // Bookings refer to their room by its number, so a new number must be written into them too.
    // Otherwise booking 20 would point to a room that is gone, and its days in room 111 would look
    // free.
    ASSERT_EQ(outcome(store->saveRoom(room("101"), "111", 2, 60000, {})), "");
    EXPECT_EQ((*stay(20))["room"], "111");
    EXPECT_EQ(outcome(store->bookAhead("منى", "0780", "", "111", day("2025-03-11"), day("2025-03-12"))), kBooked);
    EXPECT_EQ(outcome(store->bookAhead("منى", "0780", "", "101", day("2025-03-11"), day("2025-03-12"))),
              "الغرفة غير متاحة حالياً");
    EXPECT_EQ(outcome(store->deleteRoom(room("111"))), "لا يمكن حذف غرفة عليها حجوزات قادمة");
}

TEST_F(BookingTest, LoadingKeepsTheNewKeysAndReadsOldFilesAsBefore)
{
    // An old file: no arrival, departure or new statuses. Its stays are read and written unchanged.
    const std::string old = hotelText(Json::array({floorJson(1, 1)}),
                                      Json::array({roomJson(1, "101", 1, 60000, "occupied", "علي حسن")}),
                                      Json::array({stayJson(10, "101", "2025-03-03T10:00:00.000")}));
    openAndLoad(old);
    // Parsed before comparing, so only the contents have to match and not the spacing of the text.
    EXPECT_EQ(Json::parse(store->documentText()), Json::parse(old));
    EXPECT_EQ(HotelStore::status(*store->reservations()[0]), StayStatus::CheckedIn);
    // From the morning of the 3rd to the afternoon of the 5th is three days, the day that has
    // begun counting in full.
    EXPECT_EQ(store->days(*store->reservations()[0]), 3);
    const auto open = store->stayRange(*store->reservations()[0]);
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->open);
    EXPECT_EQ(open->from, day("2025-03-03"));

    // A file with them, and with keys this program does not know, keeps them through a change.
    Json cancelled = aheadJson(24, "101", "2025-03-10", "2025-03-13", "cancelled");
    cancelled["cancelledAt"] = "2025-03-04T10:00:00.000";
    cancelled["note"] = "اتصلت";
    // A status the store has no value for. It must be read as Unknown, yet written back with its
    // own text.
    Json odd = aheadJson(25, "101", "2025-03-20", "2025-03-22", "waiting");
    const std::string text = hotelText(Json::array({floorJson(1, 1)}), Json::array({roomJson(1, "101", 1)}),
                                       Json::array({aheadJson(20, "101", "2025-03-10", "2025-03-13"), cancelled, odd}));
    openAndLoad(text);
    // A change to another part of the document, which still writes it whole, so keys lost from the
    // reservations would show in the comparison below.
    ASSERT_EQ(outcome(store->updateHotelInfo("فندق", "0770", "بغداد", "", "")), "");
    const Json stays = written()["reservations"];
    EXPECT_EQ(stays, Json::parse(text)["reservations"]);
    EXPECT_EQ(HotelStore::status(*store->reservations()[2]), StayStatus::Unknown);
    EXPECT_EQ(store->days(*store->reservations()[0]), 0);
}

// Statuses and dates are read strictly. A value that is not a text or differs in case is Unknown,
// and a date needs two-digit months and must exist, so 29 February is accepted for 2024 and not
// for 2025.
TEST(StayStatusTest, EveryStatusReadsBackAsItsText)
{
    for (StayStatus s : {StayStatus::CheckedIn, StayStatus::CheckedOut, StayStatus::Reserved, StayStatus::Cancelled})
        EXPECT_EQ(stayStatusOf(std::string_view(stayStatusText(s))), s);
    EXPECT_EQ(stayStatusOf(Json(3)), StayStatus::Unknown);
    EXPECT_EQ(stayStatusOf(std::string_view("Reserved")), StayStatus::Unknown);
    EXPECT_EQ(parseStayDate("2025-02-29"), std::nullopt);
    EXPECT_EQ(parseStayDate("2025-2-09"), std::nullopt);
    EXPECT_EQ(parseStayDate("2024-02-29"), QDate(2024, 2, 29));
    EXPECT_EQ(formatStayDate(QDate(2027, 1, 5)), "2027-01-05");
}

}  // namespace
}  // namespace rivanta::test
