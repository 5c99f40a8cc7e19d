#include "hotel_store.h"

#include "store/hotel_store_internal.h"
#include "store/json_text.h"
#include "store/numbers.h"
#include "store/time_stamp.h"

#include <QPointer>
#include <QString>
#include <QTimeZone>

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>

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
                {"status", roomStatusText(RoomStatus::Available)}, {"guest", ""}, {"floorId", 1}};
}

std::string trimmed(const QString &text) { return text.trimmed().toStdString(); }

// What a stored text may hold, so that any text costs a bounded memory: a record costs about a
// kilobyte and a half once loaded and repaired, however short its text ("{}" is three bytes with
// its comma), and a value read as JSON some tens of bytes. Half a million records and one more for
// every kilobyte of text (a real stay is one or two) cost well under a gigabyte plus about one and
// a half times the text.
struct ReadLimits {
    explicit ReadLimits(const TextParts &text)
    {
        std::size_t bytes = 0;
        for (const auto &part : text)
            bytes += part ? part->size() : 0;
        records = 500'000 + bytes / 1024;
        values = std::int64_t(16 * records);
    }
    std::size_t records;
    ValueBudget values;  // for everything read as JSON, on every thread
};

void refuseTooMany() { throw LoadError("the stored data holds more records or values than can be loaded"); }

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

std::string bookingNumberOf(const Json &reservation, const Clock &clock)
{
    std::optional<std::int64_t> checkin;
    if (const auto it = reservation.find("checkin"); it != reservation.end() && it->is_string())
        checkin = parseTimeStamp(it->get<std::string>());
    const std::int64_t now = clock.nowMicros();
    // A booking ahead is numbered from the year of its arrival.
    if (!checkin) {
        if (const auto it = reservation.find("arrival"); it != reservation.end()) {
            if (const auto arrival = stayDateOf(*it)) {
                const auto id = reservation.find("id");
                return formatBookingNumber(arrival->year(), id == reservation.end() || id->is_null() ? Json(now) : *id);
            }
        }
    }
    const int year = localYear(checkin.value_or(now));
    // Without an id the tail comes from now, as a fresh id would.
    const auto id = reservation.find("id");
    return formatBookingNumber(year, id == reservation.end() || id->is_null() ? Json(now) : *id);
}

}  // namespace

// The version pointers of a record list, in runs of a fixed length. A run whose records still have
// the versions it holds is shared with the snapshot before, so a snapshot after one change copies
// one run, not a pointer per record.
struct VersionRuns {
    static constexpr std::size_t kRun = 1024;
    using Run = std::vector<std::shared_ptr<const RecordVersion>>;
    std::vector<std::shared_ptr<const Run>> runs;

    // The versions of `records` now, reusing the runs of `before` that still match.
    static VersionRuns of(const RecordList &records, const VersionRuns &before)
    {
        VersionRuns out;
        out.runs.reserve((records.size() + kRun - 1) / kRun);
        for (std::size_t first = 0; first < records.size(); first += kRun) {
            const std::size_t count = std::min(kRun, records.size() - first);
            const std::size_t at = first / kRun;
            if (at < before.runs.size()) {
                const Run &old = *before.runs[at];
                bool same = old.size() == count;
                for (std::size_t i = 0; same && i < count; ++i)
                    same = old[i].get() == records[first + i]->versionPointer();
                if (same) {
                    out.runs.push_back(before.runs[at]);
                    continue;
                }
            }
            auto run = std::make_shared<Run>();
            run->reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                run->push_back(records[first + i]->version());
            out.runs.push_back(std::move(run));
        }
        return out;
    }
};

struct HotelStore::SnapshotRuns {
    VersionRuns floors, rooms, reservations;
};

// The document as of one `save`: version pointers only, most of them shared with the snapshot
// before (see VersionRuns). Its text is the versions' own texts joined with the document's fixed
// frame, so writing it serialises nothing that had been serialised before.
struct HotelStore::Snapshot final : TextPieces {
    VersionRuns floors, rooms, reservations;
    std::shared_ptr<const RecordVersion> hotelInfo;
    std::int64_t nextReceiptNumber = 1, nextInvoiceNumber = 1;

