/*
 * Takes a hotel store through bookings, check-outs, guest deletions and the issuing of receipts
 * and invoices, and checks both the records in memory and the text written to the preferences. A
 * test loads a hotel built as JSON, calls a store operation and waits for its future before
 * looking at the result. The clock is set by hand, and ids, dates and the year in document numbers
 * come from it, so expected values can be written out in full. Stays are often reached by
 * position: a booking is appended, and a deletion moves the later ones down.
 */
#include "hotel_data.h"
#include "store_fixture.h"

#include "store/numbers.h"

#include <limits>

namespace rivanta::test {
namespace {

// Tests rely on the figures in openHotel: its one stay is at index 0, in room 201 at 70000 a day
// with day 1 paid, so the first booking made after it lands at index 1.
class ReservationTest : public StoreFixture {
protected:
    // Rooms 101 (free), 102 (free) on floor 1 and 201 on floor 2 with a guest checked in.
    void openHotel(const char *hotelName = "فندق النخيل", std::int64_t nextReceipt = 1)
    {
        clock.set(at("2025-03-05T15:07"));
        openAndLoad(hotelText(Json::array({floorJson(1, 1), floorJson(2, 2)}),
                              Json::array({roomJson(1, "101", 1, 85000), roomJson(2, "102", 1, 40000),
                                           roomJson(3, "201", 2, 70000, "occupied", "سارة أحمد")}),
                              Json::array({stayJson(1741000000000000, "201", "2025-03-03T10:00:00.000", nullptr, {1},
                                                    {{"1", "2025-03-03T10:05:00.000"}}, 70000, 2, "سارة أحمد")}),
                              hotelName, nextReceipt));
    }

