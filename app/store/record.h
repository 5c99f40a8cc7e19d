#pragma once

#include "store/json.h"

#include <memory>
#include <vector>

namespace rivanta {

// A record is a stable cell (its identity, which pages and operations hold) pointing at an
// immutable version. A change swaps a new version in, so a snapshot taken for the writer thread
// is a list of version pointers that later changes never reach.
class Record {
public:
    explicit Record(Json value);

    const Json &json() const { return *m_version; }
    const Json &operator[](const char *key) const;
    bool has(const char *key) const { return m_version->contains(key); }
    std::shared_ptr<const Json> version() const { return m_version; }

    void replace(Json value);

    // Copy, change, swap: the one way records change after load.
    template <typename Edit>
    void edit(Edit &&change)
    {
        Json copy = *m_version;
        change(copy);
        replace(std::move(copy));
    }

private:
    std::shared_ptr<const Json> m_version;
};

using RecordPtr = std::shared_ptr<Record>;
using RecordList = std::vector<RecordPtr>;
using FloorRecord = Record;
using RoomRecord = Record;
using ReservationRecord = Record;
using HotelInfoRecord = Record;

inline RecordPtr makeRecord(Json value) { return std::make_shared<Record>(std::move(value)); }

}  // namespace rivanta
