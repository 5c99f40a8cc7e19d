/*
 * Pins the exact text and the limits of the number helpers, from booking numbers to products
 * worked out in decimal. Much of the input is Json, so the tables also hold values of the wrong
 * type, which give a fallback instead of an error.
 */
#include "store/numbers.h"

#include <gtest/gtest.h>

namespace rivanta {
namespace {

TEST(Numbers, BookingNumber)
{
    // Only the last seven digits of a long id are used, leading zero included: 1741000000123456
    // gives 0123456. A shorter id is not padded.
    EXPECT_EQ(formatBookingNumber(2025, Json(1741000000123456)), "B-2025-0123456");
    EXPECT_EQ(formatBookingNumber(2024, Json(42)), "B-2024-42");
    EXPECT_EQ(formatBookingNumber(2026, Json(9999999)), "B-2026-9999999");
}

TEST(Numbers, DocumentNumber)
{
    // The counter is padded to five digits and grows beyond that without being cut.
    EXPECT_EQ(formatDocumentNumber("receipt", 2025, 1), "R-2025-00001");
    EXPECT_EQ(formatDocumentNumber("receipt", 2025, 7), "R-2025-00007");
    EXPECT_EQ(formatDocumentNumber("invoice", 2026, 99999), "I-2026-99999");
    EXPECT_EQ(formatDocumentNumber("invoice", 2026, 100000), "I-2026-100000");
    EXPECT_EQ(formatDocumentNumber("receipt", 2025, 123456), "R-2025-123456");
}

TEST(Numbers, FloorFromRoomNumber)
{
    // The floor is the number divided by 100 and held between 1 and 9999: 1205 gives 12, 99 gives
    // 0 and so 1, 1000000 gives 10000 and so 9999. Text that is not a whole number, or is too long
    // for 64 bits, gives 1.
    const struct {
        Json number;
        int floor;
    } cases[] = {{"101", 1},   {"1205", 12}, {"99", 1},         {"A12", 1},        {"1000000", 9999},
                 {" 305 ", 3}, {"", 1},      {Json(), 1},       {Json(1205), 12},  {Json(101.0), 1},
                 {"-500", 1},  {"+400", 4},  {"12.5", 1},       {"99999999999999999999", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number.dump());
        EXPECT_EQ(floorFromRoomNumber(c.number), c.floor);
    }
}

TEST(Numbers, TruncatedIntegerClampsInsteadOfOverflowing)
{
    EXPECT_EQ(truncatedInteger(Json(1.7)), 1);
    EXPECT_EQ(truncatedInteger(Json(-1.7)), -1);
    // Converting a double outside the 64-bit range is undefined in C++, so the limits have to be
    // applied before the cast.
    EXPECT_EQ(truncatedInteger(Json(1e300)), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(truncatedInteger(Json(-1e300)), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(truncatedInteger(Json::parse("18446744073709551615")), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(truncatedInteger(Json("3")), std::nullopt);
    EXPECT_EQ(truncatedInteger(Json(true)), std::nullopt);
}

TEST(Numbers, ExactProductFromTheWrittenDigits)
{
    // A double ends near 1.8e308, so 3 × 1e308 would become infinity; the product is taken from
    // the digits instead. 7 × 85000 = 595000 is written as 5.95e+5, and a value that is not a
    // number counts as 0.
    const struct {
        std::int64_t factor;
        Json number;
        const char *text;
    } cases[] = {
        {3, 1e308, "3e+308"},
        {2, 1.5e308, "3e+308"},
        {-3, 1.5e308, "-4.5e+308"},
        {3, -1.5e308, "-4.5e+308"},
        {std::numeric_limits<std::int64_t>::max(), 1e308, "9.223372036854775807e+326"},
        {std::numeric_limits<std::int64_t>::min(), 1.7976931348623157e308, "-1.65807925909348839394717540712185856e+327"},
        {7, 85000, "5.95e+5"},
        {4, 0.25, "1e+0"},
        {3, 2.5e-7, "7.5e-7"},
        {0, 1e308, "0"},
        {5, Json(), "0"},
        {5, "12", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.factor) + " × " + c.number.dump());
        EXPECT_EQ(exactProductText(c.factor, c.number), c.text);
    }
}

}  // namespace
}  // namespace rivanta
