#pragma once

#include "store/preferences_store.h"

#include <QObject>

#include <map>

namespace rivanta {

// Preferences kept in memory, for tests: writes complete on a later turn of the event loop, in
// call order, and the next write can be told to fail.
class MemoryPreferences final : public QObject, public PreferencesStore {
    Q_OBJECT

public:
    MemoryPreferences() = default;
    explicit MemoryPreferences(std::map<std::string, std::string> values) : m_values(std::move(values)) {}

    std::optional<std::string> getString(const std::string &key) const override;
    using PreferencesStore::setString;
    QFuture<bool> setString(const std::string &key, Producer produce) override;

    void failNextWrite() { m_failNext = true; }
    const std::map<std::string, std::string> &values() const { return m_values; }
    int writes() const { return m_writes; }

private:
    std::map<std::string, std::string> m_values;
    bool m_failNext = false;
    int m_writes = 0;
};

}  // namespace rivanta