    void forEach(const std::function<void(std::string_view)> &piece) const override
    {
        auto list = [&piece](std::string_view opening, const VersionRuns &items) {
            piece(opening);
            bool first = true;
            for (const auto &run : items.runs) {
                for (const auto &version : *run) {
                    if (!first)
                        piece(",");
                    first = false;
                    piece(version->text());
                }
            }
            piece("]");
        };
        list("{\"floors\":[", floors);
        list(",\"rooms\":[", rooms);
        list(",\"reservations\":[", reservations);
        piece(",\"hotelInfo\":");
        piece(hotelInfo->text());
        const std::string counters = ",\"nextReceiptNumber\":" + std::to_string(nextReceiptNumber) +
                                     ",\"nextInvoiceNumber\":" + std::to_string(nextInvoiceNumber) + "}";
        piece(counters);
    }
};

struct HotelStore::LoadedData {
    TextParts text;  // what the views below look into
    std::vector<Json> floors, rooms, reservations;
    // A reservation in the writer's form that needs no repair is its stored text, with its facts
    // read from it (its Json stays null); otherwise the Json is the record and the text is empty.
    std::vector<std::string_view> reservationTexts;
    // Made as the texts were read, for those that stay text (null for those needing repair).
    RecordList reservationRecords;
    Json hotelInfo;
    std::int64_t nextReceiptNumber = 1, nextInvoiceNumber = 1;
    ValueBudget *values = nullptr;  // while it is read: what stays read whole take from
};

namespace {

struct StoredReservations {
    std::vector<Json> values;
    std::vector<std::string_view> texts;
    // The record of each stay kept as its text, with its facts, made on the thread that read it;
    // null for a stay that needs repair (or is not in the writer's form).
    RecordList records;
    // The joined pieces of stays cut in two by the parts of a text read in parts, which texts
    // above look into.
    TextParts cuts;
    // How many stays, and values read as JSON, a reading may take before the data is refused.
    std::size_t maxStays = SIZE_MAX;
    ValueBudget *budget = nullptr;