    // Throws when no room has the number, so a wrong number ends the test with an error and no
    // null pointer is handed on.
    const RecordPtr &room(const char *number) const
    {
        for (const RecordPtr &r : store->rooms()) {
            if ((*r)["number"] == number)
                return r;
        }
        throw std::runtime_error("no room");
    }
};

TEST_F(ReservationTest, BookingTrimsAndOccupiesTheRoom)
{
    openHotel();
    int notified = 0;
    QObject::connect(store.get(), &HotelStore::changed, [&] { ++notified; });
    // The clock counts microseconds. This value is expected back three times: whole as the id, as
    // the check-in time 15:07:00.123456, and with its last seven digits, 0123456, as the end of
    // the booking number.
    clock.set(1741176420123456);
    ASSERT_TRUE(waitFor(store->book("  محمد علي  ", " 1234 ", " 0770 ", "101")));
    EXPECT_EQ(notified, 1);
    ASSERT_EQ(store->reservations().size(), 2u);
    const Json &r = store->reservations().back()->json();
    // Comparing the dumped text pins the order of the keys and the integer form of the rate:
    // 85000.0 equals 85000 as a value but not as text.
    EXPECT_EQ(r.dump(), Json::parse(R"({"id":1741176420123456,"guest":"محمد علي","idno":"1234","phone":"0770",
        "room":"101","floorId":1,"rate":85000,"checkin":"2025-03-05T15:07:00.123456","checkout":null,
        "status":"checked-in","paidDays":[],"paidAt":{},"documents":{},"bookingNumber":"B-2025-0123456"})")
                            .dump());
    EXPECT_EQ((*room("101"))["status"], "occupied");
    EXPECT_EQ((*room("101"))["guest"], "محمد علي");
    EXPECT_EQ(written()["reservations"][1], r);
    // The day of arrival counts at once: no time has gone by, yet the stay is one day long and 1 ×
    // 85000 is due.
    EXPECT_EQ(store->days(*store->reservations().back()), 1);
    EXPECT_EQ(store->remaining(*store->reservations().back()), Json(85000));
}

TEST_F(ReservationTest, BookingsInTheSameMicrosecondGetDistinctIds)
{
    openHotel();
    ASSERT_TRUE(waitFor(store->book("أ", "1", "1", "101")));
    ASSERT_TRUE(waitFor(store->book("ب", "2", "2", "102")));
    const RecordList &all = store->reservations();
    EXPECT_NE((*all[1])["id"], (*all[2])["id"]);
    // Deleting one guest leaves the other.
    ASSERT_TRUE(waitFor(store->deleteGuest(all[1])));
    ASSERT_EQ(store->reservations().size(), 2u);
    EXPECT_EQ((*store->reservations()[1])["guest"], "ب");

    // A stay read from the file holds the id that now would give (and a stay edited since
    // holds it anew): the next free one is taken.
    clock.set(1741000000000000);
    // Room 101 is free again because the guest deleted above was the one in it. The clock now
    // reads the id of the loaded stay in 201, so this booking gets the next one up, ending in 1.
    ASSERT_TRUE(waitFor(store->book("ج", "3", "3", "101")));
    EXPECT_EQ((*store->reservations().back())["id"], 1741000000000001);
    ASSERT_TRUE(waitFor(store->setDayPaid(store->reservations().back(), 1, true)));
    ASSERT_TRUE(waitFor(store->checkout(store->reservations().back())));
    // The clock has not moved and the ids ending in 0 and 1 are both held, the second by a stay
    // that has since been edited and checked out, so the next free one ends in 2.
    ASSERT_TRUE(waitFor(store->book("د", "4", "4", "101")));
    EXPECT_EQ((*store->reservations().back())["id"], 1741000000000002);
}

// The store keeps its stay index and its snapshot's runs of versions across its own changes
// instead of building them again from every stay: after each change, what it writes, the clashes
// it finds and the ids it gives are those of a store just loaded from what it wrote.
TEST_F(ReservationTest, ChangesOverALongHistoryReadAsTheWrittenDataReadsAfresh)
{
    clock.set(at("2025-03-05T15:07"));
    // The 2500 finished stays alternate between 103 (even index) and 102 (odd index), and the
    // guest still in 201 follows at index 2500. The first booking made below therefore gets index
    // 2501.
    Json stays = Json::array();
    for (std::int64_t i = 0; i < 2500; ++i)
        stays.push_back(stayJson(1700000000000000 + i, i % 2 ? "102" : "103", "2024-01-01T10:00:00.000",
                                 "2024-01-02T10:00:00.000"));
    stays.push_back(stayJson(1741000000000000, "201", "2025-03-03T10:00:00.000"));
    openAndLoad(hotelText(Json::array({floorJson(1, 1), floorJson(2, 2)}),
                          Json::array({roomJson(1, "101", 1), roomJson(2, "102", 1), roomJson(3, "103", 1),
                                       roomJson(4, "201", 2, 60000, "occupied", "علي حسن")}),
                          stays));
    // Taken once, because a later step turns the clock back to 3 March while the ranges below must
    // keep to dates counted from 5 March.
    const QDate today = store->today();
    auto newest = [this] { return store->reservations().back(); };
    // The steps build on one another and must stay in this order. Each lambda looks up its stay
    // when it runs, so an index means the position at that moment: once the stay at 40 is deleted,
    // the later ones move down by one and the guest in 201 is at 2499 instead of 2500.
    const std::vector<std::pair<const char *, std::function<QFuture<void>()>>> changes{
        {"a booking", [&] { return store->book("أ", "1", "1", "101"); }},
        {"a day paid in the middle of the history", [&] { return store->setDayPaid(store->reservations()[1300], 1, true); }},
        {"a booking ahead", [&] { return store->bookAhead("ب", "2", "2", "102", today.addDays(3), today.addDays(5)); }},
        {"a day paid on the newest stay", [&] { return store->setDayPaid(store->reservations()[2501], 1, true); }},
        {"a check-out", [&] { return store->checkout(store->reservations()[2501]); }},
        {"a guest deleted from the middle", [&] { return store->deleteGuest(store->reservations()[40]); }},
        {"a booking on an id taken", [&] {
             clock.set(1741000000000000);
             return store->book("ج", "3", "3", "101", today.addDays(2));
         }},
        {"a booking ahead cancelled", [&] { return store->cancelBooking(store->reservations()[2500]); }},
        {"the newest guest deleted", [&] { return store->deleteGuest(newest()); }},
        {"a booking after a change made outside the store's operations", [&] {
             // Edits the record directly, past the store's operations, so whatever the store
             // remembers about ids is out of date. The guest in 201 now holds the very id the
             // clock is about to give, the one ending in 5, and the booking has to take 6.
             store->reservations()[2499]->edit([](Json &r) { r["id"] = 1741000000000005; });
             clock.set(1741000000000005);
             return store->book("د", "4", "4", "101");
         }},
    };
    const std::vector<std::pair<const char *, StayRange>> ranges{
        {"101 from today, open", {today, {}, true}}, {"102 in three days", {today.addDays(3), today.addDays(4), false}},
        {"201 tomorrow", {today.addDays(1), today.addDays(2), false}}};
    const char *rangeRooms[] = {"101", "102", "201"};
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(waitFor(change()));
        const std::string text = store->documentText();
        EXPECT_EQ(prefs->values().at(kDataKey), text);
        MemoryPreferences freshPrefs({{kDataKey, text}});
        // The second store gets the same clock, so a difference in its answers cannot come from
        // the time.
        HotelStore fresh(freshPrefs, clock);
        fresh.load();
        EXPECT_EQ(fresh.documentText(), text);
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            SCOPED_TRACE(ranges[i].first);
            const Record *live = store->overlappingStay(rangeRooms[i], ranges[i].second);
            const Record *read = fresh.overlappingStay(rangeRooms[i], ranges[i].second);
            // The two stores hold separate records, so the pointers themselves cannot be compared.
            // Both must first agree on whether there is a clash at all; only then are the ids
            // read.
            ASSERT_EQ(live == nullptr, read == nullptr);
            if (live) {
                EXPECT_EQ((*live)["id"], (*read)["id"]);
            }
        }
        EXPECT_EQ(store->nextArrival("102", today), fresh.nextArrival("102", today));
    }
    // Each booking took the first id free at its moment.
    EXPECT_EQ((*store->reservations().back())["id"], 1741000000000006);
}

