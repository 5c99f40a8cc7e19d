#pragma once

#include "store/record.h"

#include <QString>

namespace rivanta {

// Where a lookup starts: stays are mostly acted on soon after they are booked, so their search
// starts at the newest; rooms and floors are few and start at the first.
enum class LookFrom { First, Newest };

// The record of `records` whose id reads as `id` (its text as QML was given it), or null. Integer
// ids are compared as numbers, so no text is made per record; the answer is the same as comparing
// texts. Where two records share an id, the first met from `from` wins. Beyond the few records
// nearest `from`, the answer comes from an index of the list, built again after a change to it.
RecordPtr findRecord(const RecordList &records, const QString &id, LookFrom from = LookFrom::First);

}  // namespace rivanta
