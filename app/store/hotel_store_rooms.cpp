// Rooms and floors, and keeping reservations consistent with them.

#include "hotel_store.h"

#include "store/hotel_store_internal.h"
#include "store/numbers.h"

#include <algorithm>
#include <cmath>

namespace rivanta {

namespace {

// Keeps rooms and floors, and adjusts the reservations that refer to them when a room is
// renumbered or removed. Stays point to a room by the value of its number and to a floor by its
// id, so a renumbering is written into each matching stay, and a removal first copies price and
// floor into stays that lack them. Whether a room is in use is judged from the reservations, not
// from its own status. Refusals come before the first change, and a successful operation ends in
// save().
const QString kRoomInputInvalid = QStringLiteral("أدخل رقم الغرفة والسعة والسعر بشكل صحيح");
const QString kRoomNumberTaken = QStringLiteral("رقم الغرفة موجود");
const QString kFloorMissing = QStringLiteral("الطابق المحدد غير موجود");
const QString kRoomHasGuest = QStringLiteral("لا يمكن حذف غرفة فيها نزيل حالياً");
const QString kCheckOutFirst = QStringLiteral("سجّل خروج النزيل أولاً");
const QString kFloorNameEmpty = QStringLiteral("اكتب اسم الطابق");
const QString kLastFloor = QStringLiteral("يجب أن يبقى طابق واحد على الأقل");
const QString kFloorHasGuests = QStringLiteral("لا يمكن حذف طابق فيه نزلاء حالياً");
const QString kRoomHasBookings = QStringLiteral("لا يمكن حذف غرفة عليها حجوزات قادمة");
const QString kFloorHasBookings = QStringLiteral("لا يمكن حذف طابق عليه حجوزات قادمة");

std::string defaultFloorName(std::int64_t number)
{
    return "الطابق " + std::to_string(number);
}

// Floor ids and numbers pass through here before they are compared, so 2 and 2.0 mean the same
// floor.
std::optional<std::int64_t> integerOf(const Json &value)
{
    return truncatedInteger(value);
}

// Accepts JSON numbers from 1000 up: 999.5 fails, 1000 passes, and the text "1000" fails. Unsigned
// values are tested first because is_number_integer() is true for them as well, and a very large
// one read as signed would turn negative. Infinity has to be ruled out by name, since it is above
// 1000.
bool validPrice(const Json &price)
{
    if (price.is_number_unsigned())
        return price.get<std::uint64_t>() >= 1000;
    if (price.is_number_integer())
        return price.get<std::int64_t>() >= 1000;
    return price.is_number_float() && std::isfinite(price.get<double>()) && price.get<double>() >= 1000;
}

bool sameId(const Record &a, const Record &b)
{
    return &a == &b || a["id"] == b["id"];
}

}  // namespace

const Record *HotelStore::findFloor(std::int64_t floorId) const
{
    // Every room card and floor card asks for its floor: a search per card made a start on many
    // floors quadratic.
    const std::uint64_t changes = Record::changeCount();
    // The size is compared as well because taking a floor out of the list creates no record and
    // replaces none, so the change count alone would miss it.
    if (!m_floorIndex || m_floorIndex->builtAt != changes || m_floorIndex->floorCount != m_floors.size()) {
        auto index = std::make_unique<detail::FloorIndex>();
        index->builtAt = changes;
        index->floorCount = m_floors.size();
        index->byId.reserve(m_floors.size());
        for (const RecordPtr &floor : m_floors) {
            // try_emplace keeps the first floor when two share an id. A floor whose id cannot be
            // read is left out and cannot be found by id.
            if (const std::optional<std::int64_t> id = integerOf((*floor)["id"]))
                index->byId.try_emplace(*id, floor.get());
        }
        m_floorIndex = std::move(index);
    }
    const auto it = m_floorIndex->byId.find(floorId);
    // The pointer is borrowed from m_floors and is good only while that floor stays in the list.
    return it == m_floorIndex->byId.end() ? nullptr : it->second;
}

// Looks for a checked-in stay under the room's number and ignores the room's own `status`, which
// changeStatus can set by hand.
bool HotelStore::hasGuestIn(const Record &room) const
{
    const std::string key = detail::roomKey(room["number"]);
    return std::any_of(m_reservations.begin(), m_reservations.end(), [&](const RecordPtr &reservation) {
        const auto &facts = reservation->facts<detail::ReservationFacts>();
        return facts.checkedIn && facts.room == key;
    });
}

// Adds a room when `room` is null, otherwise edits the one given.
QFuture<void> HotelStore::saveRoom(const RecordPtr &room, const QString &number, std::int64_t capacity,
                                   const Json &price, std::optional<std::int64_t> floorId)
{
    const std::string newNumber = number.trimmed().toStdString();
    if (newNumber.empty() || capacity < 1 || !validPrice(price))
        return detail::failedFuture(kRoomInputInvalid);
    // The edited room itself is left out, so saving it under its present number passes.
    const bool taken = std::any_of(m_rooms.begin(), m_rooms.end(), [&](const RecordPtr &other) {
        return (!room || !sameId(*other, *room)) && (*other)["number"] == newNumber;
    });
    if (taken)
        return detail::failedFuture(kRoomNumberTaken);
    // Without a floor given, an edited room keeps its own; a new room, or one whose floor cannot
    // be read, goes to the first floor in the list.
    if (!floorId && room)
        floorId = integerOf((*room)["floorId"]);
    if (!floorId && !m_floors.empty())
        floorId = integerOf((*m_floors.front())["id"]);
    // Checks the floor whichever way it was chosen, so a room whose stored floor is gone cannot be
    // saved without naming another.
    if (!floorId || !findFloor(*floorId))
        return detail::failedFuture(kFloorMissing);

    if (!room) {
        Json added = Json::object();
        std::int64_t id = m_clock.nowMicros();
        // Ids are creation times; this steps past one already in use when two rooms are added in
        // the same microsecond.
        while (std::any_of(m_rooms.begin(), m_rooms.end(), [id](const RecordPtr &r) { return (*r)["id"] == id; }))
            ++id;
        added["id"] = id;
        added["number"] = newNumber;
        added["capacity"] = capacity;
        added["price"] = price;
        added["status"] = roomStatusText(RoomStatus::Available);
        added["guest"] = "";
        added["floorId"] = *floorId;
        m_rooms.push_back(makeRecord(std::move(added)));
        return save();
    }

    // The room's history and its current guest follow it to its new number.
    const Json oldNumber = (*room)["number"];
    // A number stored as the JSON number 101 differs from the text "101" too. Its stays are then
    // rewritten to text along with the room, so their keys go on matching.
    if (oldNumber != newNumber) {
        const std::string key = detail::roomKey(oldNumber);
        for (const RecordPtr &reservation : m_reservations) {
            if (reservation->facts<detail::ReservationFacts>().room == key)
                reservation->edit([&](Json &r) { r["room"] = newNumber; });
        }
    }
    // Status and guest are left as they are, so an occupied room can be edited.
    room->edit([&](Json &r) {
        r["number"] = newNumber;
        r["capacity"] = capacity;
        r["price"] = price;
        r["floorId"] = *floorId;
    });
    return save();
}

// Has to run while the room still exists: its price and floor are the only source for stays that
// did not store their own. Values a stay already has are kept.
void HotelStore::_preserveRoomHistory(const Record &room)
{
    const std::string key = detail::roomKey(room["number"]);
    const Json price = room["price"];
    const Json floorId = room["floorId"];
    for (const RecordPtr &reservation : m_reservations) {
        if (reservation->facts<detail::ReservationFacts>().room != key)
            continue;
        const bool needsRate = (*reservation)["rate"].is_null();
        const bool needsFloor = (*reservation)["floorId"].is_null();
        // Stays with nothing to fill in are skipped, which avoids replacing their version for no
        // change.
        if (!needsRate && !needsFloor)
            continue;
        reservation->edit([&](Json &r) {
            if (needsRate)
                r["rate"] = price;
            if (needsFloor)
                r["floorId"] = floorId;
        });
    }
}

QFuture<void> HotelStore::deleteRoom(const RecordPtr &room)
{
    if (hasGuestIn(*room))
        return detail::failedFuture(kRoomHasGuest);
    if (hasBookingsAhead(*room))
        return detail::failedFuture(kRoomHasBookings);
    _preserveRoomHistory(*room);
    std::erase_if(m_rooms, [&](const RecordPtr &r) { return sameId(*r, *room); });
    return save();
}

// Any status other than occupied is refused while a stay is checked in, and clears the guest's
// name. Setting occupied leaves the name as it is.
QFuture<void> HotelStore::changeStatus(const RecordPtr &room, const QString &status)
{
    const bool occupied = roomStatusOf(status.toStdString()) == RoomStatus::Occupied;
    if (!occupied && hasGuestIn(*room))
        return detail::failedFuture(kCheckOutFirst);
    room->edit([&](Json &r) {
        r["status"] = status.toStdString();
        if (!occupied)
            r["guest"] = "";
    });
    return save();
}

QFuture<std::int64_t> HotelStore::addFloor()
{
    // Above every number keeps the list sorted; above every id too, so a stored floor whose id
    // differs from its number is never given a twin.
    std::int64_t highest = 0;
    for (const RecordPtr &floor : m_floors) {
        highest = std::max(highest, integerOf((*floor)["number"]).value_or(0));
        highest = std::max(highest, integerOf((*floor)["id"]).value_or(0));
    }
    // A floor with number 3 and id 7 makes the next one 8 for both. Values that cannot be read
    // count as 0, and an empty list gives 1.
    const std::int64_t n = highest + 1;
    Json floor = Json::object();
    floor["id"] = n;
    floor["number"] = n;
    floor["name"] = defaultFloorName(n);
    m_floors.push_back(makeRecord(std::move(floor)));
    return save().then([n] { return n; });
}

QFuture<void> HotelStore::renameFloor(const RecordPtr &floor, const QString &name)
{
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty())
        return detail::failedFuture(kFloorNameEmpty);
    floor->edit([&](Json &f) { f["name"] = trimmedName.toStdString(); });
    return save();
}

