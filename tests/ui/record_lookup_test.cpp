#include "ui/shared/record_lookup.h"

#include <gtest/gtest.h>

#include <memory>

namespace rivanta {
namespace {

RecordPtr record(Json id, const char *name)
{
    return std::make_shared<Record>(Json{{"id", std::move(id)}, {"name", name}});
}

// Ids reach QML as text; an action finds its record again by that text, whatever the id's type.
TEST(RecordLookup, FindsTheRecordWhoseIdReadsAsTheText)
{
    const RecordList records{
        record(1741000000123456, "big"), record(Json(42), "first 42"), record("7", "text id"),
        record(1.5, "real id"),          record(Json(-3), "negative"), record(18446744073709551615ull, "huge"),
        record(Json(42), "second 42"),   record(Json(), "no id"),
    };
    const struct {
        const char *id;
        const char *first;   // from the first record
        const char *newest;  // from the newest
    } cases[] = {
        {"1741000000123456", "big", "big"},
        {"42", "first 42", "second 42"},
        {"042", nullptr, nullptr},  // not the integer's own text
        {"+42", nullptr, nullptr},
        {" 42", nullptr, nullptr},
        {"7", "text id", "text id"},
        {"1.5", "real id", "real id"},
        {"-3", "negative", "negative"},
        {"18446744073709551615", "huge", "huge"},
        {"-1", nullptr, nullptr},  // the huge id read as a signed number would be -1
        {"", "no id", "no id"},
        {"8", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        for (const auto &[from, expected] :
             {std::pair{LookFrom::First, c.first}, std::pair{LookFrom::Newest, c.newest}}) {
            const RecordPtr found = findRecord(records, QString::fromLatin1(c.id), from);
            if (!expected)
                EXPECT_EQ(found, nullptr) << c.id;
            else
                EXPECT_TRUE(found && (*found)["name"] == expected) << c.id << " from " << int(from);
        }
    }
    EXPECT_EQ(findRecord({}, "42"), nullptr);
}

// Each action on a row finds its record again: among many records the answer must come from an
// index (a search per lookup took hours here), which follows the list's changes.
TEST(RecordLookup, FindsAmongManyAndFollowsChanges)
{
    constexpr int kRecords = 200000;
    RecordList records;
    for (int i = 0; i < kRecords; ++i)
        records.push_back(record(Json(1000 + i), "stay"));
    int wrong = 0;
    for (int i = 0; i < kRecords; ++i) {
        const QString id = QString::number(1000 + i);
        wrong += findRecord(records, id) != records[std::size_t(i)] ||
                 findRecord(records, id, LookFrom::Newest) != records[std::size_t(i)];
    }
    EXPECT_EQ(wrong, 0);

    records.push_back(record("new", "added"));
    EXPECT_EQ(findRecord(records, "new"), records.back());
    records.push_back(record(Json(1000), "twin"));
    EXPECT_EQ(findRecord(records, "1000"), records.front());
    EXPECT_EQ(findRecord(records, "1000", LookFrom::Newest), records.back());
    records.erase(records.begin());
    EXPECT_EQ(findRecord(records, "1000"), records.back());
    records[0]->edit([](Json &r) { r["id"] = "renamed"; });  // was 1001
    EXPECT_EQ(findRecord(records, "1001"), nullptr);
    EXPECT_EQ(findRecord(records, "renamed"), records[0]);

    // Another list is indexed on its own.
    const RecordList other{record(Json(1002), "other")};
    EXPECT_EQ((*findRecord(other, "1002"))["name"], "other");
    EXPECT_EQ(findRecord(records, "1002"), records[1]);
}

}  // namespace
}  // namespace rivanta
