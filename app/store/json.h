#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace rivanta {

// Records are open JSON objects: keys keep their order, integers stay apart from reals.
using Json = nlohmann::ordered_json;

// Compact text as stored; invalid UTF-8 (never produced by us) is replaced rather than thrown on.
inline std::string compactJson(const Json &value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Json::parse's result for the same text (values, key order, and a repeated key's last value in
// its first place) in about half the time on a large document: objects and arrays are built at
// their final size. A discarded value when the text is not JSON.
Json readJson(std::string_view text);

}  // namespace rivanta
