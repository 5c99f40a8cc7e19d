// Stay accounting: days, rates, payments and revenue.

#include "hotel_store.h"

#include "store/hotel_store_internal.h"
#include "store/json_text.h"
#include "store/numbers.h"
#include "store/time_stamp.h"

#include <QtNumeric>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace rivanta {

namespace detail {

// An overflow needs both operands on the same side of zero, so the sign of b alone tells which
// limit was passed: the largest value plus 1 stays the largest value.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum;
    if (qAddOverflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

namespace {

// A JSON integer that fits 64 signed bits (the parser reads 85000 as unsigned).
std::optional<std::int64_t> signedInteger(const Json &number)
{
    // The unsigned test has to come first, because is_number_integer is true for unsigned values
    // as well. Without the range check, a value above the signed maximum would come out negative.
    if (number.is_number_unsigned()) {
        const auto value = number.get<std::uint64_t>();
        if (value <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::int64_t(value);
        return std::nullopt;
    }
    if (number.is_number_integer())
        return number.get<std::int64_t>();
    return std::nullopt;
}

}  // namespace

// Keeps the product a whole number as long as it fits 64 bits, and otherwise falls through to
// floating point. 3 times 85000 gives the integer 255000, and 2 times 100.5 gives 201.0. Anything
// that is not a number counts as 0.
Json multiplyNumber(std::int64_t factor, const Json &number)
{
    if (const auto integer = signedInteger(number)) {
        std::int64_t product;
        if (!qMulOverflow(factor, *integer, &product))
            return product;
    }
    if (!number.is_number())
        return 0;
    return double(factor) * number.get<double>();
}

// Sums as an integer until a fraction or an overflow appears, then as a double from there on.
// Adding 100, 200 and 0.5 reaches 300 in m_integer, then 300.5 in m_double. Values that are not
// numbers are skipped.
void NumberSum::add(const Json &number)
{
    if (!number.is_number())
        return;
    if (const auto integer = signedInteger(number); !m_real && integer) {
        std::int64_t sum;
        if (!qAddOverflow(m_integer, *integer, &sum)) {
            m_integer = sum;
            return;
        }
    }
    // The integer total is carried over only at the switch; doing it again on a later call would
    // throw away what m_double has gathered since.
    if (!m_real) {
        m_real = true;
        m_double = double(m_integer);
    }
    m_double += number.get<double>();
}

Json NumberSum::value() const
{
    return m_real ? Json(m_double) : Json(m_integer);
}

namespace {

std::optional<std::int64_t> stampOf(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return value.is_string() ? parseTimeStamp(value.get_ref<const std::string &>()) : parseTimeStamp(textOf(value));
}

// The number comes back as text whatever its JSON type. A document that is absent or not an
// object, or whose number is absent or null, gives nothing.
std::optional<std::string> numberOfDocument(const Json &documents, const char *type)
{
    if (!documents.is_object())
        return std::nullopt;
    const auto document = documents.find(type);
    if (document == documents.end() || !document->is_object())
        return std::nullopt;
    const auto number = document->find("number");
    if (number == document->end() || number->is_null())
        return std::nullopt;
    return textOf(*number);
}

}  // namespace

// Reads a parsed reservation leniently: a missing key is treated as null, and a value that cannot
// be used leaves its fact empty instead of failing the whole record.
ReservationFacts::ReservationFacts(const Json &reservation)
{
    // `field` hands out references, so the null it falls back on must live as long as the
    // constructor runs.
    const Json null;
    auto field = [&](const char *key) -> const Json & {
        const auto it = reservation.find(key);
        return it == reservation.end() ? null : *it;
    };

    id = field("id");
    checkin = stampOf(field("checkin"));
    const Json &end = field("checkout");
    // Open depends on the checkout being null or absent, not on its being readable. A checkout
    // that is there but unreadable leaves the stay closed with no checkout moment, which days()
    // counts as one day.
    open = end.is_null();
    if (!open)
        checkout = stampOf(end);
    room = roomKey(field("room"));
    status = stayStatusOf(field("status"));
    checkedIn = status == StayStatus::CheckedIn;
    arrival = stayDateOf(field("arrival"));
    departure = stayDateOf(field("departure"));
    if (const Json &stored = field("rate"); stored.is_number())
        ownRate = stored;

    if (const Json &list = field("paidDays"); list.is_array()) {
        // Lists are kept ascending, so a repeat is only looked for once the order breaks.
        std::unordered_set<std::int64_t> seen;
        for (const Json &element : list) {
            const auto day = truncatedInteger(element);
            if (!day || *day < 1)
                continue;
            // An empty `seen` also means that the order has held so far. With [1, 3, 2, 3], 1 and
            // 3 are appended directly, 2 breaks the order and fills `seen` with 1 and 3, and the
            // last 3 is refused. The result is 1, 3, 2, so `paid` is free of repeats but not
            // necessarily ascending.
            if (seen.empty() && (paid.empty() || *day > paid.back().day)) {
                paid.push_back({*day, std::nullopt});
                continue;
            }
            if (seen.empty()) {
                for (const PaidDay &p : paid)
                    seen.insert(p.day);
            }
            if (seen.insert(*day).second)
                paid.push_back({*day, std::nullopt});
        }
    }
    // A day's moment is under its own decimal text ("3", never "03").
    if (const Json &stamps = field("paidAt"); stamps.is_object() && !paid.empty()) {
        // The stamps are sorted by day number so that each paid day finds its own by binary
        // search. `paid` cannot be the searched side, since it may be out of order. The pointers
        // lead into the reservation, which outlives this block.
        std::vector<std::pair<std::int64_t, const Json *>> byDay;
        for (const auto &[key, value] : stamps.items()) {
            std::int64_t day = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), day);
            // The error test comes first because an empty key fails there, before front() would
            // touch it. Comparing the end pointer refuses keys with trailing characters, such as
            // "3a".
            if (error == std::errc() && end == key.data() + key.size() && key.front() != '0' && day >= 1)
                byDay.emplace_back(day, &value);
        }
        std::sort(byDay.begin(), byDay.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (PaidDay &p : paid) {
            const auto at = std::lower_bound(byDay.begin(), byDay.end(), p.day,
                                             [](const auto &entry, std::int64_t day) { return entry.first < day; });
            if (at != byDay.end() && at->first == p.day)
                p.paidAt = stampOf(*at->second);
        }
    }

    const Json &documents = field("documents");
    receiptNumber = numberOfDocument(documents, "receipt");
    invoiceNumber = numberOfDocument(documents, "invoice");
}

// Gathers the same facts as the constructor, straight from the stored text, turning only a few
// values into Json. It is stricter: a missing required member, or paid days that are out of order
// or repeated, gives nothing instead of a repaired result.
std::optional<ReservationFacts> ReservationFacts::fromStoredText(std::string_view text)
{
    // Each view holds a value's raw JSON text, quotes and brackets included, and points into
    // `text`. An empty view means the key was not met.
    std::string_view id, phone, floorId, rate, bookingNumber, documents, paidDays, paidAt, checkin, checkout, room,
        status, arrival, departure;
    jsontext::forEachMember(text, [&](std::string_view key, std::string_view value) {
        for (auto [name, slot] : {std::pair{"id", &id}, {"phone", &phone}, {"floorId", &floorId}, {"rate", &rate},
                                  {"bookingNumber", &bookingNumber}, {"documents", &documents},
                                  {"paidDays", &paidDays}, {"paidAt", &paidAt}, {"checkin", &checkin},
                                  {"checkout", &checkout}, {"room", &room}, {"status", &status},
                                  {"arrival", &arrival}, {"departure", &departure}}) {
            if (key == name) {
                *slot = value;
                break;
            }
        }
        return true;
    });
    auto present = [](std::string_view value) { return !value.empty() && value != "null"; };
    // phone, floorId and bookingNumber are only tested for presence here; their contents go into
    // no fact.
    if (!present(phone) || !present(floorId) || !present(rate) || !present(bookingNumber) ||
        !documents.starts_with('{') || !paidDays.starts_with('[') || !paidAt.starts_with('{'))
        return std::nullopt;
    // A plain string's text, or nothing when it needs the full reader.
    auto plain = [](std::string_view value) -> std::optional<std::string_view> {
        if (value.size() < 2 || value.front() != '"' || value.find('\\') != std::string_view::npos)
            return std::nullopt;
        return value.substr(1, value.size() - 2);
    };
    auto stamp = [&](std::string_view value) -> std::optional<std::int64_t> {
        if (!present(value))
            return std::nullopt;
        if (const auto inner = plain(value))
            return parseTimeStamp(*inner);
        return stampOf(jsontext::toJson(value));
    };

    ReservationFacts facts;
    // Paid days as the rules keep them: whole numbers from 1, ascending, each once.
    bool kept = true;
    std::int64_t last = 0;
    jsontext::forEachElement(paidDays, [&](std::string_view value) {
        std::int64_t day = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), day);
        // `last` starts at 0, so this one comparison refuses zero, negative, repeated and
        // descending days: [1, 3, 3] fails at the second 3. This callback cannot stop the walk, so
        // `kept` makes it pass over the remaining elements.
        if (!kept || error != std::errc() || end != value.data() + value.size() || day <= last) {
            kept = false;
            return;
        }
        last = day;
        facts.paid.push_back({day, std::nullopt});
    });
    // Each payment moment under a paid day's own decimal text, and readable.
    jsontext::forEachMember(paidAt, [&](std::string_view key, std::string_view value) {
        std::int64_t day = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), day);
        // Binary search is valid here because the walk above appended only ascending days. It
        // finds the first day not below the one sought, so equality still has to be checked.
        auto at = std::lower_bound(facts.paid.begin(), facts.paid.end(), day,
                                   [](const PaidDay &p, std::int64_t d) { return p.day < d; });
        if (at != facts.paid.end() && at->day != day)
            at = facts.paid.end();
        const auto inner = plain(value);
        // The order of the tests matters: `at` is compared with the end before it is written
        // through. The assignment stores the moment and, when the stamp is unreadable, also makes
        // the condition true.
        if (error != std::errc() || end != key.data() + key.size() || key.front() == '0' || at == facts.paid.end() ||
            !inner || !(at->paidAt = parseTimeStamp(*inner)))
            kept = false;
        return kept;
    });
    if (!kept)
        return std::nullopt;

    facts.id = jsontext::toJson(id);
    facts.checkin = stamp(checkin);
    facts.open = !present(checkout);
    if (!facts.open)
        facts.checkout = stamp(checkout);
    // The raw JSON text serves as the room's key, so a text room keeps its quotes. It has to match
    // what roomKey gives for the same value, because rate() looks the price up by it. A missing
    // room counts as null.
    facts.room = room.empty() ? std::string("null") : std::string(room);
    if (const auto inner = plain(status))
        facts.status = stayStatusOf(*inner);
    else if (present(status))
        facts.status = stayStatusOf(jsontext::toJson(status));
    facts.checkedIn = facts.status == StayStatus::CheckedIn;
    auto date = [&](std::string_view value) -> std::optional<QDate> {
        if (const auto inner = plain(value))
            return parseStayDate(*inner);
        return std::nullopt;  // a date never needs escapes
    };
    facts.arrival = date(arrival);
    facts.departure = date(departure);
    // In JSON only a number begins with a minus or a digit. A rate stored as text begins with a
    // quote and leaves ownRate unset, as in the constructor.
    if (!rate.empty() && (rate.front() == '-' || (rate.front() >= '0' && rate.front() <= '9')))
        facts.ownRate = jsontext::toJson(rate);
    // One walk over the documents, which can be the larger part of a stay: in the writer's form
    // no key is there twice.
    jsontext::forEachMember(documents, [&](std::string_view type, std::string_view document) {
        std::optional<std::string> *number = type == "receipt"   ? &facts.receiptNumber
                                             : type == "invoice" ? &facts.invoiceNumber
                                                                 : nullptr;
        if (!number || !document.starts_with('{'))
            return true;
        const std::string_view value = jsontext::member(document, "number");
        if (!present(value))
            return true;
        if (const auto inner = plain(value))
            *number = std::string(*inner);
        else
            *number = textOf(jsontext::toJson(value));
        return true;
    });
    return facts;
}

