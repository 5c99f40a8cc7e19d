/*
 * Loads many kinds of stored text into a store and checks the records it ends up with, the repairs
 * made on the way and what is written back. Where loading should succeed, most tests go through
 * openAndLoad and compare the records as JSON. Where it should fail, they open the text and call
 * load themselves, then check that the stored value is untouched. Pending events are processed
 * before writes are counted, so that a write left in the queue would be noticed. The last tests
 * compare a long or divided text with the same stays read in one pass.
 */
#include "hotel_data.h"
#include "store_fixture.h"

#include "store/numbers.h"

namespace rivanta::test {
namespace {

using LoadTest = StoreFixture;

// Numbers start at 101 whatever the first id is: rooms(16, 2) has ids 2 to 17 and numbers 101 to
// 116.
Json rooms(int count, int firstId = 1)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"id", firstId + i}, {"number", std::to_string(101 + i)}, {"capacity", 2},
                        {"price", 50000}, {"status", "available"}, {"guest", ""}, {"floorId", 1}});
    return list;
}

// Short records without rate, floor, status or paid days, which loading has to fill in. The ids
// are used as given, so a test can repeat them or change their order.
Json reservations(std::vector<int> ids)
{
    Json list = Json::array();
    for (int id : ids)
        list.push_back({{"id", id}, {"guest", "ضيف"}, {"room", "101"}, {"checkin", "2024-01-02T10:00:00.000"}});
    return list;
}

// Writes neither floors nor counters nor hotel details, so loading must supply those. The text has
// no spaces between its parts.
std::string document(Json roomList, Json reservationList)
{
    return Json{{"rooms", std::move(roomList)}, {"reservations", std::move(reservationList)}}.dump();
}

// With nothing stored, the store starts with one floor and one room in memory. That start is not
// written until something changes, so the preferences must still be empty afterwards.
TEST_F(LoadTest, FirstRunSeedsOneFloorAndRoomAndWritesNothing)
{
    openAndLoad(std::nullopt);
    ASSERT_EQ(store->floors().size(), 1u);
    EXPECT_EQ(store->floors()[0]->json(), Json::parse(R"({"id":1,"number":1,"name":"الطابق 1"})"));
    ASSERT_EQ(store->rooms().size(), 1u);
    // Comparing the text and not the values also fixes the order of the keys.
    EXPECT_EQ(store->rooms()[0]->json().dump(),
              R"({"id":1,"number":"101","capacity":2,"price":85000,"status":"available","guest":"","floorId":1})");
    EXPECT_TRUE(store->reservations().empty());
    EXPECT_EQ(store->hotelInfo().json(), HotelStore::_defaultHotelInfo());
    EXPECT_EQ(store->nextReceiptNumber(), 1);
    EXPECT_FALSE(store->darkMode());
    // Lets a write queued on the event loop take place, so that the count of zero means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(prefs->writes(), 0);
    EXPECT_TRUE(prefs->values().empty());
}

