/*
 * Checks how the store turns changes in memory into stored text: a change is visible and announced
 * at once, while its write is queued and its outcome arrives through the returned future. The
 * tests load a store from given text or from nothing, call its mutating methods, wait on a future,
 * then compare records, stored values and failure messages. The fixture's prefs can hold writes
 * back or fail the next one, which makes overlapping writes repeatable. Several later tests share
 * one stored document and a plain serialiser, so that the store's own text can be compared with an
 * independent dump byte for byte.
 */
#include "hotel_data.h"
#include "store_fixture.h"

namespace rivanta::test {
namespace {

using WriteTest = StoreFixture;

TEST_F(WriteTest, SaveNotifiesAtOnceAndWritesTheDocumentAsItWasThen)
{
    openAndLoad(std::nullopt);
    int notified = 0;
    QObject::connect(store.get(), &HotelStore::changed, [&] { ++notified; });
    QFuture<void> first = store->updateHotelInfo(" فندق النخيل ", "0770", "", "", "");
    // Both checks come before any waiting: the signal must have been sent inside the call itself,
    // while the write must still be pending.
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(first.isFinished());
    // A change made before the first write has run must not leak into it.
    QFuture<void> second = store->updateHotelInfo("فندق الرافدين", "", "", "", "");
    Json firstWritten;
    // The stored text is captured in a continuation of the first future, since the second write
    // may already have replaced it by the time the wait below returns.
    first.then([&] { firstWritten = written(); });
    ASSERT_TRUE(waitFor(first));
    // The name went in with a space at either end and must be stored without them.
    EXPECT_EQ(firstWritten["hotelInfo"]["name"], "فندق النخيل");
    ASSERT_TRUE(waitFor(second));
    const Json doc = written();
    EXPECT_EQ(doc["hotelInfo"]["name"], "فندق الرافدين");
    std::vector<std::string> keys;
    for (const auto &item : doc.items())
        keys.push_back(item.key());
    // Comparing a list of keys makes their order count. The expected order is not alphabetical, so
    // it also depends on Json keeping keys as they were inserted.
    EXPECT_EQ(keys, (std::vector<std::string>{"floors", "rooms", "reservations", "hotelInfo", "nextReceiptNumber",
                                               "nextInvoiceNumber"}));
    // The document is stored in compact form. Line breaks inside strings are escaped in JSON, so a
    // raw one could come only from an indented layout.
    EXPECT_EQ(prefs->values().at(kDataKey).find('\n'), std::string::npos);
}

TEST_F(WriteTest, WritesRunInCallOrderAndAFailureBlocksNothing)
{
    openAndLoad(std::nullopt);
    std::vector<int> order;
    // Builds a write that logs its number when the queue calls it, not when it is enqueued, and
    // returns a future already finished with the given result.
    auto action = [&](int n, bool ok) {
        return [&order, n, ok] {
            order.push_back(n);
            QPromise<bool> p;
            p.start();
            p.addResult(ok);
            p.finish();
            return p.future();
        };
    };
    QFuture<void> a = store->_enqueueWrite(action(1, true));
    QFuture<void> b = store->_enqueueWrite(action(2, false));
    // This action throws before it has a future to return. The queue has to turn that into a
    // failed future for the caller and still go on to action 4.
    QFuture<void> c = store->_enqueueWrite([&]() -> QFuture<bool> {
        order.push_back(3);
        throw StoreError("خطأ آخر");
    });
    QFuture<void> d = store->_enqueueWrite(action(4, true));
    // Waiting for the last future is enough: writes run in call order, so the three before it have
    // had their turn by then.
    ASSERT_TRUE(waitFor(d));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(failureOf(a), std::nullopt);
    // A result of false carries no message, so the caller gets the general save failure, while the
    // StoreError thrown by the third action keeps its own text.
    EXPECT_EQ(failureOf(b), QString("تعذر حفظ البيانات"));
    EXPECT_EQ(failureOf(c), QString("خطأ آخر"));
    EXPECT_EQ(failureOf(d), std::nullopt);
}

TEST_F(WriteTest, AnActionsOwnRefusalPassesThroughAndOtherFailuresAreASaveFailure)
{
    openAndLoad(std::nullopt);
    // Here the error arrives through the returned future instead of being thrown by the action, so
    // the queue must handle both routes.
    auto failingWith = [](std::exception_ptr error) {
        return [error] {
            QPromise<bool> p;
            p.start();
            p.setException(error);
            p.finish();
            return p.future();
        };
    };
    QFuture<void> refused = store->_enqueueWrite(failingWith(std::make_exception_ptr(StoreError("الغرفة محجوزة"))));
    QFuture<void> unstored = store->_enqueueWrite(failingWith(std::make_exception_ptr(WriteError("لم يكتمل"))));
    QFuture<void> broken = store->_enqueueWrite(failingWith(std::make_exception_ptr(std::runtime_error("disk"))));
    ASSERT_TRUE(waitFor(broken));
    EXPECT_EQ(failureOf(refused), QString("الغرفة محجوزة"));
    EXPECT_EQ(failureOf(unstored), QString("لم يكتمل"));
    // waitForFinished rethrows the stored exception, which lets the test check its type as well as
    // its message.
    EXPECT_THROW(unstored.waitForFinished(), WriteError);  // its kind is kept too
    // A foreign exception is translated: the text "disk" does not reach the caller, who gets the
    // general message in a WriteError.
    EXPECT_EQ(failureOf(broken), QString("تعذر حفظ البيانات"));
    EXPECT_THROW(broken.waitForFinished(), WriteError);
}

TEST_F(WriteTest, AFailedFirstWriteIsRepairedByTheSecond)
{
    openAndLoad(std::nullopt);
    // Arms a single failure, which the first write uses up; the two after it go through.
    prefs->failNextWrite();
    QFuture<void> first = store->updateHotelInfo("فندق", "0770", "", "", "");
    // The theme lives under its own key, so this write can succeed without carrying the hotel
    // data. The name lost by the first write has to arrive with the third.
    QFuture<void> second = store->toggleTheme();
    QFuture<void> third = store->updateHotelInfo("فندق", "0771", "", "", "");
    ASSERT_TRUE(waitFor(third));
    EXPECT_EQ(failureOf(first), QString("تعذر حفظ البيانات"));
    // Done in memory, only not stored: screens tell this apart from a refusal.
    EXPECT_THROW(first.waitForFinished(), WriteError);
    EXPECT_EQ(failureOf(second), std::nullopt);
    EXPECT_EQ(failureOf(third), std::nullopt);
    // The failed change stayed in memory and reached the disk with the next write.
    EXPECT_EQ(written()["hotelInfo"]["name"], "فندق");
    EXPECT_EQ(written()["hotelInfo"]["phone"], "0771");
    EXPECT_EQ(prefs->values().at(kThemeKey), "dark");
}

TEST_F(WriteTest, ThemeFollowsTheStoredValueAndTogglesWithoutWritingData)
{
    // Dark mode needs the exact stored value "dark". A missing value, an empty one and "Dark" with
    // a capital all give the light theme.
    const struct {
        std::optional<std::string> stored;
        bool dark;
    } cases[] = {{std::nullopt, false}, {"dark", true}, {"light", false}, {"Dark", false}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        openAndLoad(std::nullopt, c.stored);
        EXPECT_EQ(store->darkMode(), c.dark);
    }

    openAndLoad(std::nullopt);
    std::vector<bool> signalled;
    int changes = 0;
    QObject::connect(store.get(), &HotelStore::darkModeSignal, [&](bool dark) { signalled.push_back(dark); });
    QObject::connect(store.get(), &HotelStore::changed, [&] { ++changes; });
    ASSERT_TRUE(waitFor(store->toggleTheme()));
    EXPECT_EQ(prefs->values().at(kThemeKey), "dark");
    ASSERT_TRUE(waitFor(store->toggleTheme()));
    EXPECT_EQ(prefs->values().at(kThemeKey), "light");
    EXPECT_EQ(signalled, (std::vector<bool>{true, false}));
    // A theme toggle also sends the general changed signal, once per toggle, so listeners to that
    // signal alone still hear of it.
    EXPECT_EQ(changes, 2);
    // The store was opened with no document, so the absent key shows that neither loading nor
    // toggling wrote one.
    EXPECT_EQ(prefs->values().count(kDataKey), 0u);
}

TEST_F(WriteTest, UpdateHotelInfoTrimsAndRefusesAnEmptyName)
{
    openAndLoad(R"({"rooms":[],"reservations":[],"hotelInfo":{"name":"قديم","vat":"1"}})");
    const Json before = store->hotelInfo().json();
    QFuture<void> refused = store->updateHotelInfo("   ", "1", "2", "3", "4");
    EXPECT_EQ(failureOf(refused), QString("اكتب اسم الفندق"));
    // The name of three spaces trims to nothing and is refused before any field is touched, so the
    // other four arguments must leave no trace either.
    EXPECT_EQ(store->hotelInfo().json(), before);

    ASSERT_TRUE(waitFor(store->updateHotelInfo("  فندق  ", " 0770 ", " بغداد ", " a@b.iq ", " شكراً ")));
    // An update rebuilds the record from its five arguments: the key "vat" in the loaded text is
    // gone afterwards. Comparing dumps fixes the order of the keys too.
    EXPECT_EQ(store->hotelInfo().json().dump(),
              Json::parse(R"({"name":"فندق","phone":"0770","address":"بغداد","email":"a@b.iq","receiptNote":"شكراً"})")
                  .dump());
    EXPECT_EQ(written()["hotelInfo"], store->hotelInfo().json());
}

TEST_F(WriteTest, ResetDatabaseLeavesOneFloorNoRoomsAndKeepsTheTheme)
{
    // Every part of this document differs from its default, with a floor 2 and counters at 9 and
    // 4, so anything the reset left behind would show in the comparison.
    openAndLoad(R"({"floors":[{"id":2,"number":2,"name":"B"}],"rooms":[{"id":5,"number":"201","floorId":2}],
      "reservations":[{"id":1,"room":"201"}],"hotelInfo":{"name":"N"},"nextReceiptNumber":9,"nextInvoiceNumber":4})",
                "dark");
    ASSERT_TRUE(waitFor(store->resetDatabase()));
    EXPECT_TRUE(store->darkMode());
    EXPECT_EQ(prefs->values().at(kThemeKey), "dark");
    const Json expected{{"floors", Json::array({{{"id", 1}, {"number", 1}, {"name", "الطابق 1"}}})},
                        {"rooms", Json::array()},
                        {"reservations", Json::array()},
                        {"hotelInfo", HotelStore::_defaultHotelInfo()},
                        {"nextReceiptNumber", 1},
                        {"nextInvoiceNumber", 1}};
    EXPECT_EQ(prefs->values().at(kDataKey), expected.dump());
}

