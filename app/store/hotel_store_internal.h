#pragma once

// Pieces shared by the files that make up HotelStore; not part of its interface.

#include "common/futures.h"
#include "store/json.h"
#include "store/record.h"
#include "store/store_error.h"
#include "store/stay.h"

#include <QFuture>
#include <QPromise>
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rivanta::detail {

inline constexpr std::int64_t kMicrosPerDay = 86'400'000'000;

template <typename T = void> QFuture<T> failedFuture(const QString &message)
{
    QPromise<T> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(StoreError(message)));
    promise.finish();
    return promise.future();
}

// Rooms are matched by exact equality of the values: a reservation's `room` with a room's
// `number`. Their JSON text is the key ("101" the text and 101 the number stay apart).
inline std::string roomKey(const Json &value)
{
    return compactJson(value);
}

// Integers stay integers (85000 × 3 is 255000, not 255000.0); a result that would overflow
// becomes a real instead of wrapping.
Json multiplyNumber(std::int64_t factor, const Json &number);

class NumberSum {
public:
    void add(const Json &number);
    Json value() const;

private:
    bool m_real = false;
    std::int64_t m_integer = 0;
    double m_double = 0;
};

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);

// What the stay queries need from one version of a reservation, read once.
struct ReservationFacts {
    // From a reservation object, of which only these keys are read.
    explicit ReservationFacts(const Json &reservation);
    explicit ReservationFacts(const RecordVersion &version)
        : ReservationFacts(version.fields(
              {"id", "checkin", "checkout", "room", "status", "rate", "paidDays", "paidAt", "documents", "arrival",
               "departure"}))
    {
    }

    struct PaidDay {
        std::int64_t day;
        std::optional<std::int64_t> paidAt;  // a valid `paidAt` stamp, microseconds
    };

    Json id;                               // the stored `id`, null when absent
    std::optional<std::int64_t> checkin;   // microseconds; none when unreadable
    bool open = true;                      // `checkout` absent or null
    std::optional<std::int64_t> checkout;  // microseconds, when not open and readable
    std::string room;                      // roomKey of `room`
    StayStatus status = StayStatus::Unknown;
    bool checkedIn = false;  // status is CheckedIn
    std::optional<QDate> arrival, departure;  // readable `arrival` and `departure` dates
    Json ownRate;               // the stored `rate` when it is a number, else null
    std::vector<PaidDay> paid;  // numeric `paidDays` truncated, at least 1, unique, in list order
    std::optional<std::string> receiptNumber, invoiceNumber;

    std::int64_t days(std::int64_t now) const;
    std::int64_t paidCount(std::int64_t days) const;

    // Read straight from a reservation's text in the writer's form, when the load rules would
    // leave it exactly as it is; nothing when it needs repair (or is simply unusual).
    static std::optional<ReservationFacts> fromStoredText(std::string_view text);

private:
    ReservationFacts() = default;
};

// The first room of each number, and its price when that is a number. It stays right while no
// record has been created or replaced and the room count is the same: rooms are only ever added
// as new records, removed, or changed by replacing their version.
struct RoomIndex {
    struct Entry {
        RecordPtr room;
        Json price;
    };
    std::uint64_t builtAt = 0;  // Record::changeCount() when built
    std::size_t roomCount = 0;
    std::unordered_map<std::string, Entry> byNumber;
};

// The first floor of each id (read as an integer), kept right the same way as RoomIndex.
struct FloorIndex {
    std::uint64_t builtAt = 0;
    std::size_t floorCount = 0;
    std::unordered_map<std::int64_t, const Record *> byId;
};

// The stays that hold a room now or later (booked ahead, or in the hotel), by room key, so an
// overlap check looks at one room's few stays. Built again after any record changed.
struct StayIndex {
    struct Entry {
        StayRange range;  // a guest in the hotel: from the check-in day
        const Record *stay;
        StayStatus status;
    };
    std::uint64_t builtAt = 0;
    std::size_t reservationCount = 0;
    std::unordered_map<std::string, std::vector<Entry>> byRoom;
    // No stay's id, read as a fresh id is compared with it, is above this; none when that is not
    // known (an id too large for a real to be compared exactly), and every id must be looked at.
    std::optional<std::int64_t> idCeiling = std::numeric_limits<std::int64_t>::min();

    // Takes in the stay's id (see idCeiling), and the stay itself when it holds its room.
    void add(const Record *stay);
    void noteId(const Json &id);
    // Drops the stay's entry; false when it held none under its room.
    bool remove(const Record *stay);
};

}  // namespace rivanta::detail