// Data counts as the old sample only with sixteen rooms with ids 1 to 16 and five reservations
// with ids 1001 to 1005, in any order. Anything else may be a real hotel and must be kept.
TEST_F(LoadTest, LegacySampleDataIsReplacedOnlyWhenItMatchesExactly)
{
    struct Case {
        const char *name;
        Json rooms, reservations;
        bool replaced;
    };
    // rooms(16, 2) has the right count but includes id 17. The repeated reservation id has the
    // right count and stays in range, but 1005 is absent, so checking count and range alone would
    // wrongly replace the data.
    const Case cases[] = {
        {"the sample", rooms(16), reservations({1001, 1002, 1003, 1004, 1005}), true},
        {"sample ids in another order", rooms(16), reservations({1005, 1004, 1003, 1002, 1001}), true},
        {"17 rooms", rooms(17), reservations({1001, 1002, 1003, 1004, 1005}), false},
        {"15 rooms", rooms(15), reservations({1001, 1002, 1003, 1004, 1005}), false},
        {"a room id outside 1..16", rooms(16, 2), reservations({1001, 1002, 1003, 1004, 1005}), false},
        {"a reservation id outside", rooms(16), reservations({1001, 1002, 1003, 1004, 1006}), false},
        {"a repeated reservation id", rooms(16), reservations({1001, 1002, 1003, 1004, 1004}), false},
        {"6 reservations", rooms(16), reservations({1001, 1002, 1003, 1004, 1005, 1006}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openAndLoad(document(c.rooms, c.reservations));
        if (c.replaced) {
            // A replaced sample leaves the same start as a first run: one room, one floor and no
            // reservations.
            ASSERT_EQ(store->rooms().size(), 1u);
            EXPECT_EQ(store->rooms()[0]->json()["number"], "101");
            EXPECT_TRUE(store->reservations().empty());
            EXPECT_EQ(store->floors().size(), 1u);
        } else {
            EXPECT_EQ(store->rooms().size(), c.rooms.size());
            EXPECT_EQ(store->reservations().size(), c.reservations.size());
        }
    }
}

// Floors keep just id, number and name. Floor 1 is added when no stored floor has that id, a floor
// with number 0 is dropped, and floors that rooms refer to are created.
TEST_F(LoadTest, FloorsAreRebuiltDefaultedAndCreatedFromRooms)
{
    struct Case {
        const char *name;
        Json floors, rooms;
        const char *expectedFloors;  // floors after load, in order
    };
    // Rooms without a usable floorId take it from their number: 1205 gives floor 12, while A12 and
    // 99 add no floor of their own. A floorId that is given wins over the number, so room 301 with
    // floorId 6 creates floor 6 and not 3. A floor number of 2.9 becomes 2, which sorts it before
    // the floor numbered 7.
    const Case cases[] = {
        {"no floors at all", Json(), Json::array(), R"([{"id":1,"number":1,"name":"الطابق 1"}])"},
        {"floors not an array", Json("x"), Json::array(), R"([{"id":1,"number":1,"name":"الطابق 1"}])"},
        {"only floor 2", Json::parse(R"([{"id":2,"number":2,"name":"الثاني"}])"), Json::array(),
         R"([{"id":1,"number":1,"name":"الطابق 1"},{"id":2,"number":2,"name":"الثاني"}])"},
        {"id taken from number, 0 dropped, blank name, extra key dropped",
         Json::parse(R"([{"number":3,"name":"  ","color":"red"},{"id":5,"number":0,"name":"x"}])"), Json::array(),
         R"([{"id":1,"number":1,"name":"الطابق 1"},{"id":3,"number":3,"name":"الطابق 3"}])"},
        {"stored floor 1 replaces the default, reals truncated, sorted by number",
         Json::parse(R"([{"id":4,"number":2.9,"name":" B "},{"id":1,"number":7,"name":"A"}])"), Json::array(),
         R"([{"id":4,"number":2,"name":"B"},{"id":1,"number":7,"name":"A"}])"},
        {"room without floorId creates its floor",
         Json::parse(R"([{"id":1,"number":1,"name":"G"}])"),
         Json::parse(R"([{"id":9,"number":"1205"},{"id":10,"number":"A12","floorId":null},{"id":11,"number":"99","floorId":0}])"),
         R"([{"id":1,"number":1,"name":"G"},{"id":12,"number":12,"name":"الطابق 12"}])"},
        {"room naming a missing floor", Json::array(), Json::parse(R"([{"id":9,"number":"301","floorId":6}])"),
         R"([{"id":1,"number":1,"name":"الطابق 1"},{"id":6,"number":6,"name":"الطابق 6"}])"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json doc{{"rooms", c.rooms}, {"reservations", Json::array()}};
        // A null in the table means that the document has no floors key at all, which differs from
        // the case where the key holds a text.
        if (!c.floors.is_null())
            doc["floors"] = c.floors;
        openAndLoad(doc.dump());
        // The dumps are compared because as JSON values 2 and 2.0 are equal, while their texts are
        // not; this shows that reals were truncated.
        EXPECT_EQ(Json(jsons(store->floors())).dump(), Json::parse(c.expectedFloors).dump());
    }
    // The rooms got their inferred floor written in.
    openAndLoad(R"({"rooms":[{"id":9,"number":"1205"},{"id":10,"number":"A12"}],"reservations":[]})");
    EXPECT_EQ(store->rooms()[0]->json()["floorId"], 12);
    // No floor can be read from A12, so the room goes to floor 1.
    EXPECT_EQ(store->rooms()[1]->json()["floorId"], 1);
}

TEST_F(LoadTest, ReservationsGainTheirMissingKeys)
{
    // The four stays cover a known room with a long id, an unknown room with an unreadable
    // check-in, an absent id and a null id.
    openAndLoad(R"({"rooms":[{"id":7,"number":"305","price":60000,"floorId":3}],
      "reservations":[{"id":1741000000123456,"guest":"أ","room":"305","checkin":"2025-03-01T10:00:00.000"},
                      {"id":42,"guest":"ب","room":"999","checkin":"bad"},
                      {"guest":"ج","room":"305","checkin":"2024-12-31T10:00:00.000"},
                      {"id":null,"guest":"د","room":"305","checkin":"2024-12-31T10:00:00.000"}]})");
    const Json &withRoom = store->reservations()[0]->json();
    EXPECT_EQ(withRoom["phone"], "");
    EXPECT_EQ(withRoom["floorId"], 3);
    EXPECT_EQ(withRoom["rate"], 60000);
    EXPECT_EQ(withRoom["paidDays"], Json::array());
    EXPECT_EQ(withRoom["paidAt"], Json::object());
    EXPECT_EQ(withRoom["documents"], Json::object());
    // The year is that of the check-in and the tail is the last seven digits of the id:
    // 1741000000123456 gives 0123456. A shorter id such as 42 is used as it is, without zeros in
    // front.
    EXPECT_EQ(withRoom["bookingNumber"], "B-2025-0123456");

    const Json &withoutRoom = store->reservations()[1]->json();
    // Room 999 is not in the hotel, so the floor is worked out from the number and the rate, which
    // has no room to come from, is 0.
    EXPECT_EQ(withoutRoom["floorId"], 9);
    EXPECT_EQ(withoutRoom["rate"], 0);
    EXPECT_EQ(withoutRoom["bookingNumber"], "B-2025-42");  // this year: check-in unreadable
    // No id: the tail is taken from now in microseconds, as a new booking's id would be.
    const std::string tail = std::to_string(clock.nowMicros()).substr(9);
    EXPECT_EQ((*store->reservations()[2])["bookingNumber"], "B-2024-" + tail);
    EXPECT_EQ((*store->reservations()[3])["bookingNumber"], "B-2024-" + tail);
}

TEST_F(LoadTest, PaidDaysAreCleanedAndPaidAtPruned)
{
    // One stay with several kinds of bad entry in its paid days and payment times, plus a booking
    // number that must be left alone and documents of the wrong type.
    openAndLoad(R"({"rooms":[],"reservations":[{"id":1,"room":"1","paidDays":[3,"x",2,3,0,1.7],
      "paidAt":{"1":"2025-03-01T10:00:00.000","03":"2025-03-03 09:00","2":"yesterday","4":"2025-03-04","x":"2025-03-01",
                "-1":"2025-03-01"},"bookingNumber":"B-1","documents":[1]}]})");
    const Json &r = store->reservations()[0]->json();
    // The text and the zero are dropped and 1.7 is cut to 1, which leaves 3, 2, 3 and 1; sorted
    // and without the repeat that is 1, 2, 3.
    EXPECT_EQ(r["paidDays"].dump(), "[1,2,3]");
    // Key 03 is rewritten as 3. The entry for day 2 goes because its time is unreadable, the one
    // for day 4 because that day is not paid, and x and -1 because they are not days.
    EXPECT_EQ(r["paidAt"].dump(), R"({"1":"2025-03-01T10:00:00.000","3":"2025-03-03 09:00"})");
    EXPECT_EQ(r["bookingNumber"], "B-1");
    // A list cannot hold documents by key, so it is replaced by an empty object.
    EXPECT_EQ(r["documents"], Json::object());
}

