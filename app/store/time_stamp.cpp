#include "time_stamp.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <iterator>
#include <limits>
#include <string>
#include <unordered_map>

namespace rivanta {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

constexpr std::int64_t kMillisLimit = std::numeric_limits<std::int64_t>::max() / 1000 - 1;

// Local wall time to milliseconds since the epoch, through localtime_r, which reads the zone as
// last loaded (on Windows, Qt's conversion from a moment). Qt's conversion of a wall time goes
// through mktime, which checks the zone file again on every call when TZ is unset, under a lock
// all threads share (microseconds each, and a load reads a hundred thousand stamps on several
// threads). Days without a clock change have one offset, remembered per day.
std::atomic<std::uint64_t> s_zoneGeneration{0};

constexpr std::int64_t kEpochJulianDay = 2440588;  // 1970-01-01

struct Day {
    bool uniform;
    int offsetSeconds;
};

// Local time at a moment given in seconds since the epoch: the wall clock's day, its second of
// the day, and the offset from UTC.
struct LocalMoment {
    QDate date;
    int secondOfDay;
    long offset;
};

std::optional<LocalMoment> localAt(std::int64_t seconds)
{
#ifdef Q_OS_WIN
    // No tm_gmtoff there: Qt's conversion, which goes through localtime rather than mktime.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
    if (!local.isValid())
        return std::nullopt;
    return LocalMoment{local.date(), local.time().msecsSinceStartOfDay() / 1000, local.offsetFromUtc()};
#else
    const auto instant = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!::localtime_r(&instant, &local))
        return std::nullopt;
    return LocalMoment{QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                       (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec, local.tm_gmtoff};
#endif
}

// Whether local time keeps one offset from the start of `date` to the start of the next day.
Day dayOffset(QDate date)
{
    const std::int64_t midnightUtc = (date.toJulianDay() - kEpochJulianDay) * 86400;
    const auto noon = localAt(midnightUtc + 43200);
    if (!noon)
        return {false, 0};
    const long offset = noon->offset;
    const std::int64_t start = midnightUtc - offset;
    // A change at the day's end (clocks going back at midnight) shows only in the next day.
    const auto first = localAt(start), last = localAt(start + 86399), next = localAt(start + 86400);
    const bool uniform = first && last && next && first->offset == offset && last->offset == offset &&
                         next->offset == offset && first->date == date && first->secondOfDay == 0;
    return {uniform, uniform ? int(offset) : 0};
}

// The days a thread has placed.
#ifdef __MINGW32__
// MinGW frees a thread-local object's storage before running its destructor when the thread
// ends, so a map there breaks the heap as each loading thread finishes: a table of fixed size,
// which needs no destructor, keeps them instead.
class DayTable {
public:
    void clear() { std::fill(std::begin(m_slots), std::end(m_slots), Slot{}); }
    Day at(QDate date)
    {
        const qint64 day = date.toJulianDay();
        Slot &slot = m_slots[static_cast<std::uint64_t>(day) % std::size(m_slots)];
        if (!slot.filled || slot.day != day)
            slot = {day, true, dayOffset(date)};
        return slot.offset;
    }

private:
    struct Slot {
        qint64 day = 0;
        bool filled = false;
        Day offset{};
    };
    Slot m_slots[4096];
};
#else
class DayTable {
public:
    void clear() { m_days.clear(); }
    Day at(QDate date)
    {
        auto it = m_days.find(date.toJulianDay());
        if (it == m_days.end()) {
            if (m_days.size() > 20000)
                m_days.clear();
            it = m_days.emplace(date.toJulianDay(), dayOffset(date)).first;
        }
        return it->second;
    }

private:
    std::unordered_map<qint64, Day> m_days;
};
#endif

std::optional<std::int64_t> localMillis(QDate date, QTime time)
{
    thread_local DayTable known;
    thread_local std::uint64_t generation = std::numeric_limits<std::uint64_t>::max();
    if (const std::uint64_t now = s_zoneGeneration.load(std::memory_order_relaxed); now != generation) {
        known.clear();
        generation = now;
#ifndef Q_OS_WIN
        // localtime_r uses the zone as last loaded: load it as it is now, once.
        ::tzset();
#endif
    }
    const Day day = known.at(date);
    if (day.uniform) {
        const std::int64_t days = date.toJulianDay() - kEpochJulianDay;
        return (days * 86400 - day.offsetSeconds) * 1000 + time.msecsSinceStartOfDay();
    }
    // A day with a clock change: of the offsets in force around the wall time, one that places it
    // where the clock shows it; the later moment when the clock shows it twice (clocks going
    // back). A wall time skipped when clocks go forward reads with the offset of the day before,
    // which lands where the clock shows after the jump (02:30 reads as 03:30).
    const std::int64_t wall = (date.toJulianDay() - kEpochJulianDay) * 86400 + time.msecsSinceStartOfDay() / 1000;
    std::optional<std::int64_t> placed, skipped;
    for (const std::int64_t probe : {wall - 86400, wall, wall + 86400}) {
        const auto around = localAt(probe);
        if (!around)
            continue;
        const std::int64_t instant = wall - around->offset;
        if (probe == wall - 86400)
            skipped = instant;
        const auto there = localAt(instant);
        if (there && there->offset == around->offset && (!placed || instant > *placed))
            placed = instant;
    }
    if (!placed)
        placed = skipped;
    if (!placed)
        return std::nullopt;
    return *placed * 1000 + time.msec();
}

bool digitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return false;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

int numberAt(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

struct Fields {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, micros = 0;
    bool zoned = false;
    int offsetSign = 1, offsetHours = 0, offsetMinutes = 0;
};

int microsOfFraction(std::string_view digits)
{
    std::string fraction(digits.substr(0, 6));
    fraction.resize(6, '0');
    return std::stoi(fraction);
}

// The form this program writes, and most others: YYYY-MM-DD, "T" or a space, HH:MM, optional :SS
// and fraction, no zone. Everything else goes through the full pattern.
bool readCommonForm(std::string_view text, Fields &f)
{
    if (text.size() < 16 || !digitsAt(text, 0, 4) || text[4] != '-' || !digitsAt(text, 5, 2) || text[7] != '-' ||
        !digitsAt(text, 8, 2) || (text[10] != 'T' && text[10] != ' ') || !digitsAt(text, 11, 2) || text[13] != ':' ||
        !digitsAt(text, 14, 2))
        return false;
    f.year = numberAt(text, 0, 4);
    f.month = numberAt(text, 5, 2);
    f.day = numberAt(text, 8, 2);
    f.hour = numberAt(text, 11, 2);
    f.minute = numberAt(text, 14, 2);
    if (text.size() == 16)
        return true;
    if (text[16] != ':' || !digitsAt(text, 17, 2))
        return false;
    f.second = numberAt(text, 17, 2);
    if (text.size() == 19)
        return true;
    if ((text[19] != '.' && text[19] != ',') || text.size() == 20 || !digitsAt(text, 20, text.size() - 20))
        return false;
    f.micros = microsOfFraction(text.substr(20));
    return true;
}

// Every ISO 8601 form read here: [+-]YYYY[YY], optional "-", MM, optional "-", DD, then optionally
// "T" or a space, HH, [[:]MM[[:]SS[(.|,)fraction]]], and a zone: [space](Z | (+|-)HH[[:]MM]).
class AnyFormReader {
public:
    AnyFormReader(std::string_view text, Fields &fields) : m_text(text), m_f(fields) {}

    bool read()
    {
        std::size_t start = 0;
        if (start < m_text.size() && (m_text[start] == '+' || m_text[start] == '-'))
            ++start;
        std::size_t run = 0;
        while (start + run < m_text.size() && isDigit(start + run))
            ++run;
        // The year takes as many digits (up to six) as still leave a whole date behind it.
        for (std::size_t yearDigits = 6; yearDigits >= 4; --yearDigits) {
            if (yearDigits > run)
                continue;
            m_f = Fields{};
            m_at = start + yearDigits;
            m_f.year = numberAt(m_text, start, yearDigits) * (m_text[0] == '-' ? -1 : 1);
            if (readRest())
                return true;
        }
        return false;
    }

private:
    bool isDigit(std::size_t at) const { return at < m_text.size() && m_text[at] >= '0' && m_text[at] <= '9'; }
    bool next(char c) const { return m_at < m_text.size() && m_text[m_at] == c; }

    bool twoDigits(int &value)
    {
        if (!isDigit(m_at) || !isDigit(m_at + 1))
            return false;
        value = numberAt(m_text, m_at, 2);
        m_at += 2;
        return true;
    }

    // An optional colon, then two digits; present when a colon or a digit comes next.
    bool part(int &value, bool &present)
    {
        present = next(':') || isDigit(m_at);
        if (!present)
            return true;
        if (next(':'))
            ++m_at;
        return twoDigits(value);
    }

    bool readRest()
    {
        if (next('-'))
            ++m_at;
        if (!twoDigits(m_f.month))
            return false;
        if (next('-'))
            ++m_at;
        if (!twoDigits(m_f.day))
            return false;
        if (m_at == m_text.size())
            return true;
        if (!next('T') && !next(' '))
            return false;
        ++m_at;
        if (!twoDigits(m_f.hour))
            return false;
        bool present = false;
        if (!part(m_f.minute, present))
            return false;
        if (present) {
            if (!part(m_f.second, present))
                return false;
            if (present && (next('.') || next(','))) {
                const std::size_t from = ++m_at;
                while (isDigit(m_at))
                    ++m_at;
                if (m_at == from)
                    return false;
                m_f.micros = microsOfFraction(m_text.substr(from, m_at - from));
            }
        }
        if (m_at == m_text.size())
            return true;
        if (next(' '))
            ++m_at;
        if (next('z') || next('Z')) {
            ++m_at;
            m_f.zoned = true;
        } else if (next('+') || next('-')) {
            m_f.zoned = true;
            m_f.offsetSign = next('-') ? -1 : 1;
            ++m_at;
            if (!twoDigits(m_f.offsetHours) || !part(m_f.offsetMinutes, present))
                return false;
        } else {
            return false;
        }
        return m_at == m_text.size();
    }

    std::string_view m_text;
    Fields &m_f;
    std::size_t m_at = 0;
};

bool readAnyForm(std::string_view text, Fields &f) { return AnyFormReader(text, f).read(); }

}  // namespace

void forgetLocalTimeOffsets()
{
    s_zoneGeneration.fetch_add(1, std::memory_order_relaxed);
}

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
    Fields f;
    if (!readCommonForm(text, f)) {
        f = Fields{};
        if (!readAnyForm(text, f))
            return std::nullopt;
    }

