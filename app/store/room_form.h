#pragma once

#include "store/json.h"

#include <QString>

#include <cstdint>

namespace rivanta {

// The room form's numeric fields, read as HotelStore::saveRoom expects them. Anything that is not
// a plain decimal number, or does not fit, reads as 0, which the store then refuses; so "nan",
// "inf" and "1e400" can never become a price. Digits and separators are read as people type them
// (westernNumberText): "٣", "٨٥٠٠٠" and "85,000" are 3, 85000 and 85000.

// A whole number in decimal digits with an optional sign.
std::int64_t parseRoomCapacity(const QString &text);

// A whole number stays an integer ("85000" → 85000); a number with a fraction or an exponent is
// a real ("85000.5", "8.5e4").
Json parseRoomPrice(const QString &text);

// The room form's first problem, naming its field for the error line, or "" when the store may
// judge the rest (a number already taken, a floor gone).
QString roomFormProblem(const QString &number, const QString &capacity, const QString &price);

}  // namespace rivanta
