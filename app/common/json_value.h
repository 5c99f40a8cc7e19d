#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace rivanta {

// Records are open JSON objects: keys keep their order, integers stay apart from reals.
using Json = nlohmann::ordered_json;

// Compact text as stored; invalid UTF-8 (never produced by us) is replaced rather than thrown on.
inline std::string compactJson(const Json &value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace rivanta
