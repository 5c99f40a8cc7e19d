#pragma once

#include "store/preferences_store.h"

#include <QObject>

#include <functional>
#include <map>
#include <vector>

namespace rivanta {

// Preferences kept in memory, for tests and for data read from a file before it is taken over:
// writes complete on a later turn of the event loop, in call order, and the next write can be
// told to fail.
class MemoryPreferences final : public QObject, public PreferencesStore {
    Q_OBJECT

public:
    MemoryPreferences() = default;
    explicit MemoryPreferences(std::map<std::string, std::string> values) : m_values(std::move(values)) {}

    std::optional<std::string> getString(const std::string &key) const override;
    using PreferencesStore::setString;
    QFuture<bool> setString(const std::string &key, Producer produce) override;

    void failNextWrite() { m_failNext = true; }
    // Writes handed over while held wait, in order, until released: a slow disk.
    void holdWrites() { m_held = true; }
    void releaseWrites();
    const std::map<std::string, std::string> &values() const { return m_values; }
    int writes() const { return m_writes; }

private:
    std::map<std::string, std::string> m_values;
    bool m_failNext = false;
    int m_writes = 0;
    bool m_held = false;
    std::vector<std::function<void()>> m_heldWrites;
};

}  // namespace rivanta
