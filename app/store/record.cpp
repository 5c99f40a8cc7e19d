#include "record.h"

namespace rivanta {

namespace {
const Json &nullJson()
{
    static const Json null;
    return null;
}
}  // namespace

std::atomic<std::uint64_t> Record::s_changes{0};

Record::Record(Json value) : m_version(std::make_shared<const Json>(std::move(value)))
{
    s_changes.fetch_add(1, std::memory_order_relaxed);
}

const Json &Record::operator[](const char *key) const
{
    const auto it = m_version->find(key);
    return it == m_version->end() ? nullJson() : *it;
}

void Record::replace(Json value)
{
    m_version = std::make_shared<const Json>(std::move(value));
    m_facts.reset();
    m_factsType = nullptr;
    s_changes.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace rivanta
