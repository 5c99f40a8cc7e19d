#include "record.h"

namespace rivanta {

namespace {
const Json &nullJson()
{
    static const Json null;
    return null;
}
}  // namespace

Record::Record(Json value) : m_version(std::make_shared<const Json>(std::move(value))) {}

const Json &Record::operator[](const char *key) const
{
    const auto it = m_version->find(key);
    return it == m_version->end() ? nullJson() : *it;
}

void Record::replace(Json value) { m_version = std::make_shared<const Json>(std::move(value)); }

}  // namespace rivanta
