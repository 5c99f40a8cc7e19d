#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rivanta {

// Time stamps are local wall-clock ISO 8601 texts without a zone, such as
// 2025-03-14T09:05:07.120 (milliseconds always, microseconds only when not zero).
std::string formatTimeStamp(std::int64_t microsSinceEpoch);

// Reads any ISO 8601 date or date-time: a date alone, "T" or a space before the time, optional
// minutes, seconds and fraction, basic or extended form, and an optional "Z" or numeric offset
// (which makes it a UTC instant). Without a zone the value is local time.
// Returns microseconds since the Unix epoch, or nothing when the text is not a valid time stamp.
std::optional<std::int64_t> parseTimeStamp(std::string_view text);

// Local wall times are read through a per-day cache of UTC offsets; after the machine's time zone
// changes, this makes every thread work them out again. Cheap: the caches empty at their next use.
void forgetLocalTimeOffsets();

// Local date-time of an instant (milliseconds precision, which is all QDateTime keeps).
QDateTime localDateTime(std::int64_t microsSinceEpoch);

// Local calendar year of an instant.
int localYear(std::int64_t microsSinceEpoch);

}  // namespace rivanta
