#pragma once

// Small text helpers every layer shares: stored values as text, grouped numbers, direction marks.

#include "common/json_value.h"

#include <QString>

#include <string>

namespace rivanta {

// The text of a value: strings as they are, null as "", anything else as its JSON text.
std::string textOf(const Json &value);
// textOf for the screen and the documents.
QString displayText(const Json &value);

// A stored number as a double; anything else (text, null, absent) counts as 0.
double numberOrZero(const Json &value);

// Grouped whole number with Western digits: 1234567 -> "1,234,567".
QString groupedNumber(long long value);

// A number as people type it, in the plain form the parsers read: Arabic-Indic (٠-٩) and Eastern
// (۰-۹) digits become Western ones, the Arabic decimal point "٫" a point, a minus sign "−" a
// hyphen; thousands separators ("," "٬" "،" or a space) go when they part the whole digits into
// groups of three ("85,000", "١٬٢٥٠٬٠٠٠"). Direction marks and surrounding spaces are dropped.
// Anything else is kept as typed, for the parser to refuse ("85,5" stays "85,5").
QString westernNumberText(const QString &typed);

// Wraps text that runs left to right (a phone number, an amount, a folder's path) so right-to-left
// text around it does not reorder it.
QString isolatedLeftToRight(const QString &text);

// Wraps a piece of data that keeps its own direction, from its first strong letter, and stands as
// one unit among its neighbours: "A12" in a right-to-left list of rooms stays in its place.
QString firstStrongIsolated(const QString &text);

// The letter a name's badge shows: its first character as a reader sees it (a surrogate pair or a
// letter with its marks stays whole), spaces before the name ignored. "" for a blank name.
QString badgeLetter(const QString &name);

}  // namespace rivanta
