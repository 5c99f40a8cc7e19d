/*
 * Builds hotel data for tests, from single records up to the text of a whole document. The record
 * builders return JSON objects that a test gathers into arrays, and hotelText joins those arrays
 * with fixed hotel details and the two counters. Values a test may want to be odd, such as a
 * price, are taken as JSON so that they can be real, null or of the wrong type.
 */
#pragma once

#include "store/json.h"
#include "store/time_stamp.h"

#include <cstdint>
#include <string>

namespace rivanta::test {

// Small builders for stored data, written the way the store writes it.

inline std::int64_t at(const char *localTime)
{
    // value() throws on a time that can't be read, so a mistyped one stops the test at once.
    return parseTimeStamp(localTime).value();
}

inline Json roomJson(std::int64_t id, const char *number, std::int64_t floorId, Json price = 60000,
                     const char *status = "available", const char *guest = "", std::int64_t capacity = 2)
{
    return Json{{"id", id},         {"number", number}, {"capacity", capacity}, {"price", std::move(price)},
                {"status", status}, {"guest", guest},   {"floorId", floorId}};
}

// A stay in `room`; checked out when `checkout` is given.
inline Json stayJson(std::int64_t id, const char *room, const char *checkin, const char *checkout = nullptr,
                     Json paidDays = Json::array(), Json paidAt = Json::object(), Json rate = 60000,
                     std::int64_t floorId = 1, const char *guest = "علي حسن")
{
    // The checkout argument sets both the time and the status, so the two can't disagree; without
    // it the time is stored as null. The booking number says 2025 whatever the check-in year: id 7
    // gives B-2025-7.
    return Json{{"id", id},
                {"guest", guest},
                {"idno", "A123"},
                {"phone", "0770"},
                {"room", room},
                {"floorId", floorId},
                {"rate", std::move(rate)},
                {"checkin", checkin},
                {"checkout", checkout ? Json(checkout) : Json()},
                {"status", checkout ? "checked-out" : "checked-in"},
                {"paidDays", std::move(paidDays)},
                {"paidAt", std::move(paidAt)},
                {"documents", Json::object()},
                {"bookingNumber", "B-2025-" + std::to_string(id)}};
}

inline Json floorJson(std::int64_t id, std::int64_t number, const std::string &name = "")
{
    // An empty name is replaced by the default one built from the number, so a floor with a blank
    // name has to be written by hand.
    return Json{{"id", id}, {"number", number}, {"name", name.empty() ? "الطابق " + std::to_string(number) : name}};
}

inline std::string hotelText(Json floors, Json rooms, Json reservations, const char *hotelName = "فندق النخيل",
                             std::int64_t nextReceipt = 1, std::int64_t nextInvoice = 1)
{
    Json info{
        {"name", hotelName}, {"phone", "07701234567"}, {"address", "بغداد"}, {"email", ""}, {"receiptNote", "أهلاً"}};
    return Json{
        {"floors", std::move(floors)},  {"rooms", std::move(rooms)},        {"reservations", std::move(reservations)},
        {"hotelInfo", std::move(info)}, {"nextReceiptNumber", nextReceipt}, {"nextInvoiceNumber", nextInvoice}}
        .dump();
}

}  // namespace rivanta::test