// Every kind of record as today's writer writes it: integer and real prices, a stay still in and
// one that has left with both documents, payment moments, text that needs escaping, and keys
// that only another version knows.
const std::string kWrittenHotel =
    R"({"floors":[{"id":1,"number":1,"name":"الطابق 1"},{"id":7,"number":2,"name":"العلوي"}],)"
    R"("rooms":[{"id":1,"number":"101","capacity":2,"price":85000,"status":"occupied","guest":"سارة \"أم علي\"","floorId":1},)"
    R"({"id":1741000000000001,"number":"201","capacity":3,"price":92500.5,"status":"maintenance","guest":"","floorId":7,"view":"نهر"}],)"
    R"("reservations":[{"id":1741000000123456,"guest":"علي\nحسن","idno":"A\\12","phone":"0770","room":"201","floorId":7,)"
    R"("rate":92500.5,"checkin":"2025-03-01T10:00:00.000","checkout":"2025-03-03T09:00:00.120431","status":"checked-out",)"
    R"("paidDays":[1,2],"paidAt":{"1":"2025-03-01T10:05:00.000","2":"2025-03-02T11:00:00.000"},)"
    R"("documents":{"receipt":{"type":"receipt","number":"R-2025-00001","issuedAt":"2025-03-01T10:06:00.000",)"
    R"("bookingNumber":"B-2025-0123456","hotel":{"name":"فندق النخيل","phone":"07701234567","address":"بغداد","email":"","receiptNote":"أهلاً\t"},)"
    R"("guest":"علي\nحسن","identity":"A\\12","phone":"0770","room":"201","floor":2,"checkin":"2025-03-01T10:00:00.000","status":"checked-in"},)"
    R"("invoice":{"type":"invoice","number":"I-2025-00001","issuedAt":"2025-03-03T09:00:01.000","bookingNumber":"B-2025-0123456",)"
    R"("hotel":{"name":"فندق النخيل","phone":"07701234567","address":"بغداد","email":"","receiptNote":"أهلاً\t"},"guest":"علي\nحسن",)"
    R"("identity":"A\\12","phone":"0770","room":"201","floor":2,"checkin":"2025-03-01T10:00:00.000","status":"checked-out",)"
    R"("checkout":"2025-03-03T09:00:00.120431","days":2,"rate":92500.5,"total":185001.0,"paid":185001.0}},)"
    R"("bookingNumber":"B-2025-0123456","source":"هاتف","tags":["vip",1,null,true]},)"
    R"({"id":1741100000000000,"guest":"سارة \"أم علي\"","idno":"\u0001","phone":"","room":"101","floorId":1,"rate":85000,)"
    R"("checkin":"2025-03-04T22:15:30.500","checkout":null,"status":"checked-in","paidDays":[],"paidAt":{},)"
    R"("documents":{},"bookingNumber":"B-2025-0000000"}],)"
    R"("hotelInfo":{"name":"فندق النخيل","phone":"07701234567","address":"بغداد","email":"","receiptNote":"أهلاً\t","vat":"10%"},)"
    R"("nextReceiptNumber":2,"nextInvoiceNumber":2})";

