#pragma once

#include "common/json_value.h"

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace rivanta {

// How many arrays and objects may enclose a value. The hotel's own data nests four deep; the
// limit leaves room for whatever else a record carries, while every walk over a value that
// recurses (writing, copying, comparing) stays a few hundred frames deep on any thread's stack.
inline constexpr std::size_t kMaxJsonNesting = 512;

// Json::parse's result for the same text (values, key order, and a repeated key's last value in
// its first place) in about half the time on a large document: objects and arrays are built at
// their final size. A discarded value when the text is not JSON, or when it nests deeper than
// kMaxJsonNesting counted from the document that holds it (`enclosing` containers around it).
//
// With a budget, each value built (arrays and objects too) is taken from it, and past its end the
// text is discarded as well: a value costs tens of bytes however short its text ("0,"), so a
// caller bounds the values, not the text's size. One budget may serve readings on several threads.
using ValueBudget = std::atomic<std::int64_t>;
Json readJson(std::string_view text, std::size_t enclosing = 0, ValueBudget *budget = nullptr);

// The same for a whole stored document, whose own keys say what it holds: a key it gives twice
// makes it unreadable (a discarded value) rather than leave one of the two unseen. A repeated key
// deeper inside keeps readJson's rule.
Json readDocument(std::string_view text, ValueBudget *budget = nullptr);

// The keys of one object as they are read, to find a repeated one: a short scan for the keys a
// record has (a stay has about fifteen, an issued document seventeen), hashed beyond that so an
// object of many keys is read in linear time.
class KeyIndex {
public:
    // The position given with an earlier `key`; nothing (and `position` is kept) when it is new.
    // `key` must outlive the index.
    std::optional<std::size_t> find(std::string_view key, std::size_t position)
    {
        if (m_hashed.empty()) {
            for (std::size_t i = 0; i < m_count; ++i) {
                if (m_few[i].first == key)
                    return m_few[i].second;
            }
            if (m_count < m_few.size()) {
                m_few[m_count++] = {key, position};
                return std::nullopt;
            }
            m_hashed.reserve(2 * m_few.size());
            m_hashed.insert(m_few.begin(), m_few.end());
        }
        const auto [at, added] = m_hashed.try_emplace(key, position);
        return added ? std::nullopt : std::optional(at->second);
    }

    void clear()
    {
        m_count = 0;
        m_hashed.clear();
    }

private:
    std::array<std::pair<std::string_view, std::size_t>, 24> m_few;
    std::size_t m_count = 0;
    std::unordered_map<std::string_view, std::size_t> m_hashed;
};

}  // namespace rivanta
