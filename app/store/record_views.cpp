/*
 * Turns a room's status into its stored text and back through one table, and gives issued
 * documents a key lookup that yields null instead of failing.
 */
#include "record_views.h"

#include <array>
#include <utility>

namespace rivanta {

namespace {

constexpr std::array<std::pair<RoomStatus, const char *>, 3> kRoomStatusTexts{{
    {RoomStatus::Available, "available"},
    {RoomStatus::Occupied, "occupied"},
    {RoomStatus::Maintenance, "maintenance"},
}};

}  // namespace

RoomStatus roomStatusOf(std::string_view text)
{
    for (const auto &[status, name] : kRoomStatusTexts) {
        if (text == name)
            return status;
    }
    return RoomStatus::Unknown;
}

RoomStatus roomStatusOf(const Json &value)
{
    // The type is checked first because get_ref throws on a value that is not a string.
    return value.is_string() ? roomStatusOf(std::string_view(value.get_ref<const std::string &>()))
                             : RoomStatus::Unknown;
}

const char *roomStatusText(RoomStatus status)
{
    for (const auto &[known, name] : kRoomStatusTexts) {
        if (known == status)
            return name;
    }
    return "";
}

const Json &IssuedDocumentView::field(const Json &object, const char *key)
{
    // Static, so the reference handed back for a missing key stays valid after the call.
    static const Json absent;
    if (!object.is_object())
        return absent;
    const auto it = object.find(key);
    return it == object.end() ? absent : *it;
}

}  // namespace rivanta
