// Any stored text either loads or is refused as unreadable; what loads is written back in a form
// that loads again to the same document.

#include "store/hotel_store.h"
#include "store/memory_preferences.h"

#include <cstdlib>

using namespace rivanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const ManualClock clock(1741176420000000);
    MemoryPreferences prefs({{kDataKey, std::string(reinterpret_cast<const char *>(data), size)}});
    HotelStore store(prefs, clock);
    try {
        store.load();
    } catch (const LoadError &) {
        return 0;
    }
    const std::string once = store.documentText();
    MemoryPreferences again({{kDataKey, once}});
    HotelStore reloaded(again, clock);
    reloaded.load();  // a LoadError here escapes and is reported as a crash
    if (reloaded.documentText() != once)
        std::abort();
    return 0;
}