TEST_F(LoadTest, CountersAndHotelDetails)
{
    // A counter given as a real is truncated, and null counts as absent and starts at 1. A counter
    // of another type makes the load fail, as the test of unreadable data shows.
    openAndLoad(R"({"rooms":[],"reservations":[],"nextReceiptNumber":7.9,"nextInvoiceNumber":null,
      "hotelInfo":{"phone":"0770","stars":5,"name":"فندق النخيل"}})");
    EXPECT_EQ(store->nextReceiptNumber(), 7);
    EXPECT_EQ(store->nextInvoiceNumber(), 1);
    // The listed details come first in a fixed order with defaults for those absent, and the
    // unlisted stars key is kept after them.
    EXPECT_EQ(store->hotelInfo().json().dump(),
              Json::parse(R"({"name":"فندق النخيل","phone":"0770","address":"","email":"",
                "receiptNote":"نشكركم لاختيار فندقنا ونتمنى لكم إقامة مريحة.","stars":5})").dump());
}

TEST_F(LoadTest, UnreadableDataFailsAndIsNeverWritten)
{
    // Rooms and reservations are both required and must be lists of objects. Floors and counters
    // may be absent, but a wrong type in them is refused instead of repaired, even where a text
    // such as "1" could be turned into a number.
    const char *cases[] = {
        "not json",
        "[1,2]",
        R"({"reservations":[]})",
        R"({"rooms":{},"reservations":[]})",
        R"({"rooms":[1],"reservations":[]})",
        R"({"rooms":[]})",
        R"({"rooms":[],"reservations":"none"})",
        R"({"rooms":[],"reservations":[],"floors":[{"id":1,"number":1},2]})",
        R"({"rooms":[],"reservations":[],"nextReceiptNumber":"3"})",
        R"({"rooms":[],"reservations":[],"nextInvoiceNumber":true})",
        R"({"rooms":[],"reservations":[],"floors":[{"id":"1","number":1}]})",
        R"({"rooms":[],"reservations":[],"floors":[{"id":1,"number":"1"}]})",
        R"({"rooms":[{"id":1,"number":"101","floorId":"1"}],"reservations":[]})",
    };
    for (const char *text : cases) {
        SCOPED_TRACE(text);
        // Dark is stored here so that darkMode staying false shows that a failed load takes over
        // nothing, not even the theme.
        open(std::string(text), "dark");
        EXPECT_THROW(store->load(), LoadError);
        EXPECT_TRUE(store->rooms().empty());
        EXPECT_FALSE(store->darkMode());
        QCoreApplication::processEvents();
        EXPECT_EQ(prefs->writes(), 0);
        // The stored text must be the same to the last character, because the user's data may
        // still be recoverable from it.
        EXPECT_EQ(prefs->values().at(kDataKey), text);
    }
}