// The document as a whole serialisation of the records would write it.
std::string wholeSerialisation(const HotelStore &store)
{
    // Rebuilds the lists from the records' JSON values, not from documentText, so that agreement
    // between the two is a real check.
    auto list = [](const RecordList &records) {
        Json out = Json::array();
        for (const RecordPtr &record : records)
            out.push_back(record->json());
        return out;
    };
    // The key order here must match the store's own writer, because callers compare the resulting
    // strings and not parsed values.
    return Json{{"floors", list(store.floors())},
                {"rooms", list(store.rooms())},
                {"reservations", list(store.reservations())},
                {"hotelInfo", store.hotelInfo().json()},
                {"nextReceiptNumber", store.nextReceiptNumber()},
                {"nextInvoiceNumber", store.nextInvoiceNumber()}}
        .dump();
}

TEST_F(WriteTest, StoredTextIsWrittenBackByteForByte)
{
    // Stops at once if the fixture is not in the writer's form, for instance with 185001 in place
    // of 185001.0, as the byte comparisons below would then fail for a reason unrelated to the
    // store.
    ASSERT_EQ(compactJson(Json::parse(kWrittenHotel)), kWrittenHotel);  // the fixture is the writer's own
    openAndLoad(kWrittenHotel);
    EXPECT_EQ(store->documentText(), kWrittenHotel);
    ASSERT_TRUE(waitFor(store->save()));
    EXPECT_EQ(prefs->values().at(kDataKey), kWrittenHotel);
    EXPECT_EQ(wholeSerialisation(*store), kWrittenHotel);
}

