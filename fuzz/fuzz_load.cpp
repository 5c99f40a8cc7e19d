// Any stored text either loads or is refused as unreadable; what loads is written back in a form
// that loads again to the same document. Text in the writer's own layout is kept as it is rather
// than read whole, so the same data laid out otherwise (read whole) must load to the same result.

#include "store/hotel_store.h"
#include "store/memory_preferences.h"

#include <cstdlib>

using namespace rivanta;

namespace {

const ManualClock &fuzzClock()
{
    static const ManualClock clock(1741176420000000);
    return clock;
}

// The document text after a load, or nothing when the load refuses it.
std::optional<std::string> loaded(std::string text)
{
    MemoryPreferences prefs({{kDataKey, std::move(text)}});
    HotelStore store(prefs, fuzzClock());
    try {
        store.load();
    } catch (const LoadError &) {
        return std::nullopt;
    }
    return store.documentText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::string> once = loaded(text);

    // As the loader reads it: a document that gives one of its keys twice is refused.
    const Json parsed = readDocument(text);
    if (!parsed.is_discarded()) {
        // Spaced out, nothing is in the writer's layout: the plain reading of the same data.
        if (loaded(parsed.dump(1)) != once)
            std::abort();
    } else if (once) {
        std::abort();  // loaded what is not JSON
    }

    if (!once)
        return 0;
    // What was written loads again, to the same text.
    if (loaded(*once) != once)
        std::abort();
    return 0;
}