// A key the document gives twice would leave one of its values unseen, and the next change would
// write only the other: the data is unreadable, whether in the writer's layout (quick reading) or
// any other (full reading), large or small. Inside a record a repeated key keeps the reader's rule.
TEST_F(LoadTest, AKeyTheDocumentGivesTwiceMakesItUnreadable)
{
    // A small document in the writer's own layout; most of the cases below are made from it by
    // adding one more key at the end.
    const std::string small = hotelText(Json::array({floorJson(1, 1)}), rooms(2),
                                        Json::array({stayJson(10, "101", "2025-02-01T10:00:00.000")}));
    // Each guest name is 800 characters long, so 3000 stays come to more than 2.4 million
    // characters, above the 2 MiB checked below.
    std::vector<Json> many;
    for (int i = 0; i < 3000; ++i)
        many.push_back(stayJson(1000 + i, "101", "2025-02-01T10:00:00.000", "2025-02-02T10:00:00.000", {}, {},
                                60000, 1, std::string(800, 'x').c_str()));
    const std::string large = hotelText(Json::array({floorJson(1, 1)}), rooms(2), many);
    // If the records ever became shorter, the large cases would no longer reach the reading in
    // parts and would still pass, so the size is checked first.
    ASSERT_GT(large.size(), std::size_t(2) << 20);  // read in parts
    // The same document with `key` given again at its end.
    auto again = [](std::string text, const char *key, const char *value) {
        // Takes off the closing brace to make room for another key. The text must therefore end in
        // that brace, with nothing after it.
        text.pop_back();
        return text + ",\"" + key + "\":" + value + "}";
    };
    // The note key is not one the store uses, so it has to be added twice to be a repeat. The last
    // case puts an empty list before the large one by cutting off the opening brace of the large
    // text and writing a new beginning.
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"reservations", again(small, "reservations", "[]")},
        {"rooms", again(small, "rooms", "[]")},
        {"floors", again(small, "floors", "[]")},
        {"hotelInfo", again(small, "hotelInfo", "{}")},
        {"a counter", again(small, "nextReceiptNumber", "1")},
        {"a key of its own", again(again(small, "note", "1"), "note", "2")},
        {"spaced out", R"({ "rooms": [], "reservations": [{"id": 1}], "reservations": [] })"},
        {"many stays, then none", again(large, "reservations", "[]")},
        {"no stays, then many", "{\"reservations\":[]," + large.substr(1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.text);
        EXPECT_THROW(store->load(), LoadError);
        QCoreApplication::processEvents();
        EXPECT_EQ(prefs->writes(), 0);
        EXPECT_EQ(prefs->values().at(kDataKey), c.text);
    }

    // Inside a record a repeated key is no error and the last value wins, so the room is 102.
    openAndLoad(R"({"rooms":[{"id":1,"number":"101","number":"102","floorId":1}],"reservations":[]})");
    ASSERT_EQ(store->rooms().size(), 1u);
    EXPECT_EQ((*store->rooms()[0])["number"], "102");
}

