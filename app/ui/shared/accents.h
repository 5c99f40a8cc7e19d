#pragma once

#include <cstdint>

namespace rivanta {

// The accent (0 to 4) a floor wears wherever it is shown, the same on every page.
constexpr int floorAccent(std::int64_t floorId) { return int(floorId % 5 < 0 ? -(floorId % 5) : floorId % 5); }

}  // namespace rivanta