TEST_F(ReservationTest, CheckoutFreesTheRoomOnceAndASecondCallDoesNothing)
{
    openHotel();
    const RecordPtr stay = store->reservations()[0];
    clock.set(at("2025-03-05T16:00"));
    ASSERT_TRUE(waitFor(store->checkout(stay)));
    EXPECT_EQ((*stay)["status"], "checked-out");
    EXPECT_EQ((*stay)["checkout"], "2025-03-05T16:00:00.000");
    EXPECT_EQ((*room("201"))["status"], "available");
    EXPECT_EQ((*room("201"))["guest"], "");
    // From 3 March 10:00 to 5 March 16:00 is 54 hours: two full days and a started third.
    EXPECT_EQ(store->days(*stay), 3);

    // Lets anything still queued run, so the counts taken next belong to the first check-out and a
    // later write can be laid to the second call.
    QCoreApplication::processEvents();
    const int writes = prefs->writes();
    const std::string before = store->documentText();
    int notified = 0;
    QObject::connect(store.get(), &HotelStore::changed, [&] { ++notified; });
    // One day in microseconds. If the second call set a new check-out time, the written text and
    // the number of days would both change.
    clock.advance(86'400'000'000);
    QFuture<void> again = store->checkout(stay);
    ASSERT_TRUE(waitFor(again));
    EXPECT_EQ(failureOf(again), std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(store->documentText(), before);
    EXPECT_EQ(prefs->writes(), writes);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(store->days(*stay), 3);
}

TEST_F(ReservationTest, CheckoutOfAGuestWhoseRoomIsGoneLeavesTheRoomsAlone)
{
    // Written by an older version: the guest's room was renumbered without the reservation.
    clock.set(at("2025-03-05T15:07"));
    openAndLoad(hotelText(Json::array(), Json::array({roomJson(1, "101", 1, 85000, "occupied", "سارة")}),
                          Json::array({stayJson(10, "999", "2025-03-04T10:00:00.000", nullptr, {}, {}, 50000)})));
    const std::string rooms = Json(jsons(store->rooms())).dump();
    const RecordPtr stay = store->reservations()[0];
    QFuture<void> out = store->checkout(stay);
    ASSERT_TRUE(waitFor(out));
    EXPECT_EQ(failureOf(out), std::nullopt);
    EXPECT_EQ((*stay)["status"], "checked-out");
    EXPECT_EQ(Json(jsons(store->rooms())).dump(), rooms);
    EXPECT_EQ(written()["reservations"][0]["status"], "checked-out");
    // No room 999 exists to give a price, so the stay's own rate is used. From 4 March 10:00 to 5
    // March 15:07 is one day and a started second, hence 2 × 50000.
    EXPECT_EQ(store->total(*stay), Json(2 * 50000));
}

TEST_F(ReservationTest, DeletingAGuestFreesTheRoomOnlyWhileCheckedIn)
{
    openHotel();
    ASSERT_TRUE(waitFor(store->book("محمد", "1", "0770", "101")));
    ASSERT_TRUE(waitFor(store->checkout(store->reservations()[1])));
    // Someone else now occupies 101; deleting the old, checked-out stay must not free it.
    ASSERT_TRUE(waitFor(store->book("زينب", "2", "0771", "101")));
    ASSERT_TRUE(waitFor(store->deleteGuest(store->reservations()[1])));
    EXPECT_EQ((*room("101"))["status"], "occupied");
    EXPECT_EQ((*room("101"))["guest"], "زينب");
    ASSERT_EQ(store->reservations().size(), 2u);

    ASSERT_TRUE(waitFor(store->deleteGuest(store->reservations()[0])));
    EXPECT_EQ((*room("201"))["status"], "available");
    EXPECT_EQ((*room("201"))["guest"], "");
    ASSERT_EQ(store->reservations().size(), 1u);
    EXPECT_EQ((*store->reservations()[0])["guest"], "زينب");
    EXPECT_EQ(written()["reservations"].size(), 1u);
}

TEST_F(ReservationTest, DocumentsAreNumberedOncePerStayAndCopyTheHotelDetails)
{
    openHotel();
    const RecordPtr stay = store->reservations()[0];
    QFuture<Json> receipt = store->issueDocument(stay, "receipt");
    ASSERT_TRUE(waitFor(receipt));
    EXPECT_EQ(receipt.result().dump(), Json::parse(R"({"type":"receipt","number":"R-2025-00001",
        "issuedAt":"2025-03-05T15:07:00.000","bookingNumber":"B-2025-1741000000000000",
        "hotel":{"name":"فندق النخيل","phone":"07701234567","address":"بغداد","email":"","receiptNote":"أهلاً"},
        "guest":"سارة أحمد","identity":"A123","phone":"0770","room":"201","floor":2,
        "checkin":"2025-03-03T10:00:00.000","status":"checked-in"})")
                                           .dump());
    EXPECT_EQ(store->nextReceiptNumber(), 2);
    EXPECT_EQ(HotelStore::documentFor(*stay, "receipt"), receipt.result());
    EXPECT_EQ(HotelStore::documentNumber(*stay, "receipt"), "R-2025-00001");
    EXPECT_EQ(HotelStore::documentNumber(*stay, "invoice"), std::nullopt);
    EXPECT_EQ(written()["reservations"][0]["documents"]["receipt"], receipt.result());

    // Asked again, after the hotel name went back to the default: the same document, nothing consumed.
    openHotel("اسم الفندق", 7);
    // The stay is fetched again after the reload and comes without a receipt, so the one issued
    // above is put into it by hand. A newly issued one would be R-2025-00007.
    const RecordPtr reloaded = store->reservations()[0];
    reloaded->edit([&](Json &r) { r["documents"]["receipt"] = receipt.result(); });
    QCoreApplication::processEvents();
    const int writes = prefs->writes();
    QFuture<Json> again = store->issueDocument(reloaded, "receipt");
    ASSERT_TRUE(waitFor(again));
    EXPECT_EQ(again.result(), receipt.result());
    EXPECT_EQ(store->nextReceiptNumber(), 7);
    EXPECT_EQ(store->nextInvoiceNumber(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(prefs->writes(), writes);
}

TEST_F(ReservationTest, TheInvoiceHoldsTheFiguresOfTheMomentAndKeepsThem)
{
    openHotel();
    const RecordPtr stay = store->reservations()[0];
    ASSERT_TRUE(waitFor(store->issueDocument(stay, "receipt")));
    ASSERT_TRUE(waitFor(store->setDayPaid(stay, 2, true)));
    // This is 71 hours after check-in, one short of three full days. The stay counts three days
    // although it touches four dates.
    clock.set(at("2025-03-06T09:00"));
    ASSERT_TRUE(waitFor(store->checkout(stay)));
    const Json days = store->days(*stay), rate = store->rate(*stay), total = store->total(*stay),
               remaining = store->remaining(*stay);
    QFuture<Json> invoice = store->issueDocument(stay, "invoice");
    ASSERT_TRUE(waitFor(invoice));
    // result() returns a copy, which the const reference keeps alive, so doc does not follow later
    // edits of the stay and can be compared with it at the end.
    const Json &doc = invoice.result();
    EXPECT_EQ(doc["number"], "I-2025-00001");
    EXPECT_EQ(store->nextInvoiceNumber(), 2);
    EXPECT_EQ(store->nextReceiptNumber(), 2);
    EXPECT_EQ(doc["checkout"], "2025-03-06T09:00:00.000");
    EXPECT_EQ(doc["status"], "checked-out");
    EXPECT_EQ(doc["days"], days);
    EXPECT_EQ(doc["rate"], rate);
    EXPECT_EQ(doc["total"], total);
    // Three days at 70000 make 210000. Day 1 was paid in the loaded data and day 2 above, so 70000
    // remains and 140000 is paid.
    EXPECT_EQ(doc["paid"], Json(total.get<std::int64_t>() - remaining.get<std::int64_t>()));
    EXPECT_EQ(doc["days"], 3);
    EXPECT_EQ(doc["paid"].dump(), "140000");
    std::vector<std::string> keys;
    for (const auto &item : doc.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "number", "issuedAt", "bookingNumber", "hotel", "guest",
                                              "identity", "phone", "room", "floor", "checkin", "status", "checkout",
                                              "days", "rate", "total", "paid"}));

    // Later changes to the price, the payments and the hotel leave the issued invoice as it was.
    ASSERT_TRUE(waitFor(store->saveRoom(room("201"), "201", 2, Json(99000), std::nullopt)));
    ASSERT_TRUE(waitFor(store->setDayPaid(stay, 3, true)));
    ASSERT_TRUE(waitFor(store->updateHotelInfo("فندق آخر", "", "", "", "")));
    EXPECT_EQ(HotelStore::documentFor(*stay, "invoice"), doc);
    EXPECT_EQ(written()["reservations"][0]["documents"]["invoice"], doc);
}

TEST_F(ReservationTest, CountersRunPastFiveDigitsAndStartAgainAfterAReset)
{
    openHotel("فندق النخيل", 123456);
    QFuture<Json> big = store->issueDocument(store->reservations()[0], "receipt");
    ASSERT_TRUE(waitFor(big));
    EXPECT_EQ(big.result()["number"], "R-2025-123456");

    ASSERT_TRUE(waitFor(store->resetDatabase()));
    // The reset also clears the guests, so a room and a guest are set up before a receipt can be
    // issued. The new booking is then at index 0.
    ASSERT_TRUE(waitFor(store->updateHotelInfo("فندق", "", "", "", "")));
    ASSERT_TRUE(waitFor(store->saveRoom(nullptr, "1", 1, Json(1000), std::nullopt)));
    ASSERT_TRUE(waitFor(store->book("علي", "1", "1", "1")));
    QFuture<Json> first = store->issueDocument(store->reservations()[0], "receipt");
    ASSERT_TRUE(waitFor(first));
    EXPECT_EQ(first.result()["number"], "R-2025-00001");
    EXPECT_EQ(first.result()["floor"], 1);
}

TEST_F(ReservationTest, ACounterAtItsLimitRefusesRatherThanWrapping)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // kMax - 1 is the last number that can be issued: the counter then stands at kMax, and raising
    // it again would overflow a signed integer, which is undefined in C++.
    openHotel("فندق النخيل", kMax - 1);
    QFuture<Json> last = store->issueDocument(store->reservations()[0], "receipt");
    ASSERT_TRUE(waitFor(last));
    EXPECT_EQ(last.result()["number"], "R-2025-" + std::to_string(kMax - 1));
    EXPECT_EQ(store->nextReceiptNumber(), kMax);

    // A second guest is needed, as the first already has a receipt and would just be given it
    // again.
    ASSERT_TRUE(waitFor(store->book("علي", "1", "0770", "101")));
    const int writes = prefs->writes();
    const RecordPtr guest = store->reservations().back();
    // A copy by value, so the check below would notice a document attached to the guest before the
    // refusal.
    const Json before = guest->json();
    QFuture<Json> refused = store->issueDocument(guest, "receipt");
    EXPECT_EQ(failureOf(QFuture<void>(refused)), QString("تعذر إنشاء المستند"));
    EXPECT_THROW(refused.waitForFinished(), StoreError);
    EXPECT_EQ(store->nextReceiptNumber(), kMax);
    EXPECT_EQ(guest->json(), before);
    EXPECT_EQ(prefs->writes(), writes);
}

TEST_F(ReservationTest, AFailedWriteKeepsTheIssuedNumberConsumed)
{
    openHotel();
    prefs->failNextWrite();
    QFuture<Json> receipt = store->issueDocument(store->reservations()[0], "receipt");
    // waitFor tells only that the future has finished. It is true here although the write failed,
    // so success has to be asked of failureOf.
    ASSERT_TRUE(waitFor(receipt));
    EXPECT_EQ(failureOf(QFuture<void>(receipt)), QString("تعذر حفظ البيانات"));
    // The number is taken and the receipt attached to the stay even though the write fails, and
    // neither is undone. Going back to 1 could give two guests the same number.
    EXPECT_EQ(store->nextReceiptNumber(), 2);
    EXPECT_EQ(HotelStore::documentNumber(*store->reservations()[0], "receipt"), "R-2025-00001");
}

}  // namespace
}  // namespace rivanta::test
