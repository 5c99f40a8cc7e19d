#pragma once

#include "store/json.h"

#include <QDate>

#include <cstdint>
#include <optional>
#include <string_view>

namespace rivanta {

// A stay's `status`, read from and written as its stored text through these two functions only.
// A text the program does not know (older or foreign data) reads as Unknown and is kept as it is.
enum class StayStatus { CheckedIn, CheckedOut, Reserved, Cancelled, Unknown };

StayStatus stayStatusOf(std::string_view text);
StayStatus stayStatusOf(const Json &value);
inline StayStatus stayStatusOf(const std::string &text) { return stayStatusOf(std::string_view(text)); }
inline StayStatus stayStatusOf(const char *text) { return stayStatusOf(std::string_view(text)); }
// The stored text; Unknown has none and gives "".
const char *stayStatusText(StayStatus status);

// A booking ahead holds or has held a room without the guest in it.
inline bool isBookingAhead(StayStatus status)
{
    return status == StayStatus::Reserved || status == StayStatus::Cancelled;
}

// Local calendar dates as a stay stores them ("yyyy-MM-dd", `arrival` and `departure`).
std::optional<QDate> parseStayDate(std::string_view text);
std::optional<QDate> stayDateOf(const Json &value);
std::string formatStayDate(QDate date);

// The days a stay holds its room: [from, to), open-ended when `open` (then `to` is invalid).
struct StayRange {
    QDate from, to;
    bool open = false;

    bool operator==(const StayRange &) const = default;
    bool overlaps(const StayRange &other) const
    {
        const bool startsBeforeOtherEnds = other.open || from < other.to;
        const bool endsAfterOtherStarts = open || to > other.from;
        return startsBeforeOtherEnds && endsAfterOtherStarts;
    }
};

}  // namespace rivanta
