/*
 * Checks that the views over stored JSON records hand back the raw value under the right key, give
 * null for absent or ill-shaped data, and turn status words into enums. The getter tests run from
 * tables of key and getter: a document is filled from the table, a view is laid over it, and the
 * same table says what must come back. The last test goes through a loaded store instead, to see
 * that a status word outside the enum blocks a booking yet survives a write.
 */
#include "hotel_data.h"
#include "store_fixture.h"

#include "store/record_views.h"

#include <functional>
#include <string>
#include <vector>

namespace rivanta::test {
namespace {

TEST(RoomStatusTest, EveryStatusReadsBackAsItsTextAndOthersAreUnknown)
{
    for (RoomStatus s : {RoomStatus::Available, RoomStatus::Occupied, RoomStatus::Maintenance})
        EXPECT_EQ(roomStatusOf(roomStatusText(s)), s);
    // The round trip above would still pass if both functions agreed on a wrong word, so one
    // stored spelling is pinned as a literal.
    EXPECT_STREQ(roomStatusText(RoomStatus::Occupied), "occupied");
    EXPECT_STREQ(roomStatusText(RoomStatus::Unknown), "");
    // Matching is exact, so a capital letter is enough to miss, and a number or null gives Unknown
    // as a strange word does.
    for (const Json &odd : {Json("Available"), Json(""), Json(1), Json(), Json("checked-in")})
        EXPECT_EQ(roomStatusOf(odd), RoomStatus::Unknown) << odd.dump();
}

// Each getter reads its own key: a record whose every value names its key tells a misspelt or
// swapped key apart.
template <typename View>
void expectGettersReadTheirKeys(const std::vector<std::pair<const char *, std::function<const Json &(const View &)>>> &table)
{
    // Numeric fields such as price get strings too: a getter has to return the stored Json as it
    // is, without converting it.
    Json value = Json::object();
    for (const auto &[key, getter] : table)
        value[key] = std::string("value of ") + key;
    const Record record(value);
    const View view(record);
    for (const auto &[key, getter] : table)
        EXPECT_EQ(getter(view), Json(std::string("value of ") + key)) << key;

    // A missing key must read as null. The getter returns a reference, which is used before the
    // temporary view goes at the end of the full expression.
    const Record empty(Json::object());
    for (const auto &[key, getter] : table)
        EXPECT_TRUE(getter(View(empty)).is_null()) << key;
}

TEST(RecordViewTest, GettersReadTheirKeys)
{
    using R = ReservationView;
    // The view type is spelled out because it can't be deduced from a braced list.
    expectGettersReadTheirKeys<R>({
        {"id", &R::id},
        {"bookingNumber", &R::bookingNumber},
        {"guest", &R::guest},
        {"phone", &R::phone},
        {"idno", &R::idno},
        {"room", &R::room},
        {"floorId", &R::floorId},
        {"status", &R::statusText},
        {"checkin", &R::checkin},
        {"checkout", &R::checkout},
        {"arrival", &R::arrival},
        {"departure", &R::departure},
        {"rate", &R::rate},
    });
    using Room = RoomView;
    expectGettersReadTheirKeys<Room>({
        {"id", &Room::id},
        {"number", &Room::number},
        {"floorId", &Room::floorId},
        {"capacity", &Room::capacity},
        {"price", &Room::price},
        {"guest", &Room::guest},
        {"status", &Room::statusText},
    });
    using F = FloorView;
    expectGettersReadTheirKeys<F>({{"id", &F::id}, {"number", &F::number}, {"name", &F::name}});
    using H = HotelInfoView;
    expectGettersReadTheirKeys<H>({{"name", &H::name},
                                   {"phone", &H::phone},
                                   {"address", &H::address},
                                   {"email", &H::email},
                                   {"receiptNote", &H::receiptNote}});
}

TEST(RecordViewTest, IssuedDocumentGettersReadTheirKeysAndToleratePoorShapes)
{
    using D = IssuedDocumentView;
    // This view is built straight from a Json, while the helper above wraps its value in a Record
    // first, so the table is walked here by hand with member pointers.
    const std::vector<std::pair<const char *, const Json &(D::*)() const>> table{
        {"type", &D::type},       {"number", &D::number}, {"issuedAt", &D::issuedAt}, {"bookingNumber", &D::bookingNumber},
        {"guest", &D::guest},     {"phone", &D::phone},   {"room", &D::room},         {"checkin", &D::checkin},
        {"checkout", &D::checkout}, {"days", &D::days},   {"rate", &D::rate},         {"total", &D::total},
        {"paid", &D::paid},
    };
    Json document = Json::object();
    for (const auto &[key, getter] : table)
        document[key] = std::string("value of ") + key;
    // The hotel's fields sit one level down, and each has its own letter so that a swapped pair
    // shows in the array compared below.
    document["hotel"] = Json{{"name", "n"}, {"phone", "p"}, {"address", "a"}, {"email", "e"}, {"receiptNote", "r"}};
    const D view(document);
    for (const auto &[key, getter] : table)
        EXPECT_EQ((view.*getter)(), Json(std::string("value of ") + key)) << key;
    EXPECT_EQ(Json::array({view.hotelName(), view.hotelPhone(), view.hotelAddress(), view.hotelEmail(), view.hotelNote()}),
              Json::array({"n", "p", "a", "e", "r"}));

    // The first two have no keys to look up at all; the third is an object whose hotel is a
    // string, so the nested lookup must give null too.
    for (const Json &poor : {Json(), Json::array({1}), Json{{"hotel", "not an object"}}}) {
        const D shapeless(poor);
        EXPECT_TRUE(shapeless.number().is_null()) << poor.dump();
        EXPECT_TRUE(shapeless.hotelName().is_null()) << poor.dump();
    }
}

TEST(RecordViewTest, StatusesReadThroughTheOneMapping)
{
    const Record stay(stayJson(1, "101", "2025-03-01T12:00:00.000", "2025-03-03T12:00:00.000"));
    EXPECT_EQ(ReservationView(stay).status(), StayStatus::CheckedOut);
    const Record room(roomJson(1, "101", 1, 60000, "maintenance"));
    EXPECT_EQ(RoomView(room).status(), RoomStatus::Maintenance);
}

class RoomStatusStoreTest : public StoreFixture {};

// A room status the program does not know is neither lost nor rewritten, and the room is not
// taken as free.
TEST_F(RoomStatusStoreTest, UnknownRoomStatusIsKeptAsWritten)
{
    openAndLoad(hotelText(Json::array({floorJson(1, 1)}), Json::array({roomJson(1, "101", 1, 60000, "renovating")}),
                          Json::array()));
    const RecordPtr room = store->rooms().front();
    EXPECT_EQ(RoomView(*room).status(), RoomStatus::Unknown);
    EXPECT_EQ(RoomView(*room).statusText(), "renovating");
    const QFuture<void> booking = store->book("منى", "77", "0780", "101");
    ASSERT_TRUE(waitFor(booking));
    EXPECT_EQ(failureOf(booking), QStringLiteral("الغرفة غير متاحة حالياً"));
    // This change touches no room but makes the store write its data, which shows what becomes of
    // the odd status.
    const QFuture<void> change = store->updateHotelInfo("فندق", "0770", "بغداد", "", "");
    ASSERT_TRUE(waitFor(change));
    ASSERT_EQ(failureOf(change), std::nullopt);
    // Had the status been written back through the enum, Unknown would have turned it into an
    // empty text.
    EXPECT_EQ(written()["rooms"][0]["status"], "renovating");
}

}  // namespace
}  // namespace rivanta::test