// Counts each started 24-hour period from check-in, not calendar dates. A guest who arrived at
// 10:00 is on day 1 until 09:59 the next day and on day 2 from 10:00. `now` is in microseconds and
// matters only while the stay is open.
std::int64_t ReservationFacts::days(std::int64_t now) const
{
    // A booking ahead has not begun: no days, nothing owed, nothing paid.
    if (isBookingAhead(status))
        return 0;
    // A stay whose moments cannot be read counts as one day rather than growing or failing.
    if (!checkin || (!open && !checkout))
        return 1;
    const std::int64_t endMicros = open ? now : *checkout;
    std::int64_t elapsed;
    // If the difference does not fit 64 bits, its direction decides: an end far after check-in
    // takes the largest span, an end far before it takes none.
    if (qSubOverflow(endMicros, *checkin, &elapsed))
        elapsed = endMicros > *checkin ? std::numeric_limits<std::int64_t>::max() : 0;
    // A checkout earlier than check-in is raised to zero elapsed time, so it still counts as one
    // day.
    const std::int64_t elapsedMs = std::max<std::int64_t>(elapsed / 1000, 0);
    return elapsedMs / 86'400'000 + 1;
}

// Looks at the whole list, since it may be unordered. Paid days are distinct and start at 1, so
// the count never exceeds a `days` of 0 or more, and remaining() cannot go negative through it.
std::int64_t ReservationFacts::paidCount(std::int64_t days) const
{
    return std::count_if(paid.begin(), paid.end(), [days](const PaidDay &p) { return p.day <= days; });
}

}  // namespace detail