// Takes the floor's rooms with it. Every room is checked for guests and bookings before the first
// change, so a refusal leaves the whole floor as it was.
QFuture<void> HotelStore::deleteFloor(const RecordPtr &floor)
{
    if (m_floors.size() == 1)
        return detail::failedFuture(kLastFloor);
    const Json id = (*floor)["id"];
    const std::optional<std::int64_t> floorId = integerOf(id);
    // A floor whose id cannot be read has no rooms that can be tied to it.
    const RecordList rooms = floorId ? roomsOnFloor(*floorId) : RecordList{};
    if (std::any_of(rooms.begin(), rooms.end(), [this](const RecordPtr &room) { return hasGuestIn(*room); }))
        return detail::failedFuture(kFloorHasGuests);
    if (std::any_of(rooms.begin(), rooms.end(), [this](const RecordPtr &room) { return hasBookingsAhead(*room); }))
        return detail::failedFuture(kFloorHasBookings);
    for (const RecordPtr &room : rooms)
        _preserveRoomHistory(*room);
    // The test of `floorId` matters: two empty optionals compare equal, so without it a floor with
    // an unreadable id would take along every room whose floor is unreadable.
    std::erase_if(m_rooms, [&](const RecordPtr &room) { return floorId && integerOf((*room)["floorId"]) == floorId; });
    std::erase_if(m_floors, [&](const RecordPtr &f) { return f == floor || (*f)["id"] == id; });
    return save();
}

