/*
 * Builds display numbers from ids and counters, and turns JSON numbers into integers or exact
 * decimal text. Values too large for an integer are clamped or refused, and products are worked
 * out digit by digit so that nothing is rounded. The functions share no state; floorFromRoomNumber
 * relies on parseDecimalInteger and falls back to 1 when that finds no integer.
 */
#include "numbers.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace rivanta {

std::string formatBookingNumber(int year, const Json &id)
{
    const std::string digits = textOf(id);
    // Longer ids keep their last seven characters, so 1234567890 in 2024 gives "B-2024-4567890";
    // shorter ones are not padded.
    const std::string tail = digits.size() > 7 ? digits.substr(digits.size() - 7) : digits;
    return "B-" + std::to_string(year) + "-" + tail;
}

std::string formatDocumentNumber(std::string_view documentType, int year, std::int64_t counter)
{
    std::string digits = std::to_string(counter);
    // Five digits is a minimum, not a cap: 42 becomes 00042, while 123456 stays whole.
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    const char *prefix = documentType == "invoice" ? "I-" : "R-";
    return prefix + std::to_string(year) + "-" + digits;
}

std::optional<std::int64_t> parseDecimalInteger(std::string_view text)
{
    // std::from_chars accepts a minus sign but no plus, so one plus is dropped first.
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
        // double(max) rounds up to 2^63, which int64 cannot hold, so equality must clamp too or
        // the cast would be undefined.
        if (!(d < double(Limits::max())))
            return Limits::max();
        return std::int64_t(d);
    }
    return std::nullopt;
}

std::string exactProductText(std::int64_t factor, const Json &number)
{
    if (!number.is_number())
        return "0";
    std::string text = compactJson(number);
    bool negative = factor < 0;
    if (text.front() == '-') {
        negative = !negative;
        text.erase(0, 1);
    }
    // The number as whole digits scaled by a power of ten: "1.5e+308" is 15 × 10^307.
    long exponent = 0;
    if (const auto e = text.find_first_of("eE"); e != std::string::npos) {
        exponent = std::stol(text.substr(e + 1));
        text.resize(e);
    }
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        exponent -= long(text.size() - dot - 1);
        text.erase(dot, 1);
    }
    // The sign is cut from the text because negating the smallest int64 would overflow.
    std::string other = std::to_string(factor);
    if (other.front() == '-')
        other.erase(0, 1);

    // Long multiplication: n by m digits need at most n + m places, and carries wait until all
    // columns are summed.
    std::vector<int> digits(text.size() + other.size(), 0);
    for (std::size_t i = text.size(); i-- > 0;) {
        for (std::size_t j = other.size(); j-- > 0;)
            digits[i + j + 1] += (text[i] - '0') * (other[j] - '0');
    }
    for (std::size_t k = digits.size(); k-- > 1;) {
        digits[k - 1] += digits[k] / 10;
        digits[k] %= 10;
    }
    std::string product;
    for (int d : digits) {
        if (!product.empty() || d)
            product += char('0' + d);
    }
    if (product.empty())
        return "0";
    // For 20 × 1.5e+308 the product is 300 with exponent 307; stripping two zeros leaves 3 with
    // 309, written as 3e+309, which no double can hold.
    while (product.back() == '0') {
        product.pop_back();
        ++exponent;
    }
    exponent += long(product.size()) - 1;
    std::string out = negative ? "-" : "";
    out += product.front();
    if (product.size() > 1) {
        out += '.';
        out.append(product, 1);
    }
    out += exponent < 0 ? "e-" : "e+";
    out += std::to_string(exponent < 0 ? -exponent : exponent);
    return out;
}

int floorFromRoomNumber(const Json &roomNumber)
{
    const QString trimmed = displayText(roomNumber).trimmed();
    const auto value = parseDecimalInteger(trimmed.toStdString());
    if (!value || *value < 100)
        return 1;
    // 1204 gives floor 12. The cap is applied in 64 bits, so a huge room number cannot overflow
    // the int.
    return int(std::min<std::int64_t>(*value / 100, 9999));
}

}  // namespace rivanta
