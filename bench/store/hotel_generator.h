#pragma once

#include <cstdint>
#include <string>

namespace rivanta::bench {

// "Now" of every generated hotel: 2025-03-05 12:07 UTC.
inline constexpr std::int64_t kGeneratedNow = 1741176420000000;

// The stored data text of a hotel of `floors` × `roomsPerFloor` rooms (30 on 3 floors unless told;
// at most 99 a floor) with `reservations` stays, one checked in
// every 2.5 hours going back from now (35 000 is about ten years). Each stay has some paid days
// with their moments and its documents: the last guest of each room is still in (receipt only),
// everyone before has left (receipt and invoice).
std::string generateHotel(int reservations, int floors = 3, int roomsPerFloor = 10);

}  // namespace rivanta::bench