// A floor with id 7, number 3 and a blank name is called by the default name for 3; if no floor
// has id 7, by the default name for 7.
std::string HotelStore::floorName(std::int64_t floorId) const
{
    const Record *floor = findFloor(floorId);
    if (!floor)
        return defaultFloorName(floorId);
    const std::string name = displayText((*floor)["name"]).trimmed().toStdString();
    return name.empty() ? defaultFloorName(floorNumber(floorId)) : name;
}

std::int64_t HotelStore::floorNumber(std::int64_t floorId) const
{
    const Record *floor = findFloor(floorId);
    if (!floor)
        return floorId;
    return integerOf((*floor)["number"]).value_or(floorId);
}

// Without a usable floor id, the floor is worked out from the room number. An id whose floor has
// been deleted is itself given as the number, so old stays still show one.
std::int64_t HotelStore::reservationFloorNumber(const Record &reservation) const
{
    const std::optional<std::int64_t> floorId = integerOf(reservation["floorId"]);
    if (!floorId)
        return floorFromRoomNumber(reservation["room"]);
    const Record *floor = findFloor(*floorId);
    return floor ? integerOf((*floor)["number"]).value_or(*floorId) : *floorId;
}

// The list shares ownership of the rooms, so deleteFloor can go on using it whatever happens to
// m_rooms.
RecordList HotelStore::roomsOnFloor(std::int64_t floorId) const
{
    RecordList out;
    for (const RecordPtr &room : m_rooms) {
        if (integerOf((*room)["floorId"]) == floorId)
            out.push_back(room);
    }
    return out;
}

}  // namespace rivanta