// A record costs about a kilobyte and a half once loaded and repaired, however short its text:
// a few megabytes of empty records would take gigabytes. Past half a million records (and one
// more per kilobyte of text), or past the values that many could hold, the data is unreadable,
// refused before the records are made, whatever its layout.
TEST_F(LoadTest, ManyRecordsOfLittleTextAreRefusedBeforeTheyAreMade)
{
    // Above the limit in each of the layouts below. The longest item, a floor, takes 13 characters
    // with its comma, so 600000 of them are about 7.8 MB and raise the half million by fewer than
    // eight thousand.
    constexpr int kMany = 600000;
    // Puts the separator before each item except the first, so the list has no comma at its end
    // and is valid JSON.
    auto repeated = [](const char *item, const char *between) {
        std::string out;
        for (int i = 0; i < kMany; ++i)
            out.append(i ? between : "").append(item);
        return out;
    };
    // Ten million values in about 20 MB of text. They belong to one record or to none, so a limit
    // on records alone would let them through.
    std::string zeros = "0";
    for (int i = 1; i < 10'000'000; ++i)
        zeros += ",0";
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"empty stays", R"({"rooms":[],"reservations":[)" + repeated("{}", ",") + "]}"},
        {"empty stays spaced out", R"({ "rooms": [], "reservations": [ )" + repeated("{ }", ", ") + " ] }"},
        {"empty rooms", R"({"rooms":[)" + repeated("{}", ",") + R"(],"reservations":[]})"},
        {"floors", R"({"floors":[)" + repeated(R"({"number":1})", ",") + R"(],"rooms":[],"reservations":[]})"},
        // Few records, but values enough for many, in the writer's layout and another.
        {"one stay's long list", R"({"rooms":[],"reservations":[{"id":1,"x":[)" + zeros + "]}]}"},
        {"one stay's long list spaced out", R"({"rooms":[],"reservations":[{"id":1, "x":[)" + zeros + "]}]}"},
        {"a long list of the document's own", R"({"rooms":[],"reservations":[],"x":[)" + zeros + "]}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.text);
        EXPECT_THROW(store->load(), LoadError);
        // The refusal must leave no stays behind in the store, even though the text itself is
        // valid JSON.
        EXPECT_TRUE(store->reservations().empty());
        QCoreApplication::processEvents();
        EXPECT_EQ(prefs->writes(), 0);
    }
}

