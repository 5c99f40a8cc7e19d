#include "record_lookup.h"

#include "common/text.h"

#include <algorithm>
#include <cstdint>

namespace rivanta {

namespace {

template <typename It> RecordPtr findIn(It begin, It end, const QString &id)
{
    bool ok = false;
    const qlonglong number = id.toLongLong(&ok);
    // Only the integer's own text ("42", not "042" or "+42") is that integer's id.
    const bool numeric = ok && QString::number(number) == id;
    const auto found = std::find_if(begin, end, [&](const RecordPtr &record) {
        const Json &value = (*record)["id"];
        if (!numeric || !value.is_number_integer())
            return displayText(value) == id;
        // The reader keeps non-negative integers unsigned, beyond the signed range too.
        if (value.is_number_unsigned())
            return number >= 0 && value.get<std::uint64_t>() == std::uint64_t(number);
        return value.get<std::int64_t>() == number;
    });
    return found == end ? nullptr : *found;
}

}  // namespace

RecordPtr findRecord(const RecordList &records, const QString &id, LookFrom from)
{
    return from == LookFrom::Newest ? findIn(records.rbegin(), records.rend(), id)
                                    : findIn(records.begin(), records.end(), id);
}

}  // namespace rivanta
