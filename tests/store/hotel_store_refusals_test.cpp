/*
 * Runs a table of store calls that have to be refused, with the exact Arabic message expected for
 * each one. For a case, the loop sets the clock, loads a hotel text, keeps the document text and
 * listens for change signals, then performs the action. Afterwards the message must match, and the
 * document, the signal count and the number of preference writes must show no trace of the
 * attempt. The load comes before the snapshot and the listener, so that its own effects are not
 * taken for those of the action.
 */
#include "hotel_data.h"
#include "store_fixture.h"

#include <limits>

namespace rivanta::test {
namespace {

using RefusalTest = StoreFixture;

// Floors 1 and 2; room 101 holds a checked-in guest (3 days so far), 102 is under maintenance,
// 103 was set occupied by hand, 201 is free. The hotel's details are still the defaults.
std::string hotelWithAGuest()
{
    // Stay 10 has no checkout, which makes 101 a room with a guest. Room 103 is occupied too but
    // has no open stay, and stay 11 is over, so 201 can still be booked. The last argument is the
    // default hotel name, which the receipt case needs in order to be refused.
    return hotelText(
        Json::array({floorJson(1, 1), floorJson(2, 2)}),
        Json::array({roomJson(1, "101", 1, 60000, "occupied", "علي حسن"), roomJson(2, "102", 1, 60000, "maintenance"),
                     roomJson(3, "103", 1, 60000, "occupied", "يدوي"), roomJson(4, "201", 2)}),
        Json::array({stayJson(10, "101", "2025-03-03T10:00:00.000"),
                     stayJson(11, "201", "2025-02-01T10:00:00.000", "2025-02-02T10:00:00.000")}),
        "اسم الفندق");
}

TEST_F(RefusalTest, EveryRefusalChangesNothing)
{
    using Action = std::function<QFuture<void>(HotelStore &)>;
    // Gives an empty pointer when no room has the number. saveRoom takes a null record to mean a
    // new room, so a case that edits a room must use a number from the loaded text.
    auto room = [](HotelStore &s, const char *number) {
        for (const RecordPtr &r : s.rooms()) {
            if ((*r)["number"] == number)
                return r;
        }
        return RecordPtr();
    };
    // Index 0 is stay 10, so the order of the stays in the loaded text matters.
    auto guestIn101 = [](HotelStore &s) { return s.reservations()[0]; };
    // issueDocument returns a QFuture<Json>; the conversion to QFuture<void> drops the result but
    // keeps the failure, so documents fit the same Action type. The inner lambda copies the
    // pointer to a string literal, which stays valid after this helper returns.
    auto issue = [](const char *type) -> Action {
        return [=](HotelStore &s) { return QFuture<void>(s.issueDocument(s.reservations()[0], type)); };
    };
    // A plain "price < 1000" is false for NaN and for infinity, so these two values need their own
    // refusal.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Leaves out the hotel name argument, so the name is not set to the default one here. The
    // invoice is then refused for the missing departure and not for the hotel details.
    const std::string named = hotelText(Json::array({floorJson(1, 1)}), Json::array({roomJson(1, "101", 1)}),
                                        Json::array({stayJson(10, "101", "2025-03-03T10:00:00.000")}));

    const struct {
        const char *name;
        // Some actions capture the helpers and numbers above by reference, so the table must not
        // outlive this test body.
        Action action;
        const char *message;
        // Left empty in most rows; the loop then falls back to hotelWithAGuest.
        std::optional<std::string> data = std::nullopt;  // when not hotelWithAGuest()
    } cases[] = {
        // Booking.
        {"book without a phone", [](HotelStore &s) { return s.book("سعاد", "77", "   ", "201"); },
         "يرجى إكمال البيانات"},
        {"book without a name", [](HotelStore &s) { return s.book(" ", "77", "0770", "201"); }, "يرجى إكمال البيانات"},
        {"book a room under maintenance", [](HotelStore &s) { return s.book("سعاد", "77", "0770", "102"); },
         "الغرفة غير متاحة حالياً"},
        {"book an occupied room", [](HotelStore &s) { return s.book("سعاد", "77", "0770", "101"); },
         "الغرفة غير متاحة حالياً"},
        {"book a room that does not exist", [](HotelStore &s) { return s.book("سعاد", "77", "0770", "999"); },
         "الغرفة غير متاحة حالياً"},
        // Documents.
        {"an unknown document", issue("quote"), "نوع المستند غير معروف"},
        {"hotel name left at the default", issue("receipt"), "أكمل معلومات الفندق من صفحة الإعدادات أولاً"},
        {"an invoice while checked in", issue("invoice"), "يتوفر تسجيل خروج النزيل بعد تسجيل المغادرة", named},
        // Payments.
        {"day 4 of a 3-day stay", [&](HotelStore &s) { return s.setDayPaid(guestIn101(s), 4, true); },
         "هذا اليوم غير موجود في مدة الإقامة"},
        {"day 0", [&](HotelStore &s) { return s.setDayPaid(guestIn101(s), 0, false); },
         "هذا اليوم غير موجود في مدة الإقامة"},
        // Rooms.
        {"room without a number", [](HotelStore &s) { return s.saveRoom(nullptr, "  ", 2, 60000, 1); },
         "أدخل رقم الغرفة والسعة والسعر بشكل صحيح"},
        {"capacity 0", [](HotelStore &s) { return s.saveRoom(nullptr, "104", 0, 60000, 1); },
         "أدخل رقم الغرفة والسعة والسعر بشكل صحيح"},
        {"price 999", [](HotelStore &s) { return s.saveRoom(nullptr, "104", 2, 999, 1); },
         "أدخل رقم الغرفة والسعة والسعر بشكل صحيح"},
        {"price 999 as JSON text reads it",
         [](HotelStore &s) { return s.saveRoom(nullptr, "104", 2, Json::parse("999"), 1); },
         "أدخل رقم الغرفة والسعة والسعر بشكل صحيح"},
        {"price 999.99", [](HotelStore &s) { return s.saveRoom(nullptr, "104", 2, 999.99, 1); },
         "أدخل رقم الغرفة والسعة والسعر بشكل صحيح"},
        {"price not a number", [&](HotelStore &s) { return s.saveRoom(nullptr, "104", 2, nan, 1); },
         "أدخل رقم الغرفة والسعة والسعر بشكل صحيح"},
        {"price infinite", [&](HotelStore &s) { return s.saveRoom(nullptr, "104", 2, inf, 1); },
         "أدخل رقم الغرفة والسعة والسعر بشكل صحيح"},
        {"price as text", [](HotelStore &s) { return s.saveRoom(nullptr, "104", 2, "85000", 1); },
         "أدخل رقم الغرفة والسعة والسعر بشكل صحيح"},
        {"add a number that exists", [](HotelStore &s) { return s.saveRoom(nullptr, "201", 2, 60000, 1); },
         "رقم الغرفة موجود"},
        {"renumber onto another room", [&](HotelStore &s) { return s.saveRoom(room(s, "102"), "101", 2, 60000, {}); },
         "رقم الغرفة موجود"},
        {"a floor that does not exist", [](HotelStore &s) { return s.saveRoom(nullptr, "301", 2, 60000, 3); },
         "الطابق المحدد غير موجود"},
        {"delete a room with a guest", [&](HotelStore &s) { return s.deleteRoom(room(s, "101")); },
         "لا يمكن حذف غرفة فيها نزيل حالياً"},
        {"free a room with a guest", [&](HotelStore &s) { return s.changeStatus(room(s, "101"), "available"); },
         "سجّل خروج النزيل أولاً"},
        {"service a room with a guest", [&](HotelStore &s) { return s.changeStatus(room(s, "101"), "maintenance"); },
         "سجّل خروج النزيل أولاً"},
        // Floors.
        {"blank floor name", [](HotelStore &s) { return s.renameFloor(s.floors()[0], " \t "); }, "اكتب اسم الطابق"},
        {"delete a floor with a guest", [](HotelStore &s) { return s.deleteFloor(s.floors()[0]); },
         "لا يمكن حذف طابق فيه نزلاء حالياً"},
        {"delete the only floor, even empty", [](HotelStore &s) { return s.deleteFloor(s.floors()[0]); },
         "يجب أن يبقى طابق واحد على الأقل", hotelText(Json::array({floorJson(1, 1)}), Json::array(), Json::array())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Stay 10 began on 3 March at 10:00, so it is 2 days and 5 hours old. The started third
        // day counts, which makes 3 the last valid day and 4 the first one outside the stay.
        clock.set(at("2025-03-05T15:07"));
        openAndLoad(c.data.value_or(hotelWithAGuest()));
        // Taken from the store and not from the input text, because loading can change the data,
        // for example by restoring a missing floor 1.
        const std::string before = store->documentText();
        int notified = 0;
        QObject::connect(store.get(), &HotelStore::changed, [&] { ++notified; });

        QFuture<void> refused = c.action(*store);
        // An assertion that stops the test, since the checks below mean nothing while the call is
        // still running.
        ASSERT_TRUE(waitFor(refused));
        EXPECT_EQ(failureOf(refused), QString::fromUtf8(c.message));
        // Gives work queued on the event loop its chance to run. Without this, the zero counts
        // below could hold just because a signal or a write was still waiting.
        QCoreApplication::processEvents();
        EXPECT_EQ(store->documentText(), before);
        EXPECT_EQ(notified, 0);
        // Compared with zero and not with an earlier count, so loading the hotel must not leave a
        // counted write either.
        EXPECT_EQ(prefs->writes(), 0);
    }
}

}  // namespace
}  // namespace rivanta::test
