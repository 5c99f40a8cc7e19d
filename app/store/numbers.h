#pragma once

#include "common/text.h"
#include "store/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rivanta {

// "B-2025-1234567": the year, then the last 7 characters of the id's decimal text.
std::string formatBookingNumber(int year, const Json &id);

// "R-2025-00001" / "I-2025-00001": counter padded to at least five digits.
std::string formatDocumentNumber(std::string_view documentType, int year, std::int64_t counter);

// Floor of a room number: number / 100, 1 below 100 or when not numeric, at most 9999.
int floorFromRoomNumber(const Json &roomNumber);

// A decimal integer with an optional sign, nothing else; nothing on overflow.
std::optional<std::int64_t> parseDecimalInteger(std::string_view text);

// A JSON number truncated toward zero and clamped to the 64-bit range; nothing for non-numbers.
std::optional<std::int64_t> truncatedInteger(const Json &value);

// factor × number worked out exactly from the number's written digits, in scientific form
// ("3e+308" for 3 × 1e308), for a product too large for a double. "0" for non-numbers.
std::string exactProductText(std::int64_t factor, const Json &number);

}  // namespace rivanta
