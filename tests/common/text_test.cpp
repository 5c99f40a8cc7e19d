/*
 * Runs each text helper over a table of inputs and expected results. A mismatch prints the input
 * to identify its row, and the loop carries on with the remaining rows.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <limits>

namespace rivanta {
namespace {

// Strings come out without JSON quotes and null as empty text, while other values keep their JSON
// form. The 20-digit number is the largest unsigned 64-bit value, which a signed integer or a
// double could not hold exactly.
TEST(Text, StoredValueAsText)
{
    const struct {
        Json value;
        const char *text;
    } cases[] = {
        {"زينب", "زينب"},
        {"", ""},
        {Json(), ""},
        {Json(101), "101"},
        {Json(-7), "-7"},
        {Json(1.5), "1.5"},
        {Json(18446744073709551615ull), "18446744073709551615"},
        {Json(true), "true"},
        {Json::array({1, "a"}), "[1,\"a\"]"},
        {Json{{"k", 1}}, "{\"k\":1}"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(textOf(c.value), c.text) << c.value.dump();
        EXPECT_EQ(displayText(c.value), QString::fromUtf8(c.text)) << c.value.dump();
    }
}

// Only JSON numbers count: the quoted "60000", null, true and the array [5] all give 0.
TEST(Text, NumberOrZero)
{
    const struct {
        Json value;
        double number;
    } cases[] = {
        {Json(60000), 60000}, {Json(-250), -250}, {Json(12.5), 12.5}, {Json(3000000000ull), 3e9},
        {"60000", 0},         {Json(), 0},        {Json(true), 0},    {Json::array({5}), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numberOrZero(c.value), c.number) << c.value.dump();
}

// The sign is not a digit: -999 gets no comma, -1000 gets one. The minimum has no positive
// counterpart in long long, so negating it first would overflow.
TEST(Text, GroupedNumber)
{
    const struct {
        long long value;
        const char *text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {-999, "-999"},
        {1234567, "1,234,567"},
        {std::numeric_limits<long long>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<long long>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(groupedNumber(c.value), QString::fromLatin1(c.text)) << c.value;
}

// The reservations row and the details dialog show the same letter for a name.
TEST(Text, BadgeLetter)
{
    // The emoji takes two UTF-16 units and the marked letters two code points each, so taking just
    // the first QChar would split them.
    const struct {
        QString name;
        QString letter;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"زينب", "ز"},
        {"  زينب", "ز"},  // spaces before the name
        {"\tSara", "S"},
        {"😀 Sara", "😀"},                                                       // a surrogate pair stays whole
        {QString::fromUtf8("e\xcc\x81mile"), QString::fromUtf8("e\xcc\x81")},  // a letter with its mark
        {QString::fromUtf8("\xd8\xb2\xd9\x8e\xd9\x8a\xd9\x86\xd8\xa8"), QString::fromUtf8("\xd8\xb2\xd9\x8e")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(badgeLetter(c.name), c.letter) << c.name.toStdString();
}

}  // namespace
}  // namespace rivanta
