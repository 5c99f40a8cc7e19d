/*
 * Reads the system's wall clock through one shared, stateless instance.
 */
#include "clock.h"

#include <chrono>

namespace rivanta {

std::int64_t SystemClock::nowMicros() const
{
    using namespace std::chrono;
    // Successive readings can go backwards when the system time is adjusted.
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

const SystemClock &SystemClock::instance()
{
    static const SystemClock clock;
    return clock;
}

}  // namespace rivanta
