/*
 * Checks how the store adds, renumbers and deletes rooms and floors, and what becomes of the stays
 * that refer to them. A stay names its room by number and its floor by id, so renumbering a room
 * has to be carried into its stays. A floor's id and number may differ, and several tests use such
 * floors to tell the two apart. Prices and capacities typed by people pass through parseRoomPrice
 * and parseRoomCapacity, which turn unreadable text into 0, and the store then refuses the room.
 */
#include "hotel_data.h"
#include "store_fixture.h"

#include "store/numbers.h"
#include "store/room_form.h"

#include <limits>

namespace rivanta::test {
namespace {

class RoomTest : public StoreFixture {
protected:
    // Throws if no room has the number. The lookup goes by the current number, so a test that
    // renumbers a room has to copy the pointer first.
    const RecordPtr &room(const char *number) const
    {
        for (const RecordPtr &r : store->rooms()) {
            if ((*r)["number"] == number)
                return r;
        }
        throw std::runtime_error("no room");
    }

    std::vector<std::string> roomNumbers() const
    {
        std::vector<std::string> out;
        for (const RecordPtr &r : store->rooms())
            out.push_back(textOf((*r)["number"]));
        return out;
    }
};

TEST_F(RoomTest, AddingARoomKeepsAWholePriceAnInteger)
{
    // The floor numbered 3 has id 5, so the 5 passed for room 305 below is an id, not a floor
    // number.
    openAndLoad(hotelText(Json::array({floorJson(2, 2), floorJson(5, 3)}), Json::array(), Json::array()));
    clock.set(1741176420000001);
    ASSERT_TRUE(waitFor(store->saveRoom(nullptr, "1", 1, parseRoomPrice("1000"), std::nullopt)));
    clock.advance(1);
    ASSERT_TRUE(waitFor(store->saveRoom(nullptr, "305", 3, parseRoomPrice("85000.5"), 5)));
    // Without a floor the room goes to the lowest-numbered floor (floor 1, restored at load).
    EXPECT_EQ(
        store->rooms()[0]->json().dump(),
        R"({"id":1741176420000001,"number":"1","capacity":1,"price":1000,"status":"available","guest":"","floorId":1})");
    EXPECT_EQ(
        store->rooms()[1]->json().dump(),
        R"({"id":1741176420000002,"number":"305","capacity":3,"price":85000.5,"status":"available","guest":"","floorId":5})");
    // The comma after the number matters: a price written as 1000.0 would not match.
    EXPECT_EQ(prefs->values().at(kDataKey).find(R"("price":1000,)") != std::string::npos, true);
    EXPECT_EQ(Json(jsons(store->rooms())), written()["rooms"]);
}

TEST_F(RoomTest, RenumberingARoomTakesItsGuestAndHistoryAlong)
{
    clock.set(at("2025-03-05T15:07"));
    openAndLoad(hotelText(Json::array({floorJson(1, 1)}),
                          Json::array({roomJson(1, "101", 1, 60000, "occupied", "علي حسن"), roomJson(2, "102", 1)}),
                          Json::array({stayJson(10, "101", "2025-01-01T10:00:00.000", "2025-01-03T10:00:00.000"),
                                       stayJson(11, "102", "2025-02-01T10:00:00.000", "2025-02-02T10:00:00.000"),
                                       stayJson(12, "101", "2025-03-04T10:00:00.000")})));
    // Copied before the change, since looking up 101 would throw once the room is called 105.
    const RecordPtr renamed = room("101");
    const Json idBefore = (*renamed)["id"];
    // Keeping its own number is not a duplicate of itself.
    ASSERT_TRUE(waitFor(store->saveRoom(renamed, "101", 3, Json(65000), std::nullopt)));
    // The stays at 0 and 2 name room 101, one finished and one running, and both must be renamed
    // with it. Left behind, they would point to no room, and checking out the guest at 2 could not
    // free it.
    ASSERT_TRUE(waitFor(store->saveRoom(renamed, "105", 3, Json(65000), std::nullopt)));

    const Json expected{{"id", idBefore},       {"number", "105"},    {"capacity", 3}, {"price", 65000},
                        {"status", "occupied"}, {"guest", "علي حسن"}, {"floorId", 1}};
    EXPECT_EQ(renamed->json().dump(), expected.dump());
    std::vector<std::string> rooms;
    for (const RecordPtr &r : store->reservations())
        rooms.push_back((*r)["room"].get<std::string>());
    EXPECT_EQ(rooms, (std::vector<std::string>{"105", "102", "105"}));
    // The guest can still leave through the room's new number.
    ASSERT_TRUE(waitFor(store->checkout(store->reservations()[2])));
    EXPECT_EQ((*renamed)["status"], "available");
    EXPECT_EQ(store->rate(*store->reservations()[0]), Json(65000));
    EXPECT_EQ(written()["reservations"][0]["room"], "105");
}

TEST_F(RoomTest, DeletingARoomKeepsItsStaysWithTheirRateAndFloor)
{
    clock.set(at("2025-03-05T15:07"));
    openAndLoad(hotelText(
        Json::array({floorJson(1, 1), floorJson(2, 2)}),
        Json::array({roomJson(1, "201", 2, 75000), roomJson(2, "202", 2)}),
        Json::array({stayJson(10, "201", "2025-01-01T10:00:00.000", "2025-01-03T10:00:00.000", {}, {}, 50000, 2),
                     stayJson(11, "201", "2025-02-01T10:00:00.000", "2025-02-02T10:00:00.000")})));
    // An older version left these two keys out.
    store->reservations()[1]->edit([](Json &r) {
        r.erase("rate");
        r.erase("floorId");
    });
    // The second stay has lost its rate and floor, and the room is the last place to read them
    // from, so the deletion has to copy 75000 and floor 2 into it. The first stay has a rate of
    // its own, 50000, which the room's price must not replace.
    ASSERT_TRUE(waitFor(store->deleteRoom(room("201"))));
    EXPECT_EQ(roomNumbers(), (std::vector<std::string>{"202"}));
    ASSERT_EQ(store->reservations().size(), 2u);
    EXPECT_EQ((*store->reservations()[0])["rate"], 50000);
    EXPECT_EQ((*store->reservations()[1])["rate"], 75000);
    EXPECT_EQ((*store->reservations()[1])["floorId"], 2);
    EXPECT_EQ((*store->reservations()[1])["room"], "201");
    EXPECT_EQ(store->reservationFloorNumber(*store->reservations()[1]), 2);
    EXPECT_EQ(store->rate(*store->reservations()[1]), Json(75000));
}

TEST_F(RoomTest, ChangingStatusByHand)
{
    openAndLoad(hotelText(Json::array({floorJson(1, 1)}),
                          Json::array({roomJson(1, "101", 1, 60000, "occupied", "يدوي"), roomJson(2, "102", 1)}),
                          Json::array({stayJson(10, "102", "2025-02-01T10:00:00.000", "2025-02-02T10:00:00.000")})));
    // Room 101 is marked occupied with no stay behind it, so it can be set to maintenance, which
    // also wipes the guest's name.
    ASSERT_TRUE(waitFor(store->changeStatus(room("101"), "maintenance")));
    EXPECT_EQ((*room("101"))["status"], "maintenance");
    EXPECT_EQ((*room("101"))["guest"], "");
    ASSERT_TRUE(waitFor(store->changeStatus(room("101"), "occupied")));
    EXPECT_EQ((*room("101"))["status"], "occupied");

    ASSERT_TRUE(waitFor(store->book("سعاد", "1", "2", "102")));
    // Setting "occupied" is never refused and keeps the guest.
    ASSERT_TRUE(waitFor(store->changeStatus(room("102"), "occupied")));
    EXPECT_EQ((*room("102"))["guest"], "سعاد");
    EXPECT_EQ(written()["rooms"][1]["guest"], "سعاد");
}

TEST_F(RoomTest, DeletingFloorOneTakesItsRoomsAndItComesBackEmptyAtTheNextLoad)
{
    clock.set(at("2025-03-05T15:07"));
    openAndLoad(hotelText(
        Json::array({floorJson(1, 1), floorJson(2, 2)}),
        Json::array({roomJson(1, "101", 1, 60000, "occupied", "يدوي"), roomJson(2, "201", 2), roomJson(3, "102", 1)}),
        Json::array({stayJson(10, "101", "2025-02-01T10:00:00.000", "2025-02-02T10:00:00.000")})));
    // A room set occupied by hand, without a guest checked in, does not block the deletion.
    ASSERT_TRUE(waitFor(store->deleteFloor(store->floors()[0])));
    // Both rooms of floor 1 go with it, while the finished stay in 101 is kept in the list.
    EXPECT_EQ(roomNumbers(), (std::vector<std::string>{"201"}));
    ASSERT_EQ(store->floors().size(), 1u);
    EXPECT_EQ((*store->floors()[0])["id"], 2);
    ASSERT_EQ(store->reservations().size(), 1u);

    const std::string saved = prefs->values().at(kDataKey);
    openAndLoad(saved);
    EXPECT_EQ(Json(jsons(store->floors())).dump(), Json::array({floorJson(1, 1), floorJson(2, 2)}).dump());
    EXPECT_TRUE(store->roomsOnFloor(1).empty());
}

TEST_F(RoomTest, NewFloorsGoAboveEveryNumberAndId)
{
    const struct {
        const char *name;
        Json floors;
        // The id and the number of the new floor, which are the same: one above the largest id or
        // number present. With id 5 and number 2 that is 6, where counting by number alone would
        // give 3. With no floors stored, the load has already put floor 1 back, so the result is
        // 2.
        std::int64_t added;
    } cases[] = {
        {"floors 1 and 3", Json::array({floorJson(1, 1), floorJson(3, 3)}), 4},
        {"only floor 1", Json::array(), 2},
        // A stored floor whose id is not its number must not get a twin with the same id.
        {"floor id 5 with number 2", Json::array({floorJson(1, 1), floorJson(5, 2)}), 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openAndLoad(hotelText(c.floors, Json::array(), Json::array()));
        QFuture<std::int64_t> added = store->addFloor();
        ASSERT_TRUE(waitFor(added));
        EXPECT_EQ(added.result(), c.added);
        EXPECT_EQ(store->floors().back()->json(), floorJson(c.added, c.added));
        EXPECT_EQ(written()["floors"].back(), floorJson(c.added, c.added));
    }
}

TEST_F(RoomTest, FloorQuestions)
{
    openAndLoad(hotelText(
        Json::array({floorJson(1, 1, "الأرضي"), floorJson(4, 2), floorJson(3, 3)}),
        Json::array({roomJson(1, "301", 3), roomJson(2, "201", 4), roomJson(3, "302", 3)}),
        Json::array({stayJson(10, "201", "2025-02-01T10:00:00.000", "2025-02-02T10:00:00.000", {}, {}, 60000, 4),
                     stayJson(11, "1205", "2025-02-01T10:00:00.000", "2025-02-02T10:00:00.000", {}, {}, 60000, 9)})));
    ASSERT_TRUE(waitFor(store->renameFloor(store->floors()[2], "  العلوي  ")));
    EXPECT_EQ(store->floorName(3), "العلوي");
    EXPECT_EQ(store->floorName(1), "الأرضي");
    // Edited directly so that the stored name really is blank. The name shown instead is made from
    // the floor's number, 2, not from its id, 4.
    store->floors()[1]->edit([](Json &f) { f["name"] = "  "; });
    EXPECT_EQ(store->floorName(4), "الطابق 2");
    EXPECT_EQ(store->floorNumber(4), 2);

    const RecordList onThree = store->roomsOnFloor(3);
    ASSERT_EQ(onThree.size(), 2u);
    EXPECT_EQ(onThree[0], store->rooms()[0]);
    EXPECT_EQ(onThree[1], store->rooms()[2]);

    EXPECT_EQ(store->reservationFloorNumber(*store->reservations()[0]), 2);  // floor id 4 is number 2
    EXPECT_EQ(store->reservationFloorNumber(*store->reservations()[1]), 9);  // floor 9 is gone
    // Without a floor id the room number decides: 1205 gives 12, the part before the last two
    // digits.
    store->reservations()[1]->edit([](Json &r) { r.erase("floorId"); });
    EXPECT_EQ(store->reservationFloorNumber(*store->reservations()[1]), 12);  // from room "1205"
}

// Every room card and floor card asks for its floor by id: on a hotel of many floors each answer
// must come from an index (a search per card took hours here), and follow the floors' changes.
TEST_F(RoomTest, FloorsAreFoundByIdAmongManyAndAfterChanges)
{
    constexpr std::int64_t kFloors = 200000;
    auto name = [](std::int64_t id) { return QString::number(id).prepend(u'F').toStdString(); };
    Json floors = Json::array();
    // Each floor's number is its id plus one, so an answer that gives the id in place of the
    // number is counted as wrong.
    for (std::int64_t id = 1; id <= kFloors; ++id)
        floors.push_back(floorJson(id, id + 1, name(id)));
    openAndLoad(hotelText(std::move(floors), Json::array({roomJson(1, "101", kFloors)}), Json::array()));
    std::int64_t wrong = 0;
    for (std::int64_t id = 1; id <= kFloors; ++id)
        wrong += store->floorName(id) != name(id) || store->floorNumber(id) != id + 1;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(store->floorNumber(kFloors + 1), kFloors + 1);  // no such floor: its id

    // Renamed, added and deleted floors are seen at the next question.
    ASSERT_TRUE(waitFor(store->renameFloor(store->floors()[4], "الخامس")));
    EXPECT_EQ(store->floorName(5), "الخامس");
    QFuture<std::int64_t> added = store->addFloor();
    ASSERT_TRUE(waitFor(added));
    EXPECT_EQ(store->floorNumber(added.result()), added.result());
    EXPECT_EQ(store->floorName(added.result()), "الطابق " + std::to_string(added.result()));
    ASSERT_TRUE(waitFor(store->deleteFloor(store->floors()[4])));
    // With id 5 gone, name and number both fall back to the id; the number was 6 before. Floor 6
    // has moved up one place in the list and must still be found, so remembered positions cannot
    // outlive a deletion.
    EXPECT_EQ(store->floorName(5), "الطابق 5");
    EXPECT_EQ(store->floorNumber(5), 5);
    EXPECT_EQ(store->floorName(6), "F6");
}

TEST(RoomForm, ReadsDecimalNumbersAsPeopleTypeThem)
{
    // Both parsers read the same text and answer 0 for what they cannot read. A decimal point or
    // an exponent rules out a capacity but not a price, so 8.5e4 gives 0 and 85000.0. Separators
    // must be of one kind with groups of three digits: 85,000 is 85000, while 85,5 and 1,000 000
    // give 0.
    const struct {
        const char *text;
        // The largest 64-bit value is read exactly, and one more gives 0 in both columns; it
        // neither wraps nor becomes a rounded double.
        std::int64_t capacity;
        Json price;
    } cases[] = {
        {"2", 2, 2},
        {" 85000 ", 85000, 85000},
        {"+3", 3, 3},
        {"-1", -1, -1},
        {"85000.5", 0, 85000.5},
        {"85000.", 0, 85000.0},
        {".5", 0, 0.5},
        {"8.5e4", 0, 85000.0},
        {"1e400", 0, 0},
        {"1e-400", 0, 0},
        {"nan", 0, 0},
        {"NaN", 0, 0},
        {"inf", 0, 0},
        {"-Infinity", 0, 0},
        {"0x10", 0, 0},
        // Thousands separators between groups of three, one kind at a time.
        {"85,000", 85000, 85000},
        {"1,250,000", 1250000, 1250000},
        {"1,000.5", 0, 1000.5},
        {"٨٥٬٠٠٠", 85000, 85000},
        {"٨٥،٠٠٠", 85000, 85000},
        {"1 000", 1000, 1000},
        {"85,5", 0, 0},
        {"8,5000", 0, 0},
        {",000", 0, 0},
        {"1,,000", 0, 0},
        {"1,000 000", 0, 0},
        {"1.000,5", 0, 0},
        {"1,000e3", 0, 1000000.0},
        // Arabic-Indic and Eastern digits, as Arabic, Kurdish and Persian keyboards give them.
        {"٣", 3, 3},
        {"٨٥٠٠٠", 85000, 85000},
        {"۸۵۰۰۰", 85000, 85000},
        {"٨٥٠٠٠٫٥", 0, 85000.5},
        {"\u200f٣\u200f", 3, 3},
        {"−2", -2, -2},
        {"٣a", 0, 0},
        {"abc", 0, 0},
        {"", 0, 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", 0, 0},
        {"99999999999999999999", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseRoomCapacity(QString::fromUtf8(c.text)), c.capacity);
        const Json price = parseRoomPrice(QString::fromUtf8(c.text));
        EXPECT_EQ(price, c.price);
        // As values, 85000 and 85000.0 are equal, so the type needs its own check. It decides
        // whether a price is written with a decimal point.
        EXPECT_EQ(price.is_number_integer(), c.price.is_number_integer());
    }
}

TEST_F(RoomTest, WhatTheFormCannotReadIsRefusedByTheStore)
{
    // With no stored text the store starts with data that includes one room, so the size of 1 at
    // the end shows that none of the attempts added another.
    openAndLoad(std::nullopt);
    // The first four cannot be read as a price and arrive as 0. 999 is read correctly and still
    // refused by the store, while 1000 is accepted in AddingARoomKeepsAWholePriceAnInteger.
    for (const char *price : {"nan", "inf", "1e400", "abc", "999"}) {
        SCOPED_TRACE(price);
        QFuture<void> saved = store->saveRoom(nullptr, "102", parseRoomCapacity("2"), parseRoomPrice(price), 1);
        EXPECT_EQ(failureOf(saved), QString("أدخل رقم الغرفة والسعة والسعر بشكل صحيح"));
    }
    // Here the price is acceptable and the capacity is not: the number does not fit in 64 bits and
    // comes out as 0.
    QFuture<void> saved =
        store->saveRoom(nullptr, "102", parseRoomCapacity("99999999999999999999"), parseRoomPrice("85000"), 1);
    EXPECT_EQ(failureOf(saved), QString("أدخل رقم الغرفة والسعة والسعر بشكل صحيح"));
    EXPECT_EQ(store->rooms().size(), 1u);
}

}  // namespace
}  // namespace rivanta::test
