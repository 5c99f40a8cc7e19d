#include "hotel_store.h"

#include "store/hotel_store_internal.h"
#include "store/numbers.h"
#include "store/time_stamp.h"

#include <QString>

#include <algorithm>
#include <map>
#include <set>

namespace rivanta {

namespace {

const QString kSaveFailed = QStringLiteral("تعذر حفظ البيانات");
const QString kHotelNameMissing = QStringLiteral("اكتب اسم الفندق");

std::string defaultFloorName(std::int64_t number) { return "الطابق " + std::to_string(number); }

Json floorJson(std::int64_t id, std::int64_t number, std::string name)
{
    Json floor = Json::object();
    floor["id"] = id;
    floor["number"] = number;
    floor["name"] = std::move(name);
    return floor;
}

Json firstRoom()
{
    return Json{{"id", 1},        {"number", "101"}, {"capacity", 2}, {"price", 85000},
                {"status", "available"}, {"guest", ""}, {"floorId", 1}};
}

std::string trimmed(const QString &text) { return text.trimmed().toStdString(); }

// An array of objects, each moved out of the parsed document (a copy would double the work of a
// large load); anything else is unreadable data.
std::vector<Json> objectArray(Json &document, const char *key, bool required)
{
    std::vector<Json> out;
    const auto it = document.find(key);
    if (it == document.end() || !it->is_array()) {
        if (required)
            throw LoadError(std::string("\"") + key + "\" is missing or not an array");
        return out;
    }
    for (const Json &element : *it) {
        if (!element.is_object())
            throw LoadError(std::string("\"") + key + "\" holds an element that is not an object");
    }
    out.reserve(it->size());
    for (Json &element : *it)
        out.push_back(std::move(element));
    return out;
}

// A number field read as an integer: nothing when absent or null, a load failure for non-numbers.
std::optional<std::int64_t> integerField(const Json &record, const char *key, const char *what)
{
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return std::nullopt;
    const auto value = truncatedInteger(*it);
    if (!value)
        throw LoadError(std::string(what) + " \"" + key + "\" is not a number");
    return value;
}

}  // namespace

struct HotelStore::Snapshot {
    std::vector<std::shared_ptr<const Json>> floors, rooms, reservations;
    std::shared_ptr<const Json> hotelInfo;
    std::int64_t nextReceiptNumber = 1, nextInvoiceNumber = 1;

    // The document's keys in their fixed order, compact, as one text.
    std::string text() const
    {
        std::string out;
        auto list = [&out](const char *key, const std::vector<std::shared_ptr<const Json>> &items) {
            out += '"';
            out += key;
            out += "\":[";
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i)
                    out += ',';
                out += compactJson(*items[i]);
            }
            out += ']';
        };
        out.reserve(512 + 1400 * reservations.size());
        out += '{';
        list("floors", floors);
        out += ',';
        list("rooms", rooms);
        out += ',';
        list("reservations", reservations);
        out += ",\"hotelInfo\":" + compactJson(*hotelInfo);
        out += ",\"nextReceiptNumber\":" + std::to_string(nextReceiptNumber);
        out += ",\"nextInvoiceNumber\":" + std::to_string(nextInvoiceNumber);
        out += '}';
        return out;
    }
};

struct HotelStore::LoadedData {
    std::vector<Json> floors, rooms, reservations;
    Json hotelInfo;
    std::int64_t nextReceiptNumber = 1, nextInvoiceNumber = 1;
};

HotelStore::HotelStore(PreferencesStore &preferences, const Clock &clock, QObject *parent)
    : QObject(parent), m_hotelInfo(makeRecord(_defaultHotelInfo())), m_preferences(preferences), m_clock(clock)
{
}

HotelStore::~HotelStore() = default;

Json HotelStore::_defaultHotelInfo()
{
    Json info = Json::object();
    info["name"] = "اسم الفندق";
    info["phone"] = "";
    info["address"] = "";
    info["email"] = "";
    info["receiptNote"] = "نشكركم لاختيار فندقنا ونتمنى لكم إقامة مريحة.";
    return info;
}

void HotelStore::setDarkMode(bool dark)
{
    const bool was = m_darkMode;
    m_darkMode = dark;
    if (was != dark)
        emit darkModeSignal(dark);
}

