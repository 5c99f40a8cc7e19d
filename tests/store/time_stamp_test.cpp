#include "store/time_stamp.h"
#include "support/qt_test_support.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cstdlib>
#include <ctime>
#include <string>

namespace rivanta {
namespace {

// These run with TZ=Asia/Baghdad (UTC+3, no daylight saving).
constexpr std::int64_t kMarch5At1407 = 1741172820000000;  // 2025-03-05T14:07:00 local

TEST(TimeStamp, WritesMillisecondsAndMicrosecondsOnlyWhenNotZero)
{
    EXPECT_EQ(formatTimeStamp(kMarch5At1407), "2025-03-05T14:07:00.000");
    // 7,120,000 microseconds are 7.120 seconds, so three digits are enough; the 431 left over in
    // the next case brings out all six.
    EXPECT_EQ(formatTimeStamp(kMarch5At1407 + 7120000), "2025-03-05T14:07:07.120");
    EXPECT_EQ(formatTimeStamp(kMarch5At1407 + 7120431), "2025-03-05T14:07:07.120431");
    EXPECT_EQ(formatTimeStamp(kMarch5At1407 + 1), "2025-03-05T14:07:00.000001");
}

TEST(TimeStamp, ReadsEveryIsoForm)
{
    // Text without a zone is local time, and text with one is converted: 12:07+01:00 is 11:07 UTC,
    // which is 14:07 in Baghdad.
    const struct {
        const char *text;
        std::int64_t micros;
    } cases[] = {
        {"2025-03-05T14:07:00.000", kMarch5At1407},
        {"2025-03-05T14:07:07.120431", kMarch5At1407 + 7120431},
        {"2025-03-05 14:07", kMarch5At1407},
        {"2025-03-05T14", kMarch5At1407 - 7 * 60000000LL},
        {"2025-03-05", kMarch5At1407 - (14 * 60 + 7) * 60000000LL},
        {"20250305T140700", kMarch5At1407},
        {"2025-03-05T11:07:00Z", kMarch5At1407},
        {"2025-03-05T11:07:00.5z", kMarch5At1407 + 500000},
        {"2025-03-05T12:07:00+01:00", kMarch5At1407},
        {"2025-03-05T06:07:00-0500", kMarch5At1407},
        {"2025-03-05T14:07:00,25", kMarch5At1407 + 250000},
        {"2025-03-05T14:07:00.1234567", kMarch5At1407 + 123456},
        {"2025-03-04T24:00", kMarch5At1407 - (14 * 60 + 7) * 60000000LL},
    };
    // Missing parts count as zero, so the bare date lies 14 × 60 + 7 = 847 minutes before the
    // reference. Digits after the sixth are dropped, and 24:00 is midnight of the next day.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseTimeStamp(c.text), std::optional<std::int64_t>(c.micros));
    }
}

TEST(TimeStamp, RefusesWhatIsNotADate)
{
    // Some of these have the right shape but name no real day or time, such as 30 February. The
    // years ±300000 do not fit: 64 bits of microseconds reach about 292,000 years either side of
    // 1970.
    for (const char *text : {"", "yesterday", "2025-13-01", "2025-02-30", "2025-03-05T25:00", "2025-03-05T14:60",
                             "2025-03-05T", "05/03/2025", "2025-3-5", " 2025-03-05", "2025-03-05T14:07:00+25:00",
                             "+300000-01-01", "-300000-01-01T00:00Z"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseTimeStamp(text), std::nullopt);
    }
}

TEST(TimeStamp, RoundTrips)
{
    // Covers a fraction that needs six digits, the epoch itself and the last millisecond before
    // 2025 in UTC.
    for (std::int64_t t : {kMarch5At1407, kMarch5At1407 + 999999, std::int64_t(0), std::int64_t(1735689599999000)})
        EXPECT_EQ(parseTimeStamp(formatTimeStamp(t)), t);
}

// Registered a second time with TZ=Europe/Berlin (see CMakeLists.txt); skipped in other zones.
TEST(TimeStamp, DaylightSavingGapReadsAsTheWallClockAfterTheJump)
{
    if (test::testZone() != "Europe/Berlin")
        GTEST_SKIP() << "runs with TZ=Europe/Berlin";
    // Clocks went from 02:00 to 03:00 on 30 March 2025: 02:30 was never shown, and reads as 03:30.
    const auto skipped = parseTimeStamp("2025-03-30T02:30:00.000");
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped, parseTimeStamp("2025-03-30T03:30"));
    EXPECT_EQ(skipped, parseTimeStamp("2025-03-30T01:30Z"));
    EXPECT_EQ(parseTimeStamp("2025-03-30T02:00"), parseTimeStamp("2025-03-30T03:00"));
    EXPECT_EQ(parseTimeStamp("2025-03-30T01:59:59"), parseTimeStamp("2025-03-30T00:59:59Z"));
}