TEST_F(WriteTest, WhateverTheStoredLayoutTheRecordsAndTheWrittenTextAreTheSame)
{
    const Json parsed = Json::parse(kWrittenHotel);
    Json repaired = parsed;
    // Two kinds of repair: paid days out of order with a repeat, and a booking that lacks a field.
    repaired["reservations"][0]["paidDays"] = Json::array({2, 1, 2});
    repaired["reservations"][1].erase("phone");
    std::string escapedOtherwise = kWrittenHotel;
    escapedOtherwise.replace(escapedOtherwise.find("0770"), 4, "07\\u00370");
    std::string realRate = kWrittenHotel;
    // The 12 characters replaced are "rate":85000 with its quotes. The first booking's rate is
    // 92500.5, so the match falls in the second.
    realRate.replace(realRate.find("\"rate\":85000"), 12, "\"rate\":85000.0");
    std::string twice = kWrittenHotel;
    // Replacing zero characters inserts, which gives the first booking a second "guest" key after
    // its real one.
    twice.replace(twice.find("\"source\""), 0, "\"guest\":\"x\",");
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"spaced out", parsed.dump(2)},
        {"needing repair", repaired.dump()},
        {"escaped otherwise", escapedOtherwise},
        {"a real where the writer has one", realRate},
        {"a key twice", twice},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same text read as one whole JSON value, then repaired, is what the store must hold.
        open(c.text);
        store->load();
        const std::vector<Json> records = jsons(store->reservations());
        const std::string text = store->documentText();
        EXPECT_EQ(text, wholeSerialisation(*store));
        // Loaded again from its own output, nothing moves.
        openAndLoad(text);
        // Repairs must settle in one pass. If loading the repaired text changed it again, the
        // records or the text would differ here.
        EXPECT_EQ(jsons(store->reservations()), records);
        EXPECT_EQ(store->documentText(), text);
    }
}

