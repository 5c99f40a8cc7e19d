#include "room_form.h"

#include "common/text.h"
#include "store/numbers.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace rivanta {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Sign, digits with at most one point (a digit on at least one side), then an optional exponent.
// Nothing else: no "nan", "inf", hexadecimal or thousands separators.
bool isPlainDecimal(std::string_view s, bool &whole)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    whole = true;
    if (i < s.size() && s[i] == '.') {
        whole = false;
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        whole = false;
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        if (i == start)
            return false;
    }
    return i == s.size();
}

}  // namespace

std::int64_t parseRoomCapacity(const QString &text)
{
    return parseDecimalInteger(westernNumberText(text).toStdString()).value_or(0);
}

Json parseRoomPrice(const QString &text)
{
    const std::string trimmed = westernNumberText(text).toStdString();
    bool whole = false;
    if (!isPlainDecimal(trimmed, whole))
        return 0;
    if (whole)
        return parseDecimalInteger(trimmed).value_or(0);
    // from_chars reads the C locale's form whatever the process locale is; it takes no '+'.
    std::string_view digits = trimmed;
    if (digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        return 0;
    return value;
}

QString roomFormProblem(const QString &number, const QString &capacity, const QString &price)
{
    // The store's own limits (it checks them again); here each is named after its field.
    constexpr double lowestPrice = 1000;
    if (number.trimmed().isEmpty())
        return QStringLiteral("أدخل رقم الغرفة");
    if (parseRoomCapacity(capacity) < 1)
        return QStringLiteral("سعة الغرفة غير صحيحة: أدخل عدداً صحيحاً من 1 فأكثر");
    const Json read = parseRoomPrice(price);
    if (!(read.get<double>() >= lowestPrice))
        return QStringLiteral("سعر الليلة غير صحيح: أدخل مبلغاً لا يقل عن 1,000 دينار");
    return {};
}

}  // namespace rivanta
