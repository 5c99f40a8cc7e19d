/*
 * Maps a stay's status to its stored text and back through one table, and reads and writes its
 * calendar dates. Reading is strict: a text that does not match exactly gives Unknown or no date,
 * not an error.
 */
#include "stay.h"

#include <array>
#include <charconv>
#include <utility>

namespace rivanta {

namespace {

constexpr std::array<std::pair<StayStatus, const char *>, 4> kStatusTexts{{
    {StayStatus::CheckedIn, "checked-in"},
    {StayStatus::CheckedOut, "checked-out"},
    {StayStatus::Reserved, "reserved"},
    {StayStatus::Cancelled, "cancelled"},
}};

}  // namespace

StayStatus stayStatusOf(std::string_view text)
{
    for (const auto &[status, name] : kStatusTexts) {
        if (text == name)
            return status;
    }
    return StayStatus::Unknown;
}

StayStatus stayStatusOf(const Json &value)
{
    return value.is_string() ? stayStatusOf(std::string_view(value.get_ref<const std::string &>()))
                             : StayStatus::Unknown;
}

const char *stayStatusText(StayStatus status)
{
    for (const auto &[known, name] : kStatusTexts) {
        if (known == status)
            return name;
    }
    return "";
}

std::optional<QDate> parseStayDate(std::string_view text)
{
    // With the length fixed at 10, the three reads below stay inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    auto number = [&](std::size_t from, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char *first = text.data() + from;
        const auto [end, error] = std::from_chars(first, first + length, value);
        // from_chars takes a leading minus and stops at the first non-digit, so "-123" as a year
        // and "1-" as a day are both refused here.
        if (error != std::errc() || end != first + length || *first == '-' || *first == '+')
            return std::nullopt;
        return value;
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    // "2025-02-30" passes the digit checks and is turned down only here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> stayDateOf(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return parseStayDate(value.get_ref<const std::string &>());
}

std::string formatStayDate(QDate date)
{
    // An invalid date, such as `to` in an open range, gives an empty text.
    return date.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

}  // namespace rivanta