    void append(StoredReservations &&more)
    {
        cuts.insert(cuts.end(), std::make_move_iterator(more.cuts.begin()), std::make_move_iterator(more.cuts.end()));
        values.insert(values.end(), std::make_move_iterator(more.values.begin()),
                      std::make_move_iterator(more.values.end()));
        texts.insert(texts.end(), more.texts.begin(), more.texts.end());
        records.insert(records.end(), std::make_move_iterator(more.records.begin()),
                       std::make_move_iterator(more.records.end()));
    }
};

// One element of the reservations array, [p, elementEnd): kept as its text with its facts when
// it is in the writer's form (`canonical`) and needs no repair, else read as JSON. False when it
// is not an object.
bool readReservation(const std::shared_ptr<const std::string> &buffer, const char *p, const char *elementEnd,
                     bool canonical, StoredReservations &out)
{
    const std::string_view element(p, std::size_t(elementEnd - p));
    if (out.values.size() >= out.maxStays)
        refuseTooMany();
    if (canonical) {
        RecordPtr record;
        if (auto facts = detail::ReservationFacts::fromStoredText(element)) {
            record = std::make_shared<Record>(std::make_shared<const RecordVersion>(buffer, element));
            record->keepFacts(std::make_shared<const detail::ReservationFacts>(std::move(*facts)));
        }
        out.values.emplace_back();
        out.texts.push_back(element);
        out.records.push_back(std::move(record));
        return true;
    }
    Json value = readJson(element, 2, out.budget);
    if (!value.is_object())
        return false;
    out.values.push_back(std::move(value));
    out.texts.emplace_back();
    out.records.emplace_back();
    return true;
}

// Reads the reservations array's elements from `p` (at an element or at the closing `]`) up to
// the `]`, to `stop` when it lands there exactly, or to `end`, which may cut an element (the end
// of one part of a text read in parts). Returns the `]` or `stop`; else where the element cut off
// by `end` starts (`end` when it falls between elements). Null when the text is not laid out the
// way the writer lays it out.
const char *readReservationsUpTo(const std::shared_ptr<const std::string> &buffer, const char *p, const char *stop,
                                 const char *end, StoredReservations &out)
{
    while (p < end && p != stop && *p != ']') {
        const char *elementEnd = *p == '{' ? jsontext::canonicalEnd(p, end) : nullptr;
        const bool canonical = elementEnd != nullptr;
        if (!canonical && !(elementEnd = jsontext::skipValue(p, end)))
            return p;  // cut off (or broken: reading it joined tells which)
        if (!readReservation(buffer, p, elementEnd, canonical, out))
            return nullptr;
        p = elementEnd;
        if (p < end && *p == ',') {
            if (++p < end && *p == ']')
                return nullptr;
        } else if (p < end && *p != ']') {
            return nullptr;
        }
    }
    return p;
}

// The same within one whole text, where nothing is cut: the `]` or `stop`, else null.
const char *readReservationRun(const std::shared_ptr<const std::string> &buffer, const char *p, const char *stop,
                               const char *end, StoredReservations &out)
{
    const char *q = readReservationsUpTo(buffer, p, stop, end, out);
    return q && (q == stop || (q < end && *q == ']')) ? q : nullptr;
}

// The reservations array from `p` (just inside its `[`) to its `]`. A large one is read in parts
// on threads of their own: each later part starts at what looks like an element's start, and is
// used only when the reading before it arrives exactly there, which proves it an element's start;
// otherwise that reading went on to the end itself.
const char *readReservations(const std::shared_ptr<const std::string> &buffer, const char *p, const char *end,
                             StoredReservations &out)
{
    constexpr std::ptrdiff_t kPartAtLeast = 2 << 20;
    const std::size_t parts =
        std::min<std::size_t>(std::size_t((end - p) / kPartAtLeast), jsontext::helperThreads() + 1);
    struct Part {
        const char *from = nullptr, *end = nullptr;
        StoredReservations read;
    };
    std::vector<Part> rest;
    constexpr std::string_view kBetween = "},{\"";
    for (std::size_t i = 1; i < parts; ++i) {
        const char *after =
            std::max(rest.empty() ? p : rest.back().from, p + std::ptrdiff_t(i) * ((end - p) / std::ptrdiff_t(parts)));
        const std::size_t found = std::string_view(after, std::size_t(end - after)).find(kBetween);
        if (found == std::string_view::npos)
            break;
        Part &part = rest.emplace_back();
        part.from = after + found + 2;
        part.read.maxStays = out.maxStays;
        part.read.budget = out.budget;
    }
    if (rest.empty())
        return readReservationRun(buffer, p, nullptr, end, out);
    const std::vector<std::exception_ptr> failed = jsontext::readSideBySide(
        rest.size(),
        [&](std::size_t i) {
            const char *until = i + 1 < rest.size() ? rest[i + 1].from : nullptr;
            rest[i].end = readReservationRun(buffer, rest[i].from, until, end, rest[i].read);
        },
        [&] { p = readReservationRun(buffer, p, rest.front().from, end, out); });
    // From each part's start on, the reader goes as that part's reading went.
    for (std::size_t i = 0; i < rest.size() && p == rest[i].from; ++i) {
        if (failed[i])
            std::rethrow_exception(failed[i]);
        out.append(std::move(rest[i].read));
        p = rest[i].end;
    }
    return p;
}

// The reservations array of a text read in parts, from `p` in the first part (just inside its
// `[`) to its `]`, returned with the part it lies in. Each later part is read on a thread of its
// own from what looks like an element's start. The stays that a part's end cuts in two are read
// from their two pieces joined, which must end exactly where the next part's reading began: that
// proves it began at an element. Null when anything does not fit; the caller then reads the parts
// joined.
std::pair<std::size_t, const char *> readReservationsInParts(const TextParts &parts, const char *p,
                                                             StoredReservations &out)
{
    constexpr std::string_view kBetween = "},{\"";
    struct Part {
        const char *from = nullptr, *end = nullptr;
        StoredReservations read;
    };
    std::vector<Part> rest(parts.size() - 1);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string &text = *parts[i + 1];
        const std::size_t found = text.find(kBetween);
        if (found == std::string::npos)
            return {0, nullptr};
        rest[i].from = text.data() + found + 2;
        rest[i].read.maxStays = out.maxStays;
        rest[i].read.budget = out.budget;
    }
    const std::vector<std::exception_ptr> failed = jsontext::readSideBySide(
        rest.size(),
        [&](std::size_t i) {
            const std::string &text = *parts[i + 1];
            rest[i].end =
                readReservationsUpTo(parts[i + 1], rest[i].from, nullptr, text.data() + text.size(), rest[i].read);
        },
        [&] { p = readReservationsUpTo(parts[0], p, nullptr, parts[0]->data() + parts[0]->size(), out); });
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string &before = *parts[i];
        const char *beforeEnd = before.data() + before.size();
        if (!p || (p < beforeEnd && *p == ']'))
            return {0, nullptr};  // not in the writer's layout, or the list ended before this part
        if (failed[i])
            std::rethrow_exception(failed[i]);
        // The cut stays: the tail of the part before and the head of this one, up to its reading.
        const std::string &text = *parts[i + 1];
        std::string_view head(text.data(), std::size_t(rest[i].from - text.data()) - 1);
        if (p == beforeEnd && head.starts_with(','))
            head.remove_prefix(1);
        auto cut = std::make_shared<std::string>();
        cut->reserve(std::size_t(beforeEnd - p) + head.size() + 1);
        cut->append(p, beforeEnd).append(head) += ']';
        const char *cutEnd = readReservationRun(cut, cut->data(), nullptr, cut->data() + cut->size(), out);
        if (cutEnd != cut->data() + cut->size() - 1)
            return {0, nullptr};
        out.cuts.push_back(std::move(cut));
        out.append(std::move(rest[i].read));
        p = rest[i].end;
    }
    const std::string &last = *parts.back();
    if (!p || p >= last.data() + last.size() || *p != ']')
        return {0, nullptr};
    return {parts.size() - 1, p};
}

