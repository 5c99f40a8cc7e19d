#pragma once

#include "store/json.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <typeinfo>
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

    // Values worked out from the current version (Facts(const Json &)), kept until the next
    // replace so page builds need not re-read the JSON. Never put anything that depends on the
    // clock in here. Like every change to a record, for the interface thread only.
    template <typename Facts>
    const Facts &facts() const
    {
        if (!m_facts || m_factsType != &typeid(Facts)) {
            m_facts = std::make_shared<const Facts>(*m_version);
            m_factsType = &typeid(Facts);
        }
        return *static_cast<const Facts *>(m_facts.get());
    }

    // Goes up whenever any record is created or replaced, so a cache built over a list of records
    // can tell cheaply that it may be stale.
    static std::uint64_t changeCount() { return s_changes.load(std::memory_order_relaxed); }

private:
    std::shared_ptr<const Json> m_version;
    mutable std::shared_ptr<const void> m_facts;
    mutable const std::type_info *m_factsType = nullptr;
    static std::atomic<std::uint64_t> s_changes;
};

using RecordPtr = std::shared_ptr<Record>;
using RecordList = std::vector<RecordPtr>;
using FloorRecord = Record;
using RoomRecord = Record;
using ReservationRecord = Record;
using HotelInfoRecord = Record;

inline RecordPtr makeRecord(Json value) { return std::make_shared<Record>(std::move(value)); }

}  // namespace rivanta