void HotelStore::load()
{
    const bool dark = m_preferences.getString(kThemeKey) == std::optional<std::string>("dark");
    const auto text = m_preferences.getString(kDataKey);

    LoadedData data;
    if (!text) {
        // First run: a hotel to start from, written only at the first change.
        data.floors.push_back(floorJson(1, 1, defaultFloorName(1)));
        data.rooms.push_back(firstRoom());
        data.hotelInfo = _defaultHotelInfo();
    } else {
        Json document = readJson(*text);
        if (!document.is_object())
            throw LoadError("the stored data is not a JSON object");
        data.rooms = objectArray(document, "rooms", true);
        data.reservations = objectArray(document, "reservations", true);
        data.hotelInfo = _defaultHotelInfo();
        if (const auto it = document.find("hotelInfo"); it != document.end() && it->is_object()) {
            for (const auto &[key, value] : it->items())
                data.hotelInfo[key] = value;
        }
        data.nextReceiptNumber = integerField(document, "nextReceiptNumber", "the counter").value_or(1);
        data.nextInvoiceNumber = integerField(document, "nextInvoiceNumber", "the counter").value_or(1);
        data.floors = objectArray(document, "floors", false);
        _replaceLegacyDemoData(data);
        _normalizeFloors(data);
        _normalizeReservations(data);
    }

    // Nothing above touched the store, so a failed load leaves it as constructed.
    auto records = [](std::vector<Json> &items) {
        RecordList list;
        list.reserve(items.size());
        for (Json &item : items)
            list.push_back(makeRecord(std::move(item)));
        return list;
    };
    m_floors = records(data.floors);
    m_rooms = records(data.rooms);
    m_reservations = records(data.reservations);
    m_hotelInfo = makeRecord(std::move(data.hotelInfo));
    m_nextReceiptNumber = data.nextReceiptNumber;
    m_nextInvoiceNumber = data.nextInvoiceNumber;
    setDarkMode(dark);
}

void HotelStore::_replaceLegacyDemoData(LoadedData &data) const
{
    auto holdsIds = [](const std::vector<Json> &records, std::int64_t first, std::int64_t last) {
        std::set<std::int64_t> ids;
        for (const Json &record : records) {
            const auto it = record.find("id");
            // 3.0 counts as 3: the ids are compared as numbers.
            if (it != record.end() && it->is_number() && it->get<double>() == std::floor(it->get<double>()))
                ids.insert(truncatedInteger(*it).value_or(0));
        }
        for (std::int64_t id = first; id <= last; ++id) {
            if (!ids.count(id))
                return false;
        }
        return true;
    };
    if (data.rooms.size() != 16 || data.reservations.size() != 5 || !holdsIds(data.rooms, 1, 16) ||
        !holdsIds(data.reservations, 1001, 1005))
        return;
    data.floors = {floorJson(1, 1, defaultFloorName(1))};
    data.rooms = {firstRoom()};
    data.reservations.clear();
}

void HotelStore::_normalizeFloors(LoadedData &data) const
{
    // Keyed by id, in insertion order; floor 1 is always there.
    std::vector<std::int64_t> order{1};
    std::map<std::int64_t, Json> byId{{1, floorJson(1, 1, defaultFloorName(1))}};
    auto put = [&](std::int64_t id, Json floor) {
        if (!byId.count(id))
            order.push_back(id);
        byId[id] = std::move(floor);
    };

    for (const Json &stored : data.floors) {
        const auto number = integerField(stored, "number", "a floor's");
        const auto id = integerField(stored, "id", "a floor's");
        if (!number || *number <= 0)
            continue;
        const Json nameValue = stored.contains("name") ? stored["name"] : Json();
        std::string name = QString::fromStdString(textOf(nameValue)).trimmed().toStdString();
        if (name.empty())
            name = defaultFloorName(*number);
        put(id.value_or(*number), floorJson(id.value_or(*number), *number, std::move(name)));
    }

    for (Json &room : data.rooms) {
        auto floorId = integerField(room, "floorId", "a room's");
        if (!floorId || *floorId < 1) {
            floorId = floorFromRoomNumber(room.contains("number") ? room["number"] : Json());
            room["floorId"] = *floorId;
        }
        if (!byId.count(*floorId))
            put(*floorId, floorJson(*floorId, *floorId, defaultFloorName(*floorId)));
    }

    data.floors.clear();
    for (std::int64_t id : order)
        data.floors.push_back(std::move(byId[id]));
    std::stable_sort(data.floors.begin(), data.floors.end(), [](const Json &a, const Json &b) {
        return a["number"].get<std::int64_t>() < b["number"].get<std::int64_t>();
    });
}

void HotelStore::_normalizeReservations(LoadedData &data) const
{
    // First room of each number, as the rule asks for the first match.
    std::map<std::string, const Json *> roomByNumber;
    for (const Json &room : data.rooms) {
        const auto it = room.find("number");
        if (it != room.end())
            roomByNumber.emplace(compactJson(*it), &room);
    }
    auto absent = [](const Json &record, const char *key) {
        const auto it = record.find(key);
        return it == record.end() || it->is_null();
    };

    for (Json &reservation : data.reservations) {
        if (absent(reservation, "phone"))
            reservation["phone"] = "";

        const Json roomNumber = reservation.contains("room") ? reservation["room"] : Json();
        const Json *room = nullptr;
        if (reservation.contains("room")) {
            if (const auto found = roomByNumber.find(compactJson(roomNumber)); found != roomByNumber.end())
                room = found->second;
        }

        if (absent(reservation, "floorId")) {
            if (room && !absent(*room, "floorId"))
                reservation["floorId"] = (*room)["floorId"];
            else
                reservation["floorId"] = floorFromRoomNumber(roomNumber);
        }
        if (absent(reservation, "rate"))
            reservation["rate"] = room && !absent(*room, "price") ? (*room)["price"] : Json(0);

        std::vector<std::int64_t> days;
        if (const auto it = reservation.find("paidDays"); it != reservation.end() && it->is_array()) {
            for (const Json &element : *it) {
                const auto day = truncatedInteger(element);
                if (day && *day >= 1 && std::find(days.begin(), days.end(), *day) == days.end())
                    days.push_back(*day);
            }
            std::sort(days.begin(), days.end());
        }
        reservation["paidDays"] = days;

        Json paidAt = Json::object();
        if (const auto it = reservation.find("paidAt"); it != reservation.end() && it->is_object()) {
            for (const auto &[key, value] : it->items()) {
                const auto day = parseDecimalInteger(key);
                if (!day || !std::binary_search(days.begin(), days.end(), *day) || value.is_null())
                    continue;
                std::string stamp = textOf(value);
                if (!parseTimeStamp(stamp))
                    continue;
                paidAt[std::to_string(*day)] = std::move(stamp);
            }
        }
        reservation["paidAt"] = std::move(paidAt);

        if (absent(reservation, "bookingNumber"))
            reservation["bookingNumber"] = _bookingNumber(reservation);

        if (const auto it = reservation.find("documents"); it == reservation.end() || !it->is_object())
            reservation["documents"] = Json::object();
    }
}

