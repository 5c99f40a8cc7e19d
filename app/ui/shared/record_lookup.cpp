#include "record_lookup.h"

#include "common/text.h"
#include "store/record_views.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

namespace rivanta {

namespace {

// The first and the last place of one id in a list.
struct Places {
    std::size_t first, last;
};

// Where each id of one list lies, built once per state of the list (every QML action on a row
// looks its record up; a search per lookup made long lists quadratic). Integer ids are keyed by
// value, so building it makes no text for them; other ids by the text QML is given.
struct Index {
    std::uint64_t builtAt = 0;  // Record::changeCount() when built
    std::size_t size = 0;
    const RecordPtr *data = nullptr;
    std::unordered_map<std::int64_t, Places> byInteger;
    QHash<QString, Places> byText;

    bool current(const RecordList &records) const
    {
        return builtAt == Record::changeCount() && size == records.size() && data == records.data();
    }

    void build(const RecordList &records)
    {
        builtAt = Record::changeCount();
        size = records.size();
        data = records.data();
        byInteger.clear();
        byText.clear();
        byInteger.reserve(records.size());
        auto note = [](Places &places, std::size_t at, bool added) {
            if (added)
                places.first = at;
            places.last = at;
        };
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Json &value = idOf(*records[i]);
            const bool signedRange = value.is_number_integer() &&
                                     (!value.is_number_unsigned() ||
                                      value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max()));
            if (signedRange) {
                const auto [at, added] = byInteger.try_emplace(value.get<std::int64_t>(), Places{i, i});
                note(at->second, i, added);
            } else {
                const QString text = displayText(value);
                const bool added = !byText.contains(text);
                note(byText[text], i, added);
            }
        }
    }
};

// The index of `records`, kept per list for the lists looked up last (the store's own three).
const Index &indexOf(const RecordList &records)
{
    thread_local std::unordered_map<const RecordList *, Index> indexes;
    auto found = indexes.find(&records);
    if (found == indexes.end()) {
        if (indexes.size() >= 8)
            indexes.clear();
        found = indexes.emplace(&records, Index{}).first;
    }
    if (!found->second.current(records))
        found->second.build(records);
    return found->second;
}

}  // namespace

RecordPtr findRecord(const RecordList &records, const QString &id, LookFrom from)
{
    bool ok = false;
    const qlonglong number = id.toLongLong(&ok);
    // Only the integer's own text ("42", not "042" or "+42") is that integer's id.
    const bool numeric = ok && QString::number(number) == id;
    auto matches = [&](const RecordPtr &record) {
        const Json &value = idOf(*record);
        if (!numeric || !value.is_number_integer())
            return displayText(value) == id;
        // The reader keeps non-negative integers unsigned, beyond the signed range too.
        if (value.is_number_unsigned())
            return number >= 0 && value.get<std::uint64_t>() == std::uint64_t(number);
        return value.get<std::int64_t>() == number;
    };
    // Most actions are on a record near where the search starts (a stay just booked): found
    // there, it needs no index, which a change to any record makes to be built again.
    constexpr std::size_t kNear = 32;
    const std::size_t near = std::min(kNear, records.size());
    for (std::size_t i = 0; i < near; ++i) {
        const RecordPtr &record = records[from == LookFrom::Newest ? records.size() - 1 - i : i];
        if (matches(record))
            return record;
    }
    if (near == records.size())
        return nullptr;

    const Index &index = indexOf(records);
    std::optional<Places> places;
    auto take = [&](const Places &more) {
        places = places ? Places{std::min(places->first, more.first), std::max(places->last, more.last)} : more;
    };
    if (numeric) {
        if (const auto it = index.byInteger.find(number); it != index.byInteger.end())
            take(it->second);
    }
    if (const auto it = index.byText.constFind(id); it != index.byText.constEnd())
        take(it.value());
    if (!places)
        return nullptr;
    return records[from == LookFrom::Newest ? places->last : places->first];
}

}  // namespace rivanta
