/*
 * Keeps each record as a stable cell pointing at an immutable version, which pairs JSON text with
 * values parsed from it on demand. A version built from a value is serialised at once; one built
 * from loaded text stays text until json() parses it whole or field() parses single members. Both
 * change mutable state under a lock, so readers on several threads see finished values. Replacing
 * a version drops the facts worked out from the old one and raises a shared change counter.
 */
#include "record.h"

#include "store/json_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rivanta {

namespace {
const Json &nullJson()
{
    static const Json null;
    return null;
}
}  // namespace

// The text views the buffer and the buffer is serialised from the base, so the members must stay
// declared in this order.
RecordVersion::RecordVersion(Json value)
    : Json(std::move(value)), m_buffer(std::make_shared<const std::string>(compactJson(*this))), m_text(*m_buffer),
      m_whole(true)
{
}

RecordVersion::RecordVersion(std::shared_ptr<const std::string> buffer, std::string_view text)
    : m_buffer(std::move(buffer)), m_text(text), m_whole(false)
{
}

std::mutex &RecordVersion::lock() const
{
    // Versions share a few locks, chosen by address, rather than each holding one: ten years of
    // stays are tens of thousands of versions, and a lock is held only while one is read.
    static std::mutex locks[64];
    // The shift drops low address bits that barely vary: 0x1040 gives 130, so lock 2. Unrelated
    // versions can share a mutex that is not recursive, so never call json() or field() while
    // holding one.
    return locks[(reinterpret_cast<std::uintptr_t>(this) >> 5) % 64];
}

const Json &RecordVersion::json() const
{
    std::lock_guard guard(lock());
    if (!m_whole) {
        // Read once, on demand: a loaded version is only its text until someone needs it whole.
        const_cast<Json &>(static_cast<const Json &>(*this)) = readJson(m_text);
        m_whole = true;
    }
    return *this;
}

const Json &RecordVersion::field(const char *key, bool *found) const
{
    std::lock_guard guard(lock());
    if (m_whole) {
        const auto it = find(key);
        if (found)
            *found = it != end();
        return it == end() ? nullJson() : *it;
    }
    // A null pointer here records a key already found absent, so the text is not searched again.
    for (const auto &[name, value] : m_fields) {
        if (name == key) {
            if (found)
                *found = value != nullptr;
            return value ? *value : nullJson();
        }
    }
    const std::string_view text = jsontext::member(m_text, key);
    auto value = text.empty() ? nullptr : std::make_unique<const Json>(jsontext::toJson(text));
    const Json *kept = value.get();
    // Values sit behind pointers, so references handed out earlier survive the vector growing.
    m_fields.emplace_back(key, std::move(value));
    if (found)
        *found = kept != nullptr;
    return kept ? *kept : nullJson();
}

Json RecordVersion::fields(std::initializer_list<const char *> keys) const
{
    auto wanted = [&keys](std::string_view name) {
        return std::any_of(keys.begin(), keys.end(), [name](const char *key) { return name == key; });
    };
    Json out = Json::object();
    std::lock_guard guard(lock());
    if (m_whole) {
        for (const auto &[name, value] : items()) {
            if (wanted(name))
                out[name] = value;
        }
        return out;
    }
    jsontext::forEachMember(m_text, [&](std::string_view name, std::string_view value) {
        if (wanted(name))
            out[std::string(name)] = jsontext::toJson(value);
        return true;
    });
    return out;
}

std::atomic<std::uint64_t> Record::s_changes{0};
std::atomic<std::uint64_t> Record::s_factsGeneration{0};

Record::Record(Json value) : m_version(std::make_shared<const RecordVersion>(std::move(value)))
{
    s_changes.fetch_add(1, std::memory_order_relaxed);
}

Record::Record(std::shared_ptr<const RecordVersion> version) : m_version(std::move(version))
{
    s_changes.fetch_add(1, std::memory_order_relaxed);
}

void Record::replace(Json value)
{
    replace(std::make_shared<const RecordVersion>(std::move(value)));
}

void Record::replace(std::shared_ptr<const RecordVersion> version)
{
    m_version = std::move(version);
    // Facts describe the version just dropped, so they go with it.
    m_facts.reset();
    m_factsType = nullptr;
    s_changes.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace rivanta