std::string HotelStore::_bookingNumber(const Json &reservation) const
{
    std::optional<std::int64_t> checkin;
    if (const auto it = reservation.find("checkin"); it != reservation.end() && it->is_string())
        checkin = parseTimeStamp(it->get<std::string>());
    const int year = localYear(checkin.value_or(m_clock.nowMicros()));
    return formatBookingNumber(year, reservation.contains("id") ? reservation["id"] : Json());
}

std::shared_ptr<const HotelStore::Snapshot> HotelStore::snapshot() const
{
    auto snap = std::make_shared<Snapshot>();
    auto versions = [](const RecordList &records) {
        std::vector<std::shared_ptr<const Json>> out;
        out.reserve(records.size());
        for (const RecordPtr &record : records)
            out.push_back(record->version());
        return out;
    };
    snap->floors = versions(m_floors);
    snap->rooms = versions(m_rooms);
    snap->reservations = versions(m_reservations);
    snap->hotelInfo = m_hotelInfo->version();
    snap->nextReceiptNumber = m_nextReceiptNumber;
    snap->nextInvoiceNumber = m_nextInvoiceNumber;
    return snap;
}

std::string HotelStore::documentText() const { return snapshot()->text(); }

QFuture<void> HotelStore::save()
{
    emit changed();
    // Only version pointers are copied here; the text is made on the writer's thread.
    std::shared_ptr<const Snapshot> snap = snapshot();
    return _enqueueWrite([this, snap] {
        return m_preferences.setString(kDataKey, PreferencesStore::Producer([snap] { return snap->text(); }));
    });
}

QFuture<void> HotelStore::_enqueueWrite(WriteAction action)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    m_pendingWrite.push_back({std::move(action), std::move(promise)});
    if (!m_writing)
        startNextWrite();
    return future;
}

void HotelStore::startNextWrite()
{
    if (m_pendingWrite.empty()) {
        m_writing = false;
        return;
    }
    m_writing = true;
    PendingWrite write = std::move(m_pendingWrite.front());
    m_pendingWrite.pop_front();

    auto promise = write.promise;
    // Whatever this write's outcome, the next one starts after it: a failure blocks nothing.
    auto finish = [this, promise](std::exception_ptr error) {
        if (error)
            promise->setException(error);
        promise->finish();
        startNextWrite();
    };
    QFuture<bool> result;
    try {
        result = write.action();
    } catch (...) {
        finish(std::current_exception());
        return;
    }
    result
        .then([finish](bool ok) {
            finish(ok ? nullptr : std::make_exception_ptr(WriteError(kSaveFailed)));
        })
        .onFailed([finish] { finish(std::make_exception_ptr(WriteError(kSaveFailed))); });
}

QFuture<void> HotelStore::toggleTheme()
{
    setDarkMode(!m_darkMode);
    emit changed();
    const std::string value = m_darkMode ? "dark" : "light";
    return _enqueueWrite([this, value] { return m_preferences.setString(kThemeKey, value); });
}

QFuture<void> HotelStore::updateHotelInfo(const QString &name, const QString &phone, const QString &address,
                                          const QString &email, const QString &receiptNote)
{
    if (name.trimmed().isEmpty())
        return detail::failedFuture(kHotelNameMissing);
    Json info = Json::object();
    info["name"] = trimmed(name);
    info["phone"] = trimmed(phone);
    info["address"] = trimmed(address);
    info["email"] = trimmed(email);
    info["receiptNote"] = trimmed(receiptNote);
    m_hotelInfo->replace(std::move(info));
    return save();
}

QFuture<void> HotelStore::resetDatabase()
{
    m_floors = {makeRecord(floorJson(1, 1, defaultFloorName(1)))};
    m_rooms.clear();
    m_reservations.clear();
    m_hotelInfo->replace(_defaultHotelInfo());
    m_nextReceiptNumber = 1;
    m_nextInvoiceNumber = 1;
    return save();
}

}  // namespace rivanta
