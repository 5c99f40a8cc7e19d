#include "store/json.h"

#include <gtest/gtest.h>

namespace rivanta {
namespace {

TEST(JsonReader, ReadsWhatJsonParseReads)
{
    const char *texts[] = {
        R"({"rooms":[{"id":1,"number":"101","price":85000,"rate":85000.5,"neg":-3,"big":18446744073709551615}],
            "reservations":[],"empty":{},"list":[[],[{}],[1,[2,[3]]]],"flags":[true,false,null]})",
        R"({"b":1,"a":2,"c":{"z":1,"y":[{"x":"\u0627\u0644\u0637\u0627\u0628\u0642 \"1\"\n"}]}})",
        // A repeated key keeps its first place and takes its last value.
        R"({"a":1,"b":2,"a":{"c":3},"b":[1]})",
        R"("just text")",
        "  [1, 2.5e3, -0.0, 1E-2]  ",
        "{\"name\":\"فندق النخيل\"}",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        const Json expected = Json::parse(text);
        const Json read = readJson(text);
        // The dumps can differ where == sees no difference: 1 and 1.0 compare equal but are
        // written differently.
        EXPECT_EQ(read.dump(), expected.dump());
        EXPECT_EQ(read, expected);
    }
    // Spelled out so that the rule for repeated keys does not rest on the reference parser alone.
    EXPECT_EQ(readJson(R"({"a":1,"b":2,"a":3})").dump(), R"({"a":3,"b":2})");
}

// A stored document's own keys say what it holds: one given twice makes it unreadable. Deeper
// in, a repeated key keeps the rule above.
TEST(JsonReader, ADocumentRefusesItsOwnKeyTwice)
{
    EXPECT_TRUE(readDocument(R"({"a":1,"b":2,"a":3})").is_discarded());
    EXPECT_TRUE(readDocument(R"({ "a" : [], "a" : [] })").is_discarded());
    EXPECT_EQ(readDocument(R"({"a":{"c":1,"c":2},"b":[{"d":1,"d":3}]})").dump(), R"({"a":{"c":2},"b":[{"d":3}]})");
    EXPECT_EQ(readDocument("[1,1]").dump(), "[1,1]");
}

TEST(JsonReader, RefusesWhatIsNotJson)
{
    for (const char *text : {"", "{", "{\"a\":1,}", "[1 2]", "{\"a\":1} x", "nan", "1e400", "{'a':1}",
                             "{\"a\":\"\xff\"}", "[[[[[[[[[[[[[[[[[[[[[[[[", "{\"a\"}"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(readJson(text).is_discarded());
        // The last argument turns exceptions off, so the reference also answers with a discarded
        // value.
        EXPECT_TRUE(Json::parse(text, nullptr, false).is_discarded());
    }
}

}  // namespace
}  // namespace rivanta
