#include "numbers.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <limits>

namespace rivanta {

std::string textOf(const Json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    return compactJson(value);
}

std::string formatBookingNumber(int year, const Json &id)
{
    const std::string digits = textOf(id);
    const std::string tail = digits.size() > 7 ? digits.substr(digits.size() - 7) : digits;
    return "B-" + std::to_string(year) + "-" + tail;
}

std::string formatDocumentNumber(std::string_view documentType, int year, std::int64_t counter)
{
    std::string digits = std::to_string(counter);
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    const char *prefix = documentType == "invoice" ? "I-" : "R-";
    return prefix + std::to_string(year) + "-" + digits;
}

std::optional<std::int64_t> parseDecimalInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> truncatedInteger(const Json &value)
{
    using Limits = std::numeric_limits<std::int64_t>;
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        return u > std::uint64_t(Limits::max()) ? Limits::max() : std::int64_t(u);
    }
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        if (!(d > double(Limits::min())))
            return Limits::min();
        if (!(d < double(Limits::max())))
            return Limits::max();
        return std::int64_t(d);
    }
    return std::nullopt;
}

int floorFromRoomNumber(const Json &roomNumber)
{
    const QString trimmed = QString::fromStdString(textOf(roomNumber)).trimmed();
    const auto value = parseDecimalInteger(trimmed.toStdString());
    if (!value || *value < 100)
        return 1;
    return int(std::min<std::int64_t>(*value / 100, 9999));
}

}  // namespace rivanta
