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
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(first.isFinished());
    // A change made before the first write has run must not leak into it.
    QFuture<void> second = store->updateHotelInfo("فندق الرافدين", "", "", "", "");
    Json firstWritten;
    first.then([&] { firstWritten = written(); });
    ASSERT_TRUE(waitFor(first));
    EXPECT_EQ(firstWritten["hotelInfo"]["name"], "فندق النخيل");
    ASSERT_TRUE(waitFor(second));
    const Json doc = written();
    EXPECT_EQ(doc["hotelInfo"]["name"], "فندق الرافدين");
    std::vector<std::string> keys;
    for (const auto &item : doc.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"floors", "rooms", "reservations", "hotelInfo", "nextReceiptNumber",
                                               "nextInvoiceNumber"}));
    EXPECT_EQ(prefs->values().at(kDataKey).find('\n'), std::string::npos);
}

TEST_F(WriteTest, WritesRunInCallOrderAndAFailureBlocksNothing)
{
    openAndLoad(std::nullopt);
    std::vector<int> order;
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
    QFuture<void> c = store->_enqueueWrite([&]() -> QFuture<bool> {
        order.push_back(3);
        throw StoreError("خطأ آخر");
    });
    QFuture<void> d = store->_enqueueWrite(action(4, true));
    ASSERT_TRUE(waitFor(d));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(failureOf(a), std::nullopt);
    EXPECT_EQ(failureOf(b), QString("تعذر حفظ البيانات"));
    EXPECT_EQ(failureOf(c), QString("خطأ آخر"));
    EXPECT_EQ(failureOf(d), std::nullopt);
}

TEST_F(WriteTest, AFailedFirstWriteIsRepairedByTheSecond)
{
    openAndLoad(std::nullopt);
    prefs->failNextWrite();
    QFuture<void> first = store->updateHotelInfo("فندق", "0770", "", "", "");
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
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(prefs->values().count(kDataKey), 0u);
}

TEST_F(WriteTest, UpdateHotelInfoTrimsAndRefusesAnEmptyName)
{
    openAndLoad(R"({"rooms":[],"reservations":[],"hotelInfo":{"name":"قديم","vat":"1"}})");
    const Json before = store->hotelInfo().json();
    QFuture<void> refused = store->updateHotelInfo("   ", "1", "2", "3", "4");
    EXPECT_EQ(failureOf(refused), QString("اكتب اسم الفندق"));
    EXPECT_EQ(store->hotelInfo().json(), before);

    ASSERT_TRUE(waitFor(store->updateHotelInfo("  فندق  ", " 0770 ", " بغداد ", " a@b.iq ", " شكراً ")));
    EXPECT_EQ(store->hotelInfo().json().dump(),
              Json::parse(R"({"name":"فندق","phone":"0770","address":"بغداد","email":"a@b.iq","receiptNote":"شكراً"})")
                  .dump());
    EXPECT_EQ(written()["hotelInfo"], store->hotelInfo().json());
}

TEST_F(WriteTest, ResetDatabaseLeavesOneFloorNoRoomsAndKeepsTheTheme)
{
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

}  // namespace
}  // namespace rivanta::test
