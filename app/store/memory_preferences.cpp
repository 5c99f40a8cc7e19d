/*
 * Serves reads straight from a map, while a write changes that map only when its queued call runs,
 * so a read right after setString still sees the old value.
 */
#include "memory_preferences.h"

#include <QPromise>

namespace rivanta {

std::optional<std::string> MemoryPreferences::getString(const std::string &key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

QFuture<bool> MemoryPreferences::setString(const std::string &key, Producer produce)
{
    // Shared because std::function needs a copyable callable and QPromise can only be moved.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    // Taken at the call, not when the write runs, so the failure stays with this write even if it
    // is held; produce is then never called.
    const bool fail = std::exchange(m_failNext, false);
    // The text is produced later, as on the writer thread, so a test sees whether it was snapshot.
    auto write = [this, key, produce = std::move(produce), promise, fail] {
        if (!fail) {
            m_values[key] = produce();
            ++m_writes;
        }
        promise->addResult(!fail);
        promise->finish();
    };
    if (m_held)
        m_heldWrites.push_back(std::move(write));
    else
        QMetaObject::invokeMethod(this, std::move(write), Qt::QueuedConnection);
    return promise->future();
}

void MemoryPreferences::releaseWrites()
{
    m_held = false;
    for (auto &write : std::exchange(m_heldWrites, {}))
        QMetaObject::invokeMethod(this, std::move(write), Qt::QueuedConnection);
}

}  // namespace rivanta