using detail::ReservationFacts;

namespace {

const QString kDayOutsideStay = QStringLiteral("هذا اليوم غير موجود في مدة الإقامة");

std::int64_t startOfLocalDay(QDate date)
{
    return date.startOfDay(Qt::LocalTime).toMSecsSinceEpoch() * 1000;
}

}  // namespace

detail::RoomIndex *HotelStore::currentRoomIndex() const
{
    // The change count belongs to Record as a whole, so a change to some other record also makes
    // the index stale. The room count catches a list that grew or shrank while the change count
    // stayed the same.
    if (m_roomIndex && m_roomIndex->builtAt == Record::changeCount() && m_roomIndex->roomCount == m_rooms.size())
        return m_roomIndex.get();
    return nullptr;
}

// Rebuilds the index only when it is stale. A rebuild destroys the previous index, so references
// into it must not be held across a later call that may rebuild.
const detail::RoomIndex &HotelStore::roomIndex() const
{
    // Read before the rooms are walked, so that a change counted during the build leaves the new
    // index stale instead of wrongly current.
    const std::uint64_t changes = Record::changeCount();
    if (detail::RoomIndex *current = currentRoomIndex())
        return *current;
    auto index = std::make_unique<detail::RoomIndex>();
    index->builtAt = changes;
    index->roomCount = m_rooms.size();
    for (const RecordPtr &room : m_rooms) {
        const Json &price = (*room)["price"];
        // try_emplace keeps the first room when two share a number. A price that is not a number
        // is stored as null, which sends rate() to the stay's own rate.
        index->byNumber.try_emplace(detail::roomKey((*room)["number"]),
                                    detail::RoomIndex::Entry{room, price.is_number() ? price : Json()});
    }
    m_roomIndex = std::move(index);
    return *m_roomIndex;
}

