#pragma once

#include "store/json.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace rivanta {

// One immutable version of a record, with its compact JSON text as the writer writes it, so a
// document is written by joining the texts of its versions and only changed records are
// serialised again. A version made by a change holds its JSON value; a loaded one holds only its
// text (a part of the loaded document), and reads a field, or its whole value, when first asked.
//
// The Json base is the whole value once it has been read: go through json() and field(), never
// through the base directly. Safe to read from several threads.
class RecordVersion : public Json {
public:
    explicit RecordVersion(Json value);
    // `text` lies in `buffer` and is already in the writer's exact form.
    RecordVersion(std::shared_ptr<const std::string> buffer, std::string_view text);
    RecordVersion(const RecordVersion &) = delete;
    RecordVersion &operator=(const RecordVersion &) = delete;

    std::string_view text() const { return m_text; }
    const Json &json() const;
    // The value under `key`, or null when absent (`found` tells which).
    const Json &field(const char *key, bool *found = nullptr) const;
    // A new object holding just these keys, in record order; nothing is kept.
    Json fields(std::initializer_list<const char *> keys) const;

private:
    std::mutex &lock() const;

    // What the text lies in: the loaded document, or this version's own serialisation.
    std::shared_ptr<const std::string> m_buffer;
    std::string_view m_text;
    mutable bool m_whole;
    mutable std::vector<std::pair<std::string, std::unique_ptr<const Json>>> m_fields;
};

// A record is a stable cell (its identity, which pages and operations hold) pointing at an
// immutable version. A change swaps a new version in, so a snapshot taken for the writer thread
// is a list of version pointers that later changes never reach.
class Record {
public:
    explicit Record(Json value);
    // Another record's version, shared (copies of a store).
    explicit Record(std::shared_ptr<const RecordVersion> version);

    const Json &json() const { return m_version->json(); }
    const Json &operator[](const char *key) const { return m_version->field(key); }
    bool has(const char *key) const
    {
        bool found = false;
        m_version->field(key, &found);
        return found;
    }
    // Also the version's identity: a page can tell by it that a record has changed.
    std::shared_ptr<const RecordVersion> version() const { return m_version; }
    // The same without taking a share of it: enough to tell whether it is still the one seen.
    const RecordVersion *versionPointer() const { return m_version.get(); }

    void replace(Json value);
    void replace(std::shared_ptr<const RecordVersion> version);

    // Copy, change, swap: the one way records change after load.
    template <typename Edit>
    void edit(Edit &&change)
    {
        Json copy = json();
        change(copy);
        replace(std::move(copy));
    }

    // Values worked out from the current version (Facts(const RecordVersion &)), kept until the
    // next replace so page builds need not re-read the JSON. Never put anything that depends on
    // the clock in here. Like every change to a record, for the interface thread only.
    template <typename Facts>
    const Facts &facts() const
    {
        const std::uint64_t generation = s_factsGeneration.load(std::memory_order_relaxed);
        if (!m_facts || m_factsType != &typeid(Facts) || m_factsGeneration != generation)
            keepFacts(std::make_shared<const Facts>(*m_version));
        return *static_cast<const Facts *>(m_facts.get());
    }
    // Facts already worked out (by the loader, which has the fields at hand).
    template <typename Facts>
    void keepFacts(std::shared_ptr<const Facts> facts) const
    {
        m_facts = std::move(facts);
        m_factsType = &typeid(Facts);
        m_factsGeneration = s_factsGeneration.load(std::memory_order_relaxed);
    }

    // Goes up whenever any record is created or replaced, so a cache built over a list of records
    // can tell cheaply that it may be stale.
    static std::uint64_t changeCount() { return s_changes.load(std::memory_order_relaxed); }

    // Facts read local time stamps; when the time zone changes, every record works them out again.
    static void forgetAllFacts() { s_factsGeneration.fetch_add(1, std::memory_order_relaxed); }

private:
    std::shared_ptr<const RecordVersion> m_version;
    mutable std::shared_ptr<const void> m_facts;
    mutable const std::type_info *m_factsType = nullptr;
    mutable std::uint64_t m_factsGeneration = 0;
    static std::atomic<std::uint64_t> s_changes;
    static std::atomic<std::uint64_t> s_factsGeneration;
};

using RecordPtr = std::shared_ptr<Record>;
using RecordList = std::vector<RecordPtr>;
using FloorRecord = Record;
using RoomRecord = Record;
using ReservationRecord = Record;
using HotelInfoRecord = Record;

inline RecordPtr makeRecord(Json value) { return std::make_shared<Record>(std::move(value)); }

}  // namespace rivanta