// The stored text split without building it whole: every top-level value but the reservations
// is read as JSON; each reservation in the writer's form that needs no repair is kept as its text
// with its facts. False when the text is not laid out the way the writer lays it out (or is not
// JSON): the caller then reads it the ordinary way, which also gives the error.
bool readStoredText(const TextParts &text, Json &document, StoredReservations &reservations)
{
    std::size_t part = 0;
    const char *p = text[0]->data();
    const char *end = p + text[0]->size();
    if (p == end || *p != '{')
        return false;
    ++p;
    document = Json::object();
    auto &members = document.get_ref<Json::object_t &>();
    KeyIndex keys;
    bool sawReservations = false;
    while (p < end && *p != '}') {
        if (*p != '"')
            return false;
        const char *keyEnd = jsontext::canonicalEnd(p, end);
        if (!keyEnd || keyEnd >= end || *keyEnd != ':')
            return false;
        // Keys in the writer's form are equal exactly when their texts are.
        const std::string_view keyText(p, std::size_t(keyEnd - p));
        if (keys.find(keyText, 0))
            return false;
        const std::string key = jsontext::toJson(keyText).get<std::string>();
        p = keyEnd + 1;
        if (key == "reservations") {
            sawReservations = true;
            if (p >= end || *p != '[')
                return false;
            if (text.size() == 1) {
                p = readReservations(text[0], p + 1, end, reservations);
            } else {
                std::tie(part, p) = readReservationsInParts(text, p + 1, reservations);
                end = text[part]->data() + text[part]->size();
            }
            if (!p)
                return false;
            ++p;
        } else {
            const char *valueEnd = jsontext::skipValue(p, end);
            if (!valueEnd)
                return false;
            Json value = readJson(std::string_view(p, std::size_t(valueEnd - p)), 1, reservations.budget);
            if (value.is_discarded())
                return false;
            members.emplace_back(key, std::move(value));
            p = valueEnd;
        }
        if (p < end && *p == ',' && p + 1 < end && p[1] == '"')
            ++p;
        else if (p >= end || *p != '}')
            return false;
    }
    return sawReservations && p + 1 == end && part + 1 == text.size();
}

}  // namespace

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
    load(std::move(*readData(m_preferences.getParts(kDataKey), m_clock)));
}