TEST_F(LoadTest, NestingIsReadUpToTheLimitAndBeyondItTheDataIsUnreadable)
{
    // Arrays one inside another, under an unlisted key of each kind of record and of the document;
    // `around` counts the containers of the document that hold the key's value.
    const struct {
        const char *name;
        // For a room this is 3: the document, its list of rooms and the room itself.
        std::size_t around;
        std::string before, after;
    } places[] = {
        {"a room", 3, R"({"floors":[],"rooms":[{"id":1,"number":"101","x":)", R"(}],"reservations":[]})"},
        {"a stay", 3, R"({"rooms":[],"reservations":[{"id":1,"room":"101","x":)", "}]}"},
        {"a stay in the writer's form", 3,
         R"({"rooms":[],"reservations":[{"id":1,"guest":"","idno":"","phone":"","room":"101","floorId":1,)"
         R"("rate":0,"checkin":"2025-03-01T10:00:00.000","checkout":null,"status":"checked-in","paidDays":[],)"
         R"("paidAt":{},"documents":{},"bookingNumber":"B-2025-1","x":)",
         "}]}"},
        {"the hotel's details", 2, R"({"rooms":[],"reservations":[],"hotelInfo":{"x":)", "}}"},
        {"the document", 1, R"({"x":)", R"(,"rooms":[],"reservations":[]})"},
    };
    for (const auto &place : places) {
        // The deepest nesting allowed, one level more, and one far beyond, where a reader that
        // called itself for each level could run out of stack.
        for (const std::size_t depth : {kMaxJsonNesting, kMaxJsonNesting + 1, std::size_t(60000)}) {
            // The limit applies to the whole document, so the containers around the value are
            // taken off. With three around it, an allowed depth of N leaves N - 3 arrays.
            const std::size_t arrays = depth - place.around;
            const std::string text =
                place.before + std::string(arrays, '[') + std::string(arrays, ']') + place.after;
            // Spaced out, the text is read whole rather than record by record.
            for (const std::string &layout : {text, "{ " + text.substr(1)}) {
                SCOPED_TRACE(std::string(place.name) + ", depth " + std::to_string(depth) +
                             (layout == text ? "" : ", spaced"));
                open(layout);
                if (depth > kMaxJsonNesting) {
                    EXPECT_THROW(store->load(), LoadError);
                    QCoreApplication::processEvents();
                    EXPECT_EQ(prefs->writes(), 0);
                    // A refused text stays in the preferences as it was, whichever layout it had.
                    EXPECT_EQ(prefs->values().at(kDataKey), layout);
                    continue;
                }
                ASSERT_NO_THROW(store->load());
                // Loading writes nothing by itself, so the text is saved on purpose to check that
                // the writer also copes with the deepest nesting allowed.
                ASSERT_TRUE(waitFor(store->save()));
                // What was written loads again to the same text.
                const std::string written = prefs->values().at(kDataKey);
                openAndLoad(written);
                // Comparing with the written text and not with the first one allows for the
                // repairs and the layout of the first save; after that, nothing may change any
                // more.
                EXPECT_EQ(store->documentText(), written);
            }
        }
    }
}

TEST_F(LoadTest, UnlistedKeysSurviveALoadAndSaveButFloorKeysDoNot)
{
    // Already in the writer's layout and key order, so that the result can be compared as text.
    // Besides unlisted keys it holds a price with a fraction, which must not be rounded.
    const std::string stored =
        R"({"floors":[{"id":1,"number":1,"name":"G","color":"red"}],)"
        R"("rooms":[{"id":5,"number":"101","capacity":2,"price":85000,"status":"available","guest":"","floorId":1,"view":"sea"},)"
        R"({"id":6,"number":"102","capacity":1,"price":85000.5,"status":"available","guest":"","floorId":1}],)"
        R"("reservations":[{"id":9,"guest":"g","idno":"1","phone":"","room":"101","floorId":1,"rate":85000,)"
        R"("checkin":"2025-03-01T10:00:00.000","checkout":null,"status":"checked-in","paidDays":[],"paidAt":{},)"
        R"("documents":{"receipt":{"type":"receipt","number":"R-2025-00001","extra":[1,2]}},"bookingNumber":"B-2025-0000009","source":"web"}],)"
        R"("hotelInfo":{"name":"N","phone":"","address":"","email":"","receiptNote":"","vat":"x"},)"
        R"("nextReceiptNumber":2,"nextInvoiceNumber":1})";
    openAndLoad(stored);
    ASSERT_TRUE(waitFor(store->save()));
    // Only the floors are written out anew, without their color. From the rooms on, the text must
    // come back exactly as it was stored.
    const std::string expected =
        R"({"floors":[{"id":1,"number":1,"name":"G"}],)" + stored.substr(stored.find("\"rooms\""));
    EXPECT_EQ(prefs->values().at(kDataKey), expected);
}

