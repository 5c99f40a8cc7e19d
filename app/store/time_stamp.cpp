#include "time_stamp.h"

#include <regex>

namespace rivanta {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

}  // namespace

QDateTime localDateTime(std::int64_t microsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(floorDiv(microsSinceEpoch, 1000), Qt::LocalTime);
}

int localYear(std::int64_t microsSinceEpoch)
{
    return localDateTime(microsSinceEpoch).date().year();
}

std::string formatTimeStamp(std::int64_t microsSinceEpoch)
{
    const QDateTime local = localDateTime(microsSinceEpoch);
    const int micros = int(microsSinceEpoch - floorDiv(microsSinceEpoch, 1000) * 1000);
    const QDate d = local.date();
    const QTime t = local.time();
    char buffer[48];
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year(), d.month(),
                          d.day(), t.hour(), t.minute(), t.second(), t.msec());
    if (micros != 0)
        std::snprintf(buffer + n, sizeof buffer - n, "%03d", micros);
    return buffer;
}

std::optional<std::int64_t> parseTimeStamp(std::string_view text)
{
    // Date, then optionally time; the separators of the extended form are optional (basic form).
    static const std::regex pattern(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)",
        std::regex::optimize);
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_match(text.begin(), text.end(), m, pattern))
        return std::nullopt;

    auto number = [&](int group, int fallback) {
        return m[group].matched ? std::stoi(m[group].str()) : fallback;
    };
    const int year = number(1, 0);
    const int month = number(2, 1);
    const int day = number(3, 1);
    int hour = number(4, 0);
    const int minute = number(5, 0);
    const int second = number(6, 0);
    int micros = 0;
    if (m[7].matched) {
        std::string fraction = m[7].str().substr(0, 6);
        fraction.resize(6, '0');
        micros = std::stoi(fraction);
    }

    const QDate date(year, month, day);
    if (!date.isValid() || minute > 59 || second > 59)
        return std::nullopt;
    // 24:00:00 is the end of the day, the next day's midnight.
    bool endOfDay = false;
    if (hour == 24) {
        if (minute != 0 || second != 0 || micros != 0)
            return std::nullopt;
        hour = 0;
        endOfDay = true;
    }
    if (hour > 23)
        return std::nullopt;

    const QTime time(hour, minute, second);
    QDateTime moment;
    if (m[8].matched) {
        int offsetSeconds = 0;
        if (m[9].matched) {
            const int offsetHours = std::stoi(m[10].str());
            const int offsetMinutes = m[11].matched ? std::stoi(m[11].str()) : 0;
            if (offsetHours > 23 || offsetMinutes > 59)
                return std::nullopt;
            offsetSeconds = (offsetHours * 60 + offsetMinutes) * 60 * (m[9].str() == "-" ? -1 : 1);
        }
        moment = QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds);
    } else {
        moment = QDateTime(date, time, Qt::LocalTime);
    }
    if (!moment.isValid())
        return std::nullopt;
    if (endOfDay)
        moment = moment.addDays(1);
    return moment.toMSecsSinceEpoch() * 1000 + micros;
}

}  // namespace rivanta
