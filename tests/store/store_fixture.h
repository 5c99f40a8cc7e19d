/*
 * Builds a HotelStore over in-memory preferences and a clock the test controls. Call open or
 * openAndLoad first, since both pointers are null until then; open leaves out load(), so a test
 * can act before the data is read.
 */
#pragma once

#include "store/hotel_store.h"
#include "store/memory_preferences.h"
#include "support/qt_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace rivanta::test {

// A store over in-memory preferences holding the given data text (none: first run).
class StoreFixture : public ::testing::Test {
protected:
    void open(std::optional<std::string> data, std::optional<std::string> theme = std::nullopt)
    {
        std::map<std::string, std::string> values;
        // A value that was not given leaves its key out altogether, which is not the same as
        // storing an empty text.
        if (data)
            values[kDataKey] = *data;
        if (theme)
            values[kThemeKey] = *theme;
        prefs = std::make_unique<MemoryPreferences>(values);
        store = std::make_unique<HotelStore>(*prefs, clock);
    }

    void openAndLoad(std::optional<std::string> data, std::optional<std::string> theme = std::nullopt)
    {
        open(std::move(data), std::move(theme));
        store->load();
    }

    // The document as last written.
    Json written() const { return Json::parse(prefs->values().at(kDataKey)); }

    // Takes the Json out of each record, so tests compare contents and not pointers.
    static std::vector<Json> jsons(const RecordList &records)
    {
        std::vector<Json> out;
        for (const auto &record : records)
            out.push_back(record->json());
        return out;
    }

    ManualClock clock{1741176420000000};  // 2025-03-05 15:07 in Baghdad
    std::unique_ptr<MemoryPreferences> prefs;
    // Members are destroyed in reverse order, so the store goes before the preferences and the
    // clock it was given.
    std::unique_ptr<HotelStore> store;
};

}  // namespace rivanta::test