// Ten years of stays are read on several threads, each taking a part of the list: the result must
// be the one-pass result, also when the list's records themselves hold lists of objects (so a
// part may start at what only looks like the start of a stay) and when stays in later parts need
// repair.
TEST_F(LoadTest, ALargeListReadInPartsIsReadAsInOnePass)
{
    constexpr int kStays = 6000;  // about 10 MB, past the size that is split
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "stays holding lists of objects" : "plain stays");
        std::vector<Json> stays;
        for (int i = 0; i < kStays; ++i) {
            // Complete records, so loading has nothing to repair except where a key is removed
            // below. The long guest name makes up most of the size.
            Json stay = {{"id", 1000 + i},
                         {"guest", "ضيف " + std::to_string(i) + std::string(1400, 'x')},
                         {"idno", "1"},
                         {"phone", ""},
                         {"room", i % 2 ? "101" : "102"},
                         {"floorId", 1},
                         {"rate", 50000},
                         {"checkin", "2024-01-02T10:00:00.000"},
                         {"checkout", i % 3 ? Json("2024-01-04T10:00:00.000") : Json()},
                         {"status", i % 3 ? "checked-out" : "checked-in"},
                         {"paidDays", Json::array({1, 2})},
                         {"paidAt", Json::object()},
                         {"documents", Json::object()},
                         {"bookingNumber", "B-2024-" + std::to_string(i)}};
            // Inside the stay this gives an object, a comma and another object, the same pattern
            // as between two stays.
            if (nested)
                stay["extra"] = Json::array({Json{{"a", 1}}, Json{{"b", 2}}});
            // Matches stays 5, 1002, 1999 and so on up to 5987, seven in all, so that repairs fall
            // in different parts of the list.
            if (i % 997 == 5)
                stay.erase("phone");  // repaired at load
            stays.push_back(std::move(stay));
        }
        // Builds a document from the stays from the first index up to, but not including, the
        // second, with the same two rooms each time.
        auto documentOf = [&](std::size_t from, std::size_t to) {
            Json list = Json::array();
            for (std::size_t i = from; i < to; ++i)
                list.push_back(stays[i]);
            return document(rooms(2), std::move(list));
        };

        const std::string whole = documentOf(0, stays.size());
        ASSERT_GT(whole.size(), std::size_t(9) << 20);
        openAndLoad(whole);
        const std::vector<Json> read = jsons(store->reservations());

        // The same stays in pieces small enough to be read in one pass each.
        std::vector<Json> expected;
        // A thousand stays are about a sixth of the whole text. The results are joined in order to
        // give the list that the single large load must match.
        for (std::size_t from = 0; from < stays.size(); from += 1000) {
            openAndLoad(documentOf(from, std::min(stays.size(), from + 1000)));
            for (Json &stay : jsons(store->reservations()))
                expected.push_back(std::move(stay));
        }
        // Checked before the loop, which uses the same index in both lists.
        ASSERT_EQ(read.size(), expected.size());
        // Compared one at a time so that a failure names the first stay that differs instead of
        // printing thousands of records.
        for (std::size_t i = 0; i < read.size(); ++i)
            ASSERT_EQ(read[i], expected[i]) << "stay " << i;
    }
}