std::shared_ptr<HotelStore::LoadedData> HotelStore::readData(const TextParts &text, const Clock &clock)
{
    auto loaded = std::make_shared<LoadedData>();
    LoadedData &data = *loaded;
    data.text = text;
    if (text.empty() || !text.front()) {
        // First run: a hotel to start from, written only at the first change.
        data.floors.push_back(floorJson(1, 1, defaultFloorName(1)));
        data.rooms.push_back(firstRoom());
        data.hotelInfo = _defaultHotelInfo();
    } else {
        ReadLimits limits(text);
        Json document;
        StoredReservations stored;
        stored.maxStays = limits.records;
        stored.budget = &limits.values;
        bool read = readStoredText(text, document, stored);
        if (!read && text.size() > 1) {
            // Laid out in a way the parts cannot be read in: read again joined.
            auto joined = std::make_shared<std::string>();
            for (const auto &part : text)
                joined->append(*part);
            data.text = {std::move(joined)};
            stored = {};
            stored.maxStays = limits.records;
            stored.budget = &limits.values;
            read = readStoredText(data.text, document, stored);
        }
        if (read) {
            data.text.insert(data.text.end(), stored.cuts.begin(), stored.cuts.end());
            data.reservations = std::move(stored.values);
            data.reservationTexts = std::move(stored.texts);
            data.reservationRecords = std::move(stored.records);
        } else {
            // Refuses a key given twice, which the quick reading above leaves to this one. What
            // that reading took is given up with it.
            limits.values = std::int64_t(16 * limits.records);
            document = readDocument(*data.text.front(), &limits.values);
            if (!document.is_object())
                throw LoadError("the stored data is not a JSON object with each key once, of bounded size");
            data.reservations = objectArray(document, "reservations", true);
        }
        data.rooms = objectArray(document, "rooms", true);
        data.hotelInfo = _defaultHotelInfo();
        if (const auto it = document.find("hotelInfo"); it != document.end() && it->is_object()) {
            // Stored keys are unique: only the defaults need looking up, however many there are.
            auto &members = data.hotelInfo.get_ref<Json::object_t &>();
            const std::size_t defaults = members.size();
            for (auto &stored : it->get_ref<Json::object_t &>()) {
                const auto same = std::find_if(members.begin(), members.begin() + std::ptrdiff_t(defaults),
                                               [&stored](const auto &member) { return member.first == stored.first; });
                if (same != members.begin() + std::ptrdiff_t(defaults))
                    same->second = std::move(stored.second);
                else
                    members.emplace_back(stored.first, std::move(stored.second));
            }
        }
        data.nextReceiptNumber = integerField(document, "nextReceiptNumber", "the counter").value_or(1);
        data.nextInvoiceNumber = integerField(document, "nextInvoiceNumber", "the counter").value_or(1);
        data.floors = objectArray(document, "floors", false);
        // Before any record is made or repaired.
        if (data.floors.size() + data.rooms.size() + data.reservations.size() > limits.records)
            refuseTooMany();
        data.values = &limits.values;
        _replaceLegacyDemoData(data);
        _normalizeFloors(data);
        _normalizeReservations(data, clock);
        data.values = nullptr;
    }
    return loaded;
}

