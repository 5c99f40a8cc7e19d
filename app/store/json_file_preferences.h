#pragma once

#include "store/json.h"
#include "store/preferences_store.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>
#include <mutex>

namespace rivanta {

// All keys in one JSON object in one file, replaced atomically with mode 0600 on every write.
// Writes run in order on a writer thread of their own.
class JsonFilePreferences final : public QObject, public PreferencesStore {
    Q_OBJECT

public:
    // Reads the file. A missing file is an empty store; a file that exists but cannot be read or is
    // not a JSON object of texts throws PreferencesError, and is never written.
    explicit JsonFilePreferences(QString path);
    ~JsonFilePreferences() override;

    // <AppDataLocation>/preferences.json.
    static QString defaultPath();

    const QString &path() const { return m_path; }
    std::optional<std::string> getString(const std::string &key) const override;
    using PreferencesStore::setString;
    QFuture<bool> setString(const std::string &key, Producer produce) override;

private:
    bool writeFile(const std::string &key, const std::string &value);

    QString m_path;
    mutable std::mutex m_mutex;  // guards m_values between the two threads
    Json m_values = Json::object();
    QThread m_thread;
    QObject m_worker;  // lives on m_thread; writes are queued calls to it
};

}  // namespace rivanta