TEST_F(WriteTest, AChangeAfterALoadWritesWhatAWholeSerialisationWould)
{
    clock.set(at("2025-03-05T15:07"));
    openAndLoad(kWrittenHotel);
    const RecordPtr guest = store->reservations()[1];
    // The guest came at 22:15:30 on 4 March and the clock stands at 15:07 on the 5th, under 24
    // hours later. The stay is therefore in day 1, and that day can be marked paid.
    ASSERT_TRUE(waitFor(store->setDayPaid(guest, 1, true)));
    ASSERT_TRUE(waitFor(store->changeStatus(store->rooms()[1], "available")));
    ASSERT_TRUE(waitFor(store->issueDocument(guest, "receipt")));
    const std::string written = prefs->values().at(kDataKey);
    EXPECT_EQ(written, wholeSerialisation(*store));
    EXPECT_EQ(Json::parse(written)["reservations"][1]["paidDays"], Json::array({1}));
    // The first booking was not touched, so it must come through unchanged although its neighbour
    // was rewritten in the same document.
    EXPECT_EQ(Json::parse(written)["reservations"][0], Json::parse(kWrittenHotel)["reservations"][0]);
}

// Three changes while one write is slow: only the newest document is written after it, and each
// caller hears how that write went.
TEST_F(WriteTest, WaitingWritesCoalesceAndEveryCallerGetsTheOutcome)
{
    const struct {
        const char *name;
        bool runningFails, newestFails;
    } cases[] = {{"all written", false, false}, {"the running write fails", true, false}, {"the newest fails", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openAndLoad(kWrittenHotel);
        // Holding the first write keeps it unfinished, so the three changes that follow have to
        // wait behind it.
        prefs->holdWrites();
        if (c.runningFails)
            prefs->failNextWrite();
        QFuture<void> running = store->updateHotelInfo("فندق 1", "", "", "", "");
        std::vector<QFuture<void>> waiting;
        for (int i = 2; i <= 4; ++i) {
            // Armed after the first call, so the failure falls on the shared write and not on the
            // running one. Arming it once is enough, because the three waiting calls lead to a
            // single write.
            if (c.newestFails && i == 2)
                prefs->failNextWrite();  // the write to come is the one the waiting three share
            waiting.push_back(store->updateHotelInfo(QString("فندق %1").arg(i), "", "", "", ""));
        }
        // Taken while the writes are still held: memory already has the fourth name, which is what
        // the last write must store.
        const std::string expected = wholeSerialisation(*store);
        prefs->releaseWrites();
        ASSERT_TRUE(waitFor(waiting.back()));
        EXPECT_EQ(failureOf(running), c.runningFails ? std::optional<QString>("تعذر حفظ البيانات") : std::nullopt);
        for (const QFuture<void> &future : waiting) {
            ASSERT_TRUE(future.isFinished());
            EXPECT_EQ(failureOf(future), c.newestFails ? std::optional<QString>("تعذر حفظ البيانات") : std::nullopt);
        }
        // Counts the writes that succeed. Four calls give 1 + 1 = 2 when all goes well, and 0 + 1
        // or 1 + 0 = 1 when either write fails.
        const int stored = (c.runningFails ? 0 : 1) + (c.newestFails ? 0 : 1);
        EXPECT_EQ(prefs->writes(), stored);
        if (c.newestFails) {
            // Nothing is lost: the next write stores everything.
            ASSERT_TRUE(waitFor(store->save()));
        }
        EXPECT_EQ(prefs->values().at(kDataKey), expected);
    }
}

// A store let go while its write runs (a test's or a session's end): the write's completion must
// not reach into the store that is gone, and every caller still gets an answer.
TEST_F(WriteTest, AStoreGoneWhileItsWriteRunsStillAnswersItsCallers)
{
    openAndLoad(kWrittenHotel);
    prefs->holdWrites();
    QFuture<void> running = store->updateHotelInfo("أ", "", "", "", "");
    QFuture<void> waiting = store->updateHotelInfo("ب", "", "", "", "");
    store.reset();
    prefs->releaseWrites();
    ASSERT_TRUE(waitUntil([&] { return running.isFinished() && waiting.isFinished(); }));
    EXPECT_EQ(failureOf(running), std::nullopt);
    // The running write had its text already and succeeds. The waiting one had not begun, so its
    // future ends cancelled, and the stored name stays that of the first call.
    EXPECT_TRUE(waiting.isCanceled());
    EXPECT_EQ(written()["hotelInfo"]["name"], "أ");
}

TEST_F(WriteTest, AThemeWriteBetweenKeepsTheOrderOfCompletions)
{
    openAndLoad(kWrittenHotel);
    prefs->holdWrites();
    std::vector<int> done;
    // A continuation without arguments is skipped when its future fails, so five entries also mean
    // that all five calls succeeded.
    auto note = [&done](QFuture<void> future, int n) { future.then([&done, n] { done.push_back(n); }); };
    note(store->updateHotelInfo("أ", "", "", "", ""), 1);
    note(store->updateHotelInfo("ب", "", "", "", ""), 2);
    // The theme write separates two pairs of data writes. Merging 2 with 4 would finish 2 after 3,
    // or 4 before it, so only neighbours in the queue may share a write.
    note(store->toggleTheme(), 3);
    note(store->updateHotelInfo("ج", "", "", "", ""), 4);
    note(store->updateHotelInfo("د", "", "", "", ""), 5);
    prefs->releaseWrites();
    ASSERT_TRUE(waitUntil([&] { return done.size() == 5; }));
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 4, 5}));
    // The four are 1, which is held while running, then 2, the theme, and a single write for 4 and
    // 5.
    EXPECT_EQ(prefs->writes(), 4);  // 4 and 5 went as one
    EXPECT_EQ(written()["hotelInfo"]["name"], "د");
}

}  // namespace
}  // namespace rivanta::test
