#pragma once

#include "common/atomic_file.h"
#include "common/file_identity.h"
#include "store/json.h"
#include "store/preferences_store.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace rivanta {

// A write refused because the file or its folder is no longer the one this store opened.
extern const QString kDataFolderMoved;

// All keys in one JSON object in one file, replaced atomically with mode 0600 on every write.
// Writes run in order on a writer thread of their own. Each write first checks that the folder and
// the file are still the ones opened (or last written): when the folder has been moved or deleted,
// or another program has put a file in its place, the write fails with WriteError(kDataFolderMoved)
// rather than write over data that is no longer this run's.
class JsonFilePreferences final : public QObject, public PreferencesStore {
    Q_OBJECT

public:
    // Reads the file. A missing file is an empty store; a file that exists but cannot be read or is
    // not a JSON object of texts throws PreferencesError, and is never written. `makeFile` opens
    // the device each write goes through.
    explicit JsonFilePreferences(QString path, SaveFileFactory makeFile = {});
    // The same in two steps. The file's keys and texts are read without starting the writer, on
    // any thread (throwing as the constructor does), then handed to the store that owns the file.
    using ReadValues = std::vector<std::pair<std::string, TextParts>>;
    static ReadValues read(const QString &path);
    JsonFilePreferences(QString path, ReadValues values, SaveFileFactory makeFile = {});
    ~JsonFilePreferences() override;

    // <AppDataLocation>/preferences.json.
    static QString defaultPath();

    const QString &path() const { return m_path; }
    std::optional<std::string> getString(const std::string &key) const override;
    std::shared_ptr<const std::string> getShared(const std::string &key) const override;
    TextParts getParts(const std::string &key) const override;
    using PreferencesStore::setString;
    QFuture<bool> setString(const std::string &key, Producer produce) override;
    // Kept as the pieces and written through in a stream: the document is never joined.
    QFuture<bool> setPieces(const std::string &key, std::shared_ptr<const TextPieces> pieces) override;

private:
    // A value as read from the file or as handed over, whichever it was.
    struct Value {
        std::shared_ptr<const std::string> text;
        std::shared_ptr<const TextPieces> pieces;
    };
    using Values = std::vector<std::pair<std::string, Value>>;

    QFuture<bool> queueWrite(const std::string &key, std::function<Value()> make);
    bool writeFile(const std::string &key, Value value);
    bool stillInPlace();

    // Writer thread only, once started.
    FileIdentity m_folderIdentity;  // none until the folder exists
    FileIdentity m_fileIdentity;    // as opened, then as last written

    QString m_path;
    SaveFileFactory m_makeFile;
    mutable std::mutex m_mutex;  // guards m_values between the two threads
    Values m_values;  // in the file's order
    QThread m_thread;
    QObject m_worker;  // lives on m_thread; writes are queued calls to it
};

}  // namespace rivanta
