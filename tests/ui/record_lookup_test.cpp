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

}  // namespace
}  // namespace rivanta
