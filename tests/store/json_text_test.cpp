#include "store/json_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include <string>
#include <vector>

namespace rivanta {
namespace {

// A text counts as in the writer's form exactly when writing what it reads gives it back: only
// then may the store keep it as it is.
TEST(JsonText, TheWritersFormIsWhatWritesBackUnchanged)
{
    const char *texts[] = {
        R"({"id":1741000000123456,"guest":"علي \"الصغير\"","rate":85000,"price":85000.5,"neg":-3,"ok":true,"x":null})",
        R"({"a":[],"b":{},"c":[[1],[{"d":"e"}]],"big":18446744073709551615,"min":-9223372036854775808})",
        R"({"tab":"a\tb\nc\\d","ctl":"\u0001\u001f","del":"")",
        R"({"real":1e+20,"small":1.5e-07,"whole":85000.0})",
        // Not the writer's form: spaces, escapes it would not write, numbers it would write otherwise.
        R"({"a": 1})",
        R"({"a":"\/"})",
        R"({"a":"\u0041"})",
        R"({"a":"\u001F"})",
        R"({"a":"\u0009"})",
        R"({"a":1.50})",
        R"({"a":1E5})",
        R"({"a":-0})",
        R"({"a":18446744073709551616})",
        R"({"a":0.1e1})",
        R"({"a":1,"a":2})",
        R"({"a":{"b":1,"b":1}})",
        // Not JSON at all.
        R"({"a":)",
        R"({"a":01})",
        R"({"a":"x)",
        "{\"a\":\"\xff\"}",
        "{\"a\":\"\xed\xa0\x80\"}",
        "{\"a\":\"\x01\"}",
        R"({"a":tru})",
        R"([1,])",
        R"({,})",
        R"({"a":1}x)",
        "",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        const Json read = readJson(text);
        const bool writesBack = !read.is_discarded() && compactJson(read) == text;
        EXPECT_EQ(jsontext::isCanonical(text), writesBack);
    }
}

TEST(JsonText, MembersAndValuesOfTheWritersForm)
{
    const std::string object = R"({"id":9,"guest":"a,b}","paidDays":[1,2],"documents":{"receipt":{"number":"R-1"}}})";
    std::vector<std::string> keys;
    jsontext::forEachMember(object, [&](std::string_view key, std::string_view) {
        keys.emplace_back(key);
        return true;
    });
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "guest", "paidDays", "documents"}));
    EXPECT_EQ(jsontext::member(object, "guest"), R"("a,b}")");
    EXPECT_EQ(jsontext::member(jsontext::member(jsontext::member(object, "documents"), "receipt"), "number"),
              R"("R-1")");
    EXPECT_EQ(jsontext::member(object, "room"), "");
    for (const char *value : {R"("a,b}")", "9", "[1,2]", R"({"x":"\"q\""})", "null", "-4", "2.5"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(jsontext::toJson(value).dump(), readJson(value).dump());
    }
}

TEST(JsonText, EscapingAndReadingBackAgreeWithTheJsonWriter)
{
    const std::string texts[] = {"",
                                 "plain",
                                 "فندق \"النخيل\"",
                                 "a\\b/c",
                                 "\b\f\n\r\t",
                                 std::string("\x01\x1f\x7f", 3),
                                 std::string("nul\0in", 6)};
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        std::string escaped;
        jsontext::appendEscaped(escaped, text);
        EXPECT_EQ('"' + escaped + '"', compactJson(Json(text)));
        std::string back;
        if (escaped.find("\\u") == std::string::npos) {
            ASSERT_TRUE(jsontext::unescape(escaped, back));
            EXPECT_EQ(back, text);
        }
    }
    std::string out;
    EXPECT_FALSE(jsontext::unescape("a\\x", out));
    EXPECT_FALSE(jsontext::unescape("\xff", out));
    out.clear();
    EXPECT_TRUE(jsontext::unescape("a\\/b", out));
    EXPECT_EQ(out, "a/b");
}