// The pointer leads into the room index and is good only until that index is rebuilt. Null means
// that no room has this key.
const RecordPtr *HotelStore::findRoom(const std::string &key) const
{
    const auto &byNumber = roomIndex().byNumber;
    const auto it = byNumber.find(key);
    return it == byNumber.end() ? nullptr : &it->second.room;
}

std::int64_t HotelStore::days(const Record &reservation) const
{
    return reservation.facts<ReservationFacts>().days(m_clock.nowMicros());
}

// The room's present price wins over the rate stored with the stay, even when that price is 0.
// With a price of 90000 and an own rate of 85000 the result is 90000; without the room it is
// 85000, and with neither it is 0. Changing a room's price therefore also changes the totals of
// its earlier stays.
Json HotelStore::rate(const Record &reservation) const
{
    const ReservationFacts &facts = reservation.facts<ReservationFacts>();
    const auto &byNumber = roomIndex().byNumber;
    if (const auto room = byNumber.find(facts.room); room != byNumber.end() && !room->second.price.is_null())
        return room->second.price;
    return facts.ownRate.is_null() ? Json(0) : facts.ownRate;
}

Json HotelStore::total(const Record &reservation) const
{
    return detail::multiplyNumber(days(reservation), rate(reservation));
}

std::vector<std::int64_t> HotelStore::paidDays(const Record &reservation) const
{
    const ReservationFacts &facts = reservation.facts<ReservationFacts>();
    const std::int64_t stayDays = facts.days(m_clock.nowMicros());
    std::vector<std::int64_t> out;
    for (const auto &paid : facts.paid) {
        if (paid.day <= stayDays)
            out.push_back(paid.day);
    }
    return out;
}

