// Bookings ahead: the days each stay holds its room, and the overlap rules over them.

#include "hotel_store.h"

#include "store/hotel_store_internal.h"
#include "store/time_stamp.h"

#include <algorithm>
#include <cmath>

namespace rivanta {

using detail::ReservationFacts;
using detail::StayIndex;

StayStatus HotelStore::status(const Record &reservation)
{
    return reservation.facts<ReservationFacts>().status;
}

QDate HotelStore::today() const
{
    return localDateTime(m_clock.nowMicros()).date();
}

namespace {

std::optional<StayRange> rangeOf(const ReservationFacts &facts)
{
    if (isBookingAhead(facts.status)) {
        if (!facts.arrival || !facts.departure || *facts.departure <= *facts.arrival)
            return std::nullopt;
        return StayRange{*facts.arrival, *facts.departure, false};
    }
    if (!facts.checkin)
        return std::nullopt;
    const QDate from = localDateTime(*facts.checkin).date();
    if (facts.status == StayStatus::CheckedIn || (facts.status == StayStatus::Unknown && facts.open)) {
        if (facts.departure && *facts.departure > from)
            return StayRange{from, *facts.departure, false};
        // A departure on or before the check-in day says nothing: the guest is still here.
        return StayRange{from, {}, true};
    }
    if (!facts.checkout)
        return StayRange{from, from.addDays(1), false};
    // A stay that began and ended on one day still held the room that day.
    const QDate left = localDateTime(*facts.checkout).date();
    return StayRange{from, std::max(left, from.addDays(1)), false};
}

// Whether a stay can hold its room now or later.
bool holdsRoom(StayStatus status)
{
    return status == StayStatus::Reserved || status == StayStatus::CheckedIn;
}

}  // namespace

std::optional<StayRange> HotelStore::stayRange(const Record &reservation) const
{
    return rangeOf(reservation.facts<ReservationFacts>());
}

void StayIndex::noteId(const Json &id)
{
    if (!idCeiling)
        return;
    if (id.is_number_integer()) {
        idCeiling = std::max(*idCeiling, id.get<std::int64_t>());
    } else if (id.is_number_float()) {
        // A fresh id is compared as a real: exactly only below 2^53.
        const double value = id.get<double>();
        if (std::isfinite(value)) {
            if (std::abs(value) < 9007199254740992.0)
                idCeiling = std::max(*idCeiling, std::int64_t(std::ceil(value)));
            else
                idCeiling.reset();
        }
    }
}

void StayIndex::add(const Record *stay)
{
    const ReservationFacts &facts = stay->facts<ReservationFacts>();
    noteId(facts.id);
    if (!holdsRoom(facts.status))
        return;
    const auto range = rangeOf(facts);
    if (!range)
        return;
    std::vector<Entry> &entries = byRoom[facts.room];
    // After those of the same first day, as a stable sort of the list order would put it.
    const auto at = std::upper_bound(entries.begin(), entries.end(), range->from,
                                     [](QDate from, const Entry &entry) { return from < entry.range.from; });
    entries.insert(at, Entry{*range, stay, facts.status});
}

bool StayIndex::remove(const Record *stay)
{
    const auto found = byRoom.find(stay->facts<ReservationFacts>().room);
    if (found == byRoom.end())
        return false;
    std::vector<Entry> &entries = found->second;
    const auto at = std::find_if(entries.begin(), entries.end(), [stay](const Entry &e) { return e.stay == stay; });
    if (at == entries.end())
        return false;
    entries.erase(at);
    return true;
}

StayIndex *HotelStore::currentStayIndex() const
{
    if (m_stayIndex && m_stayIndex->builtAt == Record::changeCount() &&
        m_stayIndex->reservationCount == m_reservations.size())
        return m_stayIndex.get();
    return nullptr;
}

void HotelStore::keepIndexes(StayIndex *stays, detail::RoomIndex *rooms) const
{
    const std::uint64_t changes = Record::changeCount();
    if (stays) {
        stays->builtAt = changes;
        stays->reservationCount = m_reservations.size();
    }
    if (rooms) {
        rooms->builtAt = changes;
        rooms->roomCount = m_rooms.size();
    }
}

const StayIndex &HotelStore::stayIndex() const
{
    if (StayIndex *current = currentStayIndex())
        return *current;
    auto index = std::make_unique<StayIndex>();
    index->builtAt = Record::changeCount();
    index->reservationCount = m_reservations.size();
    for (const RecordPtr &reservation : m_reservations) {
        const ReservationFacts &facts = reservation->facts<ReservationFacts>();
        index->noteId(facts.id);
        if (!holdsRoom(facts.status))
            continue;
        if (const auto range = rangeOf(facts))
            index->byRoom[facts.room].push_back({*range, reservation.get(), facts.status});
    }
    for (auto &[room, entries] : index->byRoom) {
        std::stable_sort(entries.begin(), entries.end(),
                  [](const StayIndex::Entry &a, const StayIndex::Entry &b) { return a.range.from < b.range.from; });
    }
    m_stayIndex = std::move(index);
    return *m_stayIndex;
}

const Record *HotelStore::overlappingStay(const QString &room, const StayRange &range, const Record *ignore) const
{
    return overlappingStayOn(detail::roomKey(Json(room.toStdString())), range, ignore);
}

const Record *HotelStore::overlappingStayOn(const std::string &roomKey, const StayRange &range,
                                            const Record *ignore) const
{
    const auto &byRoom = stayIndex().byRoom;
    const auto found = byRoom.find(roomKey);
    if (found == byRoom.end())
        return nullptr;
    const QDate tomorrow = today().addDays(1);
    for (const StayIndex::Entry &entry : found->second) {
        if (!range.open && entry.range.from >= range.to)
            break;  // sorted by their first day: none after this one can reach the range
        if (entry.stay == ignore)
            continue;
        StayRange held = entry.range;
        // A guest past her expected departure has not left: the room is hers until she does.
        if (entry.status == StayStatus::CheckedIn && !held.open && held.to < tomorrow)
            held.to = tomorrow;
        if (held.overlaps(range))
            return entry.stay;
    }
    return nullptr;
}

std::optional<QDate> HotelStore::nextArrival(const QString &room, QDate from) const
{
    const auto &byRoom = stayIndex().byRoom;
    const auto found = byRoom.find(detail::roomKey(Json(room.toStdString())));
    if (found == byRoom.end())
        return std::nullopt;
    for (const StayIndex::Entry &entry : found->second) {
        // A guest due earlier who has not come still holds her days.
        if (entry.status == StayStatus::Reserved && entry.range.to > from)
            return entry.range.from;
    }
    return std::nullopt;
}

bool HotelStore::hasBookingsAhead(const Record &room) const
{
    const auto &byRoom = stayIndex().byRoom;
    const auto found = byRoom.find(detail::roomKey(room["number"]));
    if (found == byRoom.end())
        return false;
    const QDate now = today();
    return std::any_of(found->second.begin(), found->second.end(), [&](const StayIndex::Entry &entry) {
        return entry.status == StayStatus::Reserved && entry.range.to > now;
    });
}

void HotelStore::forEachStayIn(QDate first, QDate end, const StayVisit &visit) const
{
    const StayRange window{first, end, false};
    const QDate tomorrow = today().addDays(1);
    // A day before and after: a moment's local day is only known once worked out.
    const std::int64_t from = first.addDays(-1).startOfDay(Qt::UTC).toMSecsSinceEpoch() * 1000;
    const std::int64_t to = end.addDays(1).startOfDay(Qt::UTC).toMSecsSinceEpoch() * 1000;
    for (const RecordPtr &reservation : m_reservations) {
        const ReservationFacts &facts = reservation->facts<ReservationFacts>();
        switch (facts.status) {
        case StayStatus::Cancelled:
            continue;
        case StayStatus::Reserved:
            break;
        default:
            if (!facts.checkin || *facts.checkin >= to)
                continue;
            if (!facts.open && facts.checkout && *facts.checkout < from)
                continue;
            break;
        }
        std::optional<StayRange> range = rangeOf(facts);
        // A guest past her expected departure is still here, as for the overlap rules.
        if (range && facts.status == StayStatus::CheckedIn && !range->open && range->to < tomorrow)
            range->to = tomorrow;
        if (range && range->overlaps(window))
            visit(reservation, facts.status, *range);
    }
}

}  // namespace rivanta