// A long data text is read on several threads and kept in the parts they read. Wherever the
// parts' ends fall (inside a stay, between a stay and its comma, just after a comma, inside a
// stay's own list of objects, which looks like the start of a stay, or past the list's end), the
// stays and the document written back must be those of the text read whole.
TEST_F(LoadTest, ATextKeptInPartsIsReadAsWhole)
{
    Json list = Json::array();
    for (int i = 0; i < 12; ++i) {
        Json stay = {{"id", 1000 + i},
                     {"guest", "ضيف " + std::to_string(i)},
                     {"idno", "1"},
                     {"phone", ""},
                     {"room", "101"},
                     {"floorId", 1},
                     {"rate", 50000},
                     {"checkin", "2024-01-02T10:00:00.000"},
                     {"checkout", "2024-01-04T10:00:00.000"},
                     {"status", "checked-out"},
                     {"paidDays", Json::array({1, 2})},
                     {"paidAt", Json::object()},
                     {"documents", Json::object()},
                     {"bookingNumber", "B-2024-" + std::to_string(i)}};
        // Only stay 6 holds a list of its own, which makes the search for a cut inside such a list
        // unambiguous.
        if (i == 6)
            stay["extra"] = Json::array({Json{{"a", 1}}, Json{{"b", 2}}});
        if (i == 4 || i == 9)
            stay.erase("phone");  // repaired at load
        list.push_back(std::move(stay));
    }
    const std::string whole = document(rooms(2), list);
    // This text is short and loaded in one piece, which gives the stays and the document text that
    // every way of cutting must reproduce.
    openAndLoad(whole);
    const std::vector<Json> expected = jsons(store->reservations());
    ASSERT_EQ(expected.size(), 12u);
    const std::string expectedText = store->documentText();

    // The position of the stay's opening brace. It works because id is the first key of a stay and
    // because the rooms have other ids.
    auto stayAt = [&](int i) { return whole.find("\"id\":" + std::to_string(1000 + i)) - 1; };
    // Finds the comma by way of the next stay, so it cannot be used for the last one.
    auto endOf = [&](int i) { return stayAt(i + 1) - 1; };  // the comma after stay i
    // The comma between the two objects in the extra list of stay 6. A part that begins here is
    // followed by an object which is not a stay.
    const std::size_t nested = whole.find("},{\"b\"") + 1;
    // The position of the document's closing brace, just after the end of the list, so a cut here
    // leaves a last part of one character.
    const std::size_t listEnd = whole.rfind("]}") + 1;
    struct Case {
        const char *name;
        // Positions in the whole text in rising order, since each part runs from the previous cut
        // to the next.
        std::vector<std::size_t> cuts;  // where each later part begins
        bool readInParts;               // false: nothing to go by, read joined
    };
    // The two cases read joined have a part in which no stay begins: one holds just the closing
    // brace, the other twenty characters from the middle of stay 3.
    const std::vector<Case> cases = {
        {"inside a stay", {stayAt(3) + 40}, true},
        {"before a comma", {endOf(2)}, true},
        {"after a comma", {endOf(2) + 1}, true},
        {"inside a stay's own list", {nested}, true},
        {"inside a stay that needs repair", {stayAt(4) + 20}, true},
        {"several", {stayAt(1) + 7, endOf(3), stayAt(5) + 12, nested + 2, stayAt(10) + 30}, true},
        {"past the list's end", {listEnd}, false},
        {"a part without a stay's start", {stayAt(3) + 10, stayAt(3) + 30}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextParts parts;
        std::size_t from = 0;
        for (const std::size_t cut : c.cuts) {
            parts.push_back(std::make_shared<const std::string>(whole.substr(from, cut - from)));
            from = cut;
        }
        parts.push_back(std::make_shared<const std::string>(whole.substr(from)));
        // Nothing is stored, so the stays can come only from the parts handed to load on the next
        // line.
        open(std::nullopt);
        store->load(std::move(*HotelStore::readData(parts, clock)));
        EXPECT_EQ(jsons(store->reservations()), expected);
        EXPECT_EQ(store->documentText(), expectedText);
        // Read in its parts, the first stay is kept as its text in the first part.
        const std::string_view firstText = store->reservations().front()->version()->text();
        // Compares addresses and not contents. If the stay's text lies within the memory of the
        // first part, it was kept there without a copy; after joining, it lies in another string.
        // This shows which way of reading was taken, which equal results alone could not.
        const bool inFirstPart = firstText.data() >= parts[0]->data() &&
                                 firstText.data() + firstText.size() <= parts[0]->data() + parts[0]->size();
        EXPECT_EQ(inFirstPart, c.readInParts);
    }
}

}  // namespace
}  // namespace rivanta::test