// The stay's length is taken once, so the days owed and the days paid are measured at the same
// moment. Five days with two paid at 85000 leave 3 times 85000, which is 255000.
Json HotelStore::remaining(const Record &reservation) const
{
    const ReservationFacts &facts = reservation.facts<ReservationFacts>();
    const std::int64_t stayDays = facts.days(m_clock.nowMicros());
    return detail::multiplyNumber(stayDays - facts.paidCount(stayDays), rate(reservation));
}

QFuture<void> HotelStore::setDayPaid(const RecordPtr &reservation, std::int64_t day, bool paid)
{
    const std::int64_t now = m_clock.nowMicros();
    const ReservationFacts &facts = reservation->facts<ReservationFacts>();
    const std::int64_t stayDays = facts.days(now);
    // A booking ahead has 0 days, so every day is refused for it.
    if (day < 1 || day > stayDays)
        return detail::failedFuture(kDayOutsideStay);

    // Paid days beyond the stay, which older data may hold, are dropped here.
    std::vector<std::int64_t> set;
    for (const auto &p : facts.paid) {
        if (p.day <= stayDays)
            set.push_back(p.day);
    }
    // Works on a copy, and starts from an empty object when the stored value is not one, because
    // setting a key on a text or a number would throw.
    const Json &stored = (*reservation)["paidAt"];
    Json paidAt = stored.is_object() ? stored : Json::object();
    const std::string key = std::to_string(day);
    const auto at = std::find(set.begin(), set.end(), day);
    if (paid) {
        // Marking an already paid day again keeps the moment it was first paid.
        if (at == set.end()) {
            set.push_back(day);
            paidAt[key] = formatTimeStamp(now);
        }
    } else {
        if (at != set.end())
            set.erase(at);
        // Erased even when the day was not in the list, so a leftover moment does not survive the
        // unmarking.
        paidAt.erase(key);
    }
    // fromStoredText accepts only ascending days, so the list is stored sorted.
    std::sort(set.begin(), set.end());
    // Paid days change neither the days a stay holds nor a room.
    detail::StayIndex *stays = currentStayIndex();
    detail::RoomIndex *rooms = currentRoomIndex();
    reservation->edit([&](Json &r) {
        r["paidDays"] = std::move(set);
        r["paidAt"] = std::move(paidAt);
    });
    keepIndexes(stays, rooms);
    return save();
}

bool HotelStore::sameDay(const QDateTime &a, const QDateTime &b)
{
    // Each date is taken in its value's own time zone, with no conversion. The same instant given
    // in two zones can therefore count as different days.
    return a.date() == b.date();
}