void HotelStore::load(LoadedData &&data)
{
    const bool dark = m_preferences.getString(kThemeKey) == std::optional<std::string>("dark");
    // Reading touched nothing of the store, so a failed load leaves it as constructed.
    auto records = [](std::vector<Json> &items) {
        RecordList list;
        list.reserve(items.size());
        for (Json &item : items)
            list.push_back(makeRecord(std::move(item)));
        return list;
    };
    m_floors = records(data.floors);
    m_rooms = records(data.rooms);
    RecordList reservations;
    reservations.reserve(data.reservations.size());
    for (std::size_t i = 0; i < data.reservations.size(); ++i) {
        if (i < data.reservationTexts.size() && !data.reservationTexts[i].empty()) {
            reservations.push_back(std::move(data.reservationRecords[i]));
        } else {
            reservations.push_back(makeRecord(std::move(data.reservations[i])));
        }
    }
    m_reservations = std::move(reservations);
    m_hotelInfo = makeRecord(std::move(data.hotelInfo));
    m_nextReceiptNumber = data.nextReceiptNumber;
    m_nextInvoiceNumber = data.nextInvoiceNumber;
    setDarkMode(dark);
}

void HotelStore::_replaceLegacyDemoData(LoadedData &data)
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
    if (data.rooms.size() != 16 || data.reservations.size() != 5)
        return;
    for (std::size_t i = 0; i < data.reservationTexts.size(); ++i) {
        if (data.reservationTexts[i].empty())
            continue;
        data.reservations[i] = readJson(data.reservationTexts[i], 0, data.values);
        if (data.reservations[i].is_discarded())
            refuseTooMany();
    }
    if (!holdsIds(data.rooms, 1, 16) ||
        !holdsIds(data.reservations, 1001, 1005))
        return;
    data.floors = {floorJson(1, 1, defaultFloorName(1))};
    data.rooms = {firstRoom()};
    data.reservations.clear();
    data.reservationTexts.clear();
    data.reservationRecords.clear();
}

void HotelStore::_normalizeFloors(LoadedData &data)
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
        std::string name = displayText(nameValue).trimmed().toStdString();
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

void HotelStore::_normalizeReservations(LoadedData &data, const Clock &clock)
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

    auto normalizeOne = [&](Json &reservation) {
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
                if (day && *day >= 1)
                    days.push_back(*day);
            }
            std::sort(days.begin(), days.end());
            days.erase(std::unique(days.begin(), days.end()), days.end());
        }
        reservation["paidDays"] = days;

        // Keys that name the same day ("3", "03") keep the first one's place and the last one's
        // moment, as assigning them one by one would.
        Json paidAt = Json::object();
        if (const auto it = reservation.find("paidAt"); it != reservation.end() && it->is_object()) {
            auto &kept = paidAt.get_ref<Json::object_t &>();
            std::unordered_map<std::int64_t, std::size_t> placeOfDay;
            for (const auto &[key, value] : it->items()) {
                const auto day = parseDecimalInteger(key);
                if (!day || !std::binary_search(days.begin(), days.end(), *day) || value.is_null())
                    continue;
                std::string stamp = textOf(value);
                if (!parseTimeStamp(stamp))
                    continue;
                if (const auto [place, added] = placeOfDay.try_emplace(*day, kept.size()); !added)
                    std::next(kept.begin(), std::ptrdiff_t(place->second))->second = std::move(stamp);
                else
                    kept.emplace_back(std::to_string(*day), std::move(stamp));
            }
        }
        reservation["paidAt"] = std::move(paidAt);

        if (absent(reservation, "bookingNumber"))
            reservation["bookingNumber"] = bookingNumberOf(reservation, clock);

        if (const auto it = reservation.find("documents"); it == reservation.end() || !it->is_object())
            reservation["documents"] = Json::object();
    };
    for (std::size_t i = 0; i < data.reservations.size(); ++i) {
        Json &reservation = data.reservations[i];
        if (i < data.reservationTexts.size() && !data.reservationTexts[i].empty()) {
            if (data.reservationRecords[i])
                continue;  // stays its stored text
            // Needs repair: read whole and written anew.
            reservation = readJson(data.reservationTexts[i], 0, data.values);
            if (reservation.is_discarded())
                refuseTooMany();
            data.reservationTexts[i] = {};
        }
        normalizeOne(reservation);
    }
}

std::string HotelStore::_bookingNumber(const Json &reservation) const
{
    return bookingNumberOf(reservation, m_clock);
}