// A string of many megabytes is read in parts on several threads: the parts must meet exactly,
// wherever a split falls among escapes and letters, and a string that ends (or goes wrong) before
// or after a split must read as it would in one pass.
TEST(JsonText, ALongStringReadInPartsReadsAsInOnePass)
{
    std::string text;
    // Units of different lengths move the split across escapes, backslash runs and letters.
    for (int i = 0; text.size() < (10 << 20); ++i)
        text += i % 3 ? "فندق \"النخيل\" \\\\ a/b\t" : "ڕۆ\\\\\\x";
    std::string escaped;
    jsontext::appendEscaped(escaped, text);
    const std::string shortOne = std::string(3 << 20, 'a') + "ء";

    struct Case {
        const char *name;
        std::string input;
        std::string read;      // what is read; unset: nothing (a failure)
        std::size_t used = 0;  // bytes of input read, the closing quote included
    };
    std::vector<Case> cases;
    for (const std::string shift : {"", "x", "\\\\", "ء"}) {
        std::string unescapedShift;
        ASSERT_TRUE(jsontext::unescape(shift, unescapedShift));
        const std::string whole = '"' + shift + escaped + '"';
        cases.push_back({"whole", whole + ",\"after\"", unescapedShift + text, whole.size()});
    }
    cases.push_back({"ends before the split", '"' + shortOne + "\",\"" + escaped + '"', shortOne, shortOne.size() + 2});
    const std::string middleOne = std::string(7 << 20, 'a') + "ء";
    cases.push_back(
        {"ends in a later part", '"' + middleOne + "\",\"" + escaped + '"', middleOne, middleOne.size() + 2});
    cases.push_back({"ends in the first stretch", "\"ab\",\"" + escaped + '"', "ab", 4});
    const std::size_t late = escaped.size() - 1000, middle = escaped.size() / 2;
    for (const char *bad : {"\xff", "\\u0041", "\x01"}) {
        cases.push_back(
            {"bad in the middle", '"' + escaped.substr(0, middle) + bad + escaped.substr(middle) + '"', {}, 0});
        cases.push_back({"bad late", '"' + escaped.substr(0, late) + bad + escaped.substr(late) + '"', {}, 0});
        cases.push_back({"bad early", '"' + escaped.substr(0, 2000) + bad + escaped.substr(2000) + '"', {}, 0});
    }
    cases.push_back({"never closed", '"' + escaped, {}, 0});

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const char *begin = c.input.data();
        const char *end = begin + c.input.size();
        std::string read;
        std::mutex stretchesLock;
        std::vector<std::pair<const char *, const char *>> stretches;
        const char *readEnd = jsontext::unescapeString(begin, end, read, [&](const char *from, const char *to) {
            std::lock_guard lock(stretchesLock);
            stretches.emplace_back(from, to);
        });
        if (c.used == 0) {
            EXPECT_EQ(readEnd, nullptr);
            continue;
        }
        ASSERT_EQ(readEnd, begin + c.used);
        EXPECT_TRUE(read == c.read);
        // Kept in its parts, it is the same text.
        std::vector<std::string> parts;
        ASSERT_EQ(jsontext::unescapeStringParts(begin, end, parts), readEnd);
        std::string joined;
        for (const std::string &part : parts)
            joined += part;
        EXPECT_TRUE(joined == c.read);
        // The stretches told of cover the whole string once, so a mapped file lets all of it go.
        std::sort(stretches.begin(), stretches.end());
        const char *covered = begin + 1;
        for (const auto &[from, to] : stretches) {
            if (from >= readEnd)
                break;  // another thread's, past a string that ended before its part
            EXPECT_EQ(from, covered);
            covered = to;
        }
        EXPECT_EQ(covered, readEnd);
    }
}

}  // namespace
}  // namespace rivanta