// Wall times and the moments they name, in the zone of the run (both registrations): where the
// C library has no tm_gmtoff (Windows), the offset comes from Qt's conversion from a moment.
TEST(TimeStamp, WallTimesNameTheirMomentsInBaghdadAndBerlin)
{
    const struct {
        const char *zone;
        const char *wall;
        const char *utc;
    } cases[] = {
        {"Asia/Baghdad", "2025-03-05T14:07:00.000", "2025-03-05T11:07Z"},
        {"Asia/Baghdad", "2025-07-01T00:00:00.000", "2025-06-30T21:00Z"},
        {"Asia/Baghdad", "2024-12-31T23:59:59.000", "2024-12-31T20:59:59Z"},
        {"Europe/Berlin", "2025-01-15T12:00:00.000", "2025-01-15T11:00Z"},
        {"Europe/Berlin", "2025-03-30T01:59:59.000", "2025-03-30T00:59:59Z"},  // the last second before the jump
        {"Europe/Berlin", "2025-03-30T03:00:00.000", "2025-03-30T01:00Z"},
        {"Europe/Berlin", "2025-07-01T12:00:00.000", "2025-07-01T10:00Z"},
        {"Europe/Berlin", "2025-10-26T01:59:00.000", "2025-10-25T23:59Z"},
        {"Europe/Berlin", "2025-10-26T02:30:00.000", "2025-10-26T01:30Z"},  // shown twice: the later
        {"Europe/Berlin", "2025-10-26T03:00:00.000", "2025-10-26T02:00Z"},
    };
    int checked = 0;
    for (const auto &c : cases) {
        if (test::testZone() != c.zone)
            continue;
        SCOPED_TRACE(c.wall);
        const auto moment = parseTimeStamp(c.utc);
        ASSERT_TRUE(moment);
        EXPECT_EQ(parseTimeStamp(c.wall), moment);
        EXPECT_EQ(formatTimeStamp(*moment), c.wall);
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "runs with TZ=Asia/Baghdad or TZ=Europe/Berlin";
}

// Stamps are placed by the day's offset where the day has one: every wall time of three years,
// those days around the clock changes included, must land where Qt's own local time puts it (a
// wall time shown twice is read as the later moment, tested above). Runs in both registrations
// (Baghdad, and Berlin with its clock changes).
TEST(TimeStamp, DaylightSavingYearsReadAsQtPlacesTheirLocalTimes)
{
    for (QDate day(2024, 1, 1); day < QDate(2027, 1, 1); day = day.addDays(1)) {
        for (const QTime time :
             {QTime(0, 0), QTime(1, 59, 59), QTime(2, 30), QTime(3, 0), QTime(12, 0), QTime(23, 59, 59)}) {
            const QDateTime local(day, time, Qt::LocalTime);
            if (!local.isValid() || local.time() != time)
                continue;  // skipped by a clock change: read as the wall time after it (above)
            const auto shownAt = [&](qint64 shift) {
                const QDateTime other =
                    QDateTime::fromMSecsSinceEpoch(local.toMSecsSinceEpoch() + shift, Qt::LocalTime);
                return other.date() == day && other.time() == time;
            };
            if (shownAt(-3600000) || shownAt(3600000))
                continue;  // shown twice
            const std::string text =
                day.toString(Qt::ISODate).toStdString() + 'T' + time.toString(QStringLiteral("HH:mm:ss")).toStdString();
            ASSERT_EQ(parseTimeStamp(text), local.toMSecsSinceEpoch() * 1000) << text;
        }
    }
}

// Sets the zone for one test and puts the run's zone back afterwards.
class ZoneSwitch {
public:
    ~ZoneSwitch() { set(""); }
    static void set(const char *zone)
    {
        test::setTestZone(zone);
        forgetLocalTimeOffsets();
    }
};

TEST(TimeStamp, AZoneChangeIsFollowedOnceTheOffsetsAreForgotten)
{
    ZoneSwitch zones;
    ZoneSwitch::set("Asia/Baghdad");
    EXPECT_EQ(parseTimeStamp("2025-03-05T14:07"), kMarch5At1407);
    test::setTestZone("UTC");
    forgetLocalTimeOffsets();
    EXPECT_EQ(parseTimeStamp("2025-03-05T14:07"), kMarch5At1407 + 3 * 3600000000LL);
    EXPECT_EQ(parseTimeStamp(formatTimeStamp(kMarch5At1407)), kMarch5At1407);
}

}  // namespace
}  // namespace rivanta