std::shared_ptr<const HotelStore::Snapshot> HotelStore::snapshot() const
{
    auto snap = std::make_shared<Snapshot>();
    if (!m_snapshotRuns)
        m_snapshotRuns = std::make_unique<SnapshotRuns>();
    SnapshotRuns &last = *m_snapshotRuns;
    snap->floors = last.floors = VersionRuns::of(m_floors, last.floors);
    snap->rooms = last.rooms = VersionRuns::of(m_rooms, last.rooms);
    snap->reservations = last.reservations = VersionRuns::of(m_reservations, last.reservations);
    snap->hotelInfo = m_hotelInfo->version();
    snap->nextReceiptNumber = m_nextReceiptNumber;
    snap->nextInvoiceNumber = m_nextInvoiceNumber;
    return snap;
}

void HotelStore::timeZoneChanged()
{
    forgetLocalTimeOffsets();
    Record::forgetAllFacts();
    m_stayIndex.reset();  // check-in days are local days
}

bool HotelStore::followSystemTimeZone()
{
    QByteArray zone = QTimeZone::systemTimeZoneId();
    if (zone == m_timeZone)
        return false;
    const bool first = m_timeZone.isEmpty();
    m_timeZone = std::move(zone);
    if (first)
        return false;
    timeZoneChanged();
    return true;
}

std::string HotelStore::documentText() const { return snapshot()->joined(); }

std::shared_ptr<const TextPieces> HotelStore::documentPieces() const { return snapshot(); }

std::optional<std::string> HotelStore::setting(const std::string &key) const
{
    if (key == kDataKey || key == kThemeKey)
        return std::nullopt;
    return m_preferences.getString(key);
}

QFuture<void> HotelStore::writeSetting(const std::string &key, std::string value)
{
    if (key == kDataKey || key == kThemeKey)
        return detail::failedFuture(kSaveFailed);
    return _enqueueWrite([this, key, value = std::move(value)] { return m_preferences.setString(key, value); });
}

QFuture<void> HotelStore::save()
{
    emit changed();
    // Only version pointers are copied here; the pieces are joined on the writer's thread.
    std::shared_ptr<const TextPieces> snap = snapshot();
    return enqueue([this, snap] { return m_preferences.setPieces(kDataKey, snap); }, snap);
}

QFuture<void> HotelStore::_enqueueWrite(WriteAction action)
{
    return enqueue(std::move(action), nullptr);
}

QFuture<void> HotelStore::enqueue(WriteAction action, std::shared_ptr<const TextPieces> document)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    m_pendingWrite.push_back({std::move(action), {std::move(promise)}, std::move(document)});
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
    // Documents that waited in a row behind the running write: each one holds all the changes of
    // the ones before it, so only the newest is written, and its outcome is everyone's.
    while (write.document && !m_pendingWrite.empty() && m_pendingWrite.front().document) {
        PendingWrite newer = std::move(m_pendingWrite.front());
        m_pendingWrite.pop_front();
        newer.promises.insert(newer.promises.begin(), write.promises.begin(), write.promises.end());
        write = std::move(newer);
    }

    // Whatever this write's outcome, the next one starts after it: a failure blocks nothing. A
    // store gone meanwhile still answers its callers; the writes queued behind are cancelled with it.
    auto finish = [self = QPointer<HotelStore>(this), promises = write.promises,
                   document = write.document](std::exception_ptr error) {
        for (const auto &promise : promises) {
            if (error)
                promise->setException(error);
            promise->finish();
        }
        if (!self)
            return;
        if (document && !error)
            emit self->documentWritten(document);
        self->startNextWrite();
    };
    QFuture<bool> result;
    try {
        result = write.action();
    } catch (...) {
        finish(std::current_exception());
        return;
    }
    // The action's own refusal reaches its caller as it is; any other failure, like a false
    // result, is a write that did not happen.
    result.then([finish](QFuture<bool> done) {
        std::exception_ptr error;
        try {
            if (!done.result())
                error = std::make_exception_ptr(WriteError(kSaveFailed));
        } catch (const StoreError &) {
            error = std::current_exception();
        } catch (...) {
            error = std::make_exception_ptr(WriteError(kSaveFailed));
        }
        finish(error);
    });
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
