#include "json.h"

#include <algorithm>
#include <vector>

namespace rivanta {

namespace {

// Collects each object's members and each array's elements in scratch lists that are kept per
// nesting depth, so a large document is not built by growing thousands of small vectors.
class Builder {
public:
    Builder(std::size_t enclosing, bool uniqueOuterKeys, ValueBudget *budget)
        : m_enclosing(enclosing), m_uniqueOuterKeys(uniqueOuterKeys), m_budget(budget)
    {
    }

    // Takes the values counted since the last time from the budget; false when it had not so many.
    bool charge()
    {
        if (!m_budget || m_uncharged == 0)
            return true;
        const std::int64_t taken = m_uncharged;
        m_uncharged = 0;
        return m_budget->fetch_sub(taken, std::memory_order_relaxed) >= taken;
    }

    bool null() { return put(Json()); }
    bool boolean(bool value) { return put(Json(value)); }
    bool number_integer(std::int64_t value) { return put(Json(value)); }
    bool number_unsigned(std::uint64_t value) { return put(Json(value)); }
    bool number_float(double value, const std::string &) { return put(Json(value)); }
    bool string(std::string &value) { return put(Json(value)); }
    bool binary(Json::binary_t &) { return false; }  // not in JSON text
    bool start_object(std::size_t) { return open(); }
    bool start_array(std::size_t) { return open(); }

    bool key(std::string &name)
    {
        // A key is stored when read, its value only once complete, so the two lists pair up by
        // position when the object closes.
        m_frames[m_depth - 1].keys.push_back(name);
        return true;
    }

    bool end_object()
    {
        Frame &frame = m_frames[m_depth - 1];
        Json object = Json::object();
        auto &members = object.get_ref<Json::object_t &>();
        // Reserved whole, so the keys the index points into never move.
        members.reserve(frame.keys.size());
        frame.index.clear();
        for (std::size_t i = 0; i < frame.keys.size(); ++i) {
            members.emplace_back(std::move(frame.keys[i]), Json());
            if (const auto same = frame.index.find(members.back().first, members.size() - 1)) {
                if (m_uniqueOuterKeys && m_depth == 1)
                    return false;
                members.pop_back();
                std::next(members.begin(), std::ptrdiff_t(*same))->second = std::move(frame.values[i]);
            } else {
                members.back().second = std::move(frame.values[i]);
            }
        }
        return close(std::move(object));
    }

    bool end_array()
    {
        Frame &frame = m_frames[m_depth - 1];
        Json array = Json::array();
        auto &elements = array.get_ref<Json::array_t &>();
        elements.reserve(frame.values.size());
        for (Json &value : frame.values)
            elements.push_back(std::move(value));
        return close(std::move(array));
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

    Json result = Json(Json::value_t::discarded);

private:
    struct Frame {
        std::vector<std::string> keys;
        std::vector<Json> values;
        KeyIndex index;
    };

    bool open()
    {
        if (!count())
            return false;
        // Refused before anything is built for it: past the limit, depth costs a frame per level.
        if (m_enclosing + m_depth >= kMaxJsonNesting)
            return false;
        if (m_frames.size() == m_depth)
            m_frames.emplace_back();
        ++m_depth;
        return true;
    }

    bool close(Json value)
    {
        Frame &frame = m_frames[m_depth - 1];
        frame.keys.clear();
        frame.values.clear();
        // Lowered before put, so the container lands among its parent's values, or in result when
        // outermost, and not in the frame it came from.
        --m_depth;
        return put(std::move(value));
    }

    bool put(Json value)
    {
        // A container was counted when it opened.
        if (!value.is_structured() && !count())
            return false;
        if (m_depth == 0)
            result = std::move(value);
        else
            m_frames[m_depth - 1].values.push_back(std::move(value));
        return true;
    }

    std::vector<Frame> m_frames;
    std::size_t m_depth = 0;
    std::size_t m_enclosing;
    // Charged in batches: one budget is shared by threads.
    bool count() { return !m_budget || ++m_uncharged < 4096 || charge(); }

    bool m_uniqueOuterKeys;
    ValueBudget *m_budget;
    std::int64_t m_uncharged = 0;
};

Json read(std::string_view text, std::size_t enclosing, bool uniqueOuterKeys, ValueBudget *budget)
{
    Builder builder(enclosing, uniqueOuterKeys, budget);
    if (!Json::sax_parse(text.begin(), text.end(), &builder) || !builder.charge())
        return Json(Json::value_t::discarded);
    return std::move(builder.result);
}

}  // namespace

Json readJson(std::string_view text, std::size_t enclosing, ValueBudget *budget)
{
    return read(text, enclosing, false, budget);
}

Json readDocument(std::string_view text, ValueBudget *budget) { return read(text, 0, true, budget); }

}  // namespace rivanta