    const QDate date(f.year, f.month, f.day);
    if (!date.isValid() || f.minute > 59 || f.second > 59)
        return std::nullopt;
    // 24:00:00 is the end of the day, the next day's midnight.
    bool endOfDay = false;
    if (f.hour == 24) {
        if (f.minute != 0 || f.second != 0 || f.micros != 0)
            return std::nullopt;
        f.hour = 0;
        endOfDay = true;
    }
    if (f.hour > 23)
        return std::nullopt;

    const QTime time(f.hour, f.minute, f.second);
    std::optional<std::int64_t> millis;
    if (f.zoned) {
        if (f.offsetHours > 23 || f.offsetMinutes > 59)
            return std::nullopt;
        const int offsetSeconds = (f.offsetHours * 60 + f.offsetMinutes) * 60 * f.offsetSign;
        QDateTime moment(date, time, Qt::OffsetFromUTC, offsetSeconds);
        if (!moment.isValid())
            return std::nullopt;
        if (endOfDay)
            moment = moment.addDays(1);
        millis = moment.toMSecsSinceEpoch();
    } else {
        millis = localMillis(date, time);
        // Rare enough for Qt's own path, which also settles a next midnight that does not exist.
        if (millis && endOfDay)
            millis = QDateTime(date, time, Qt::LocalTime).addDays(1).toMSecsSinceEpoch();
    }
    // Years far enough out would not fit in microseconds.
    if (!millis || *millis > kMillisLimit || *millis < -kMillisLimit)
        return std::nullopt;
    return *millis * 1000 + f.micros;
}

}  // namespace rivanta