namespace {

// The moment each paid day within the stay counts on: when it was marked paid or, for days paid
// before payment times were kept, the day of the stay that was paid.
std::vector<std::int64_t> paidMoments(const ReservationFacts &facts, std::int64_t now)
{
    std::vector<std::int64_t> moments;
    if (facts.paid.empty())
        return moments;
    const std::int64_t stayDays = facts.days(now);
    for (const auto &paid : facts.paid) {
        if (paid.day > stayDays)
            continue;
        std::optional<std::int64_t> when = paid.paidAt;
        // Day 3 of a stay begun on 1 March at 14:00 counts at check-in plus two 24-hour steps. The
        // day is at most stayDays, which keeps the product within 64 bits; the addition may still
        // overflow, so it saturates.
        if (!when && facts.checkin)
            when = detail::saturatingAdd(*facts.checkin, (paid.day - 1) * detail::kMicrosPerDay);
        // With neither a payment moment nor a readable check-in, the paid day is left out and adds
        // to no day's revenue.
        if (when)
            moments.push_back(*when);
    }
    return moments;
}

}  // namespace

std::vector<std::int64_t> HotelStore::paidDayMoments(const Record &reservation) const
{
    return paidMoments(reservation.facts<ReservationFacts>(), m_clock.nowMicros());
}

// Makes one pass over all reservations. Bookings are counted on the day of check-in, whatever the
// status, and money on the day each payment counts on. dayCount must not be negative.
std::vector<RevenueDay> HotelStore::revenueOver(QDate first, int dayCount) const
{
    // Calendar days as instants: [start of day i, start of day i + 1). Days are taken from the
    // calendar, not as 24-hour steps, so a 23- or 25-hour day around a clock change stays whole.
    std::vector<std::int64_t> bounds;
    std::vector<RevenueDay> out;
    for (int i = 0; i <= dayCount; ++i)
        bounds.push_back(startOfLocalDay(first.addDays(i)));
    for (int i = 0; i < dayCount; ++i)
        out.push_back({first.addDays(i), Json(0), 0});
    auto dayOf = [&](std::int64_t instant) -> int {
        if (instant < bounds.front() || instant >= bounds.back())
            return -1;
        // upper_bound finds the first bound after the instant, and the day begins one before it.
        // With bounds 0, 10 and 20, instant 10 finds index 2 and gives day 1, so a payment exactly
        // at midnight belongs to the new day.
        return int(std::upper_bound(bounds.begin(), bounds.end(), instant) - bounds.begin()) - 1;
    };

    const std::int64_t now = m_clock.nowMicros();
    std::vector<detail::NumberSum> sums(dayCount);
    // One tally serves all reservations. It must be all zeros when the next one begins, which is
    // why each used entry is reset once its amount has been added.
    std::vector<std::int64_t> paidOnDay(dayCount);
    for (const RecordPtr &reservation : m_reservations) {
        const ReservationFacts &facts = reservation->facts<ReservationFacts>();
        if (facts.checkin) {
            if (const int d = dayOf(*facts.checkin); d >= 0)
                ++out[d].bookings;
        }
        if (facts.paid.empty())
            continue;
        bool any = false;
        for (const std::int64_t when : paidMoments(facts, now)) {
            if (const int d = dayOf(when); d >= 0) {
                ++paidOnDay[d];
                any = true;
            }
        }
        if (!any)
            continue;
        // Payments are valued at the rate in force now, not at the one that applied when the day
        // was paid. The lookup is made only for stays with a payment in the range.
        const Json dayRate = rate(*reservation);
        for (int d = 0; d < dayCount; ++d) {
            if (paidOnDay[d]) {
                sums[d].add(detail::multiplyNumber(paidOnDay[d], dayRate));
                paidOnDay[d] = 0;
            }
        }
    }
    for (int d = 0; d < dayCount; ++d)
        out[d].amount = sums[d].value();
    return out;
}

Json HotelStore::dailyRevenue(QDate date) const
{
    return revenueOver(date, 1).front().amount;
}

std::vector<RevenueDay> HotelStore::weeklyRevenue() const
{
    const QDate today = localDateTime(m_clock.nowMicros()).date();
    // Qt numbers Monday 1 to Sunday 7, so the remainder is the number of days since Sunday:
    // Wednesday goes back 3 and Sunday 0. The week returned also includes the days after today.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    return revenueOver(sunday, 7);
}

}  // namespace rivanta
