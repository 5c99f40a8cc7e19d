#pragma once

// Copies of the hotel's data kept in a folder the hotel chooses: one a day after the first change
// of the day, and one before every wipe or restore.

#include "common/atomic_file.h"
#include "store/preferences_store.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <cstdint>
#include <memory>
#include <optional>

namespace rivanta {

class HotelStore;

// The folder and the daily switch, as JSON text under a preferences key of their own: never in
// the hotel's data, so a wipe or a restore leaves them.
inline constexpr const char *kBackupKey = "rivanta_backup";

enum class BeforeCopy { Reset, Restore };

// "Rivanta-backup-2026-12-15.json".
QString dailyCopyName(QDate day);
// "Rivanta-before-reset-2026-12-15-093005.json"; `sequence` above 1 adds "-2", "-3", ... for a
// second copy within the same second.
QString beforeCopyName(BeforeCopy kind, const QDateTime &moment, int sequence = 1);
// Whether a file name is one of the copies this program writes (and so may delete).
bool isCopyName(const QString &name);
// What pruning a backup folder comes to after `written` was put in it.
struct Pruning {
    QStringList remove;
    // The new copy is dated before the newest copy already there: nothing is removed.
    bool clockBehind = false;
};
// Of the file names in a backup folder, those to delete, judged by the dates the names carry
// (never by the clock, which may be wrong): daily copies beyond the newest 30 that are not the
// first copy of one of the 12 newest months holding a copy, and before-copies beyond the newest 20
// that are over 30 days older than the newest copy. `written` is never chosen, and takes no part
// in telling which copies are recent. Names that are not copies are never chosen.
Pruning copiesToDelete(const QStringList &names, const QString &written);

class AutoBackup : public QObject {
    Q_OBJECT

public:
    // `defaultFolder` is used while the hotel has chosen none.
    AutoBackup(HotelStore &store, QString defaultFolder, QObject *parent = nullptr);
    // Waits a little for a copy being written; one that hangs (a dead network or USB drive) is
    // left to finish or fail on its own, so that closing the program never waits for a device.
    ~AutoBackup() override;

    // Whether a copy was left hanging when an AutoBackup ended.
    static bool leftUnfinished();

    // "Rivanta backups" in the user's Documents folder.
    static QString documentsFolder();

    QString folder() const { return m_folder.isEmpty() ? m_defaultFolder : m_folder; }
    bool daily() const { return m_daily; }
    // The last copy written to this folder failed (and none has succeeded since).
    bool failing() const { return m_failing; }
    // When the newest copy in the folder was written, if there is one.
    std::optional<QDateTime> lastCopy() const { return m_lastCopy; }

    QFuture<void> setFolder(const QString &folder);
    QFuture<void> setDaily(bool on);
    // Writes the data as it is now; the result is whether it was written.
    QFuture<bool> copyBefore(BeforeCopy kind);
    // Completes once every copy started so far has been written or has failed.
    QFuture<void> idle();
    void setSaveFileFactory(SaveFileFactory makeFile) { m_makeFile = std::move(makeFile); }

signals:
    void stateChanged();
    // A daily copy could not be written; told at most once a day.
    void dailyCopyFailed();
    // A copy was dated before the copies already in the folder, so none was deleted; told once.
    void clockBehind();

private:
    struct Written;
    void dataWritten(const std::shared_ptr<const TextPieces> &document);
    QFuture<void> saveSettings();
    void findLastCopy();
    void settle(const Written &outcome);
    template <typename T> QFuture<T> onWorker(std::function<T()> job);

    HotelStore &m_store;
    QString m_defaultFolder;
    QString m_folder;  // empty: the default
    bool m_daily = true;
    bool m_failing = false;
    std::optional<QDateTime> m_lastCopy;
    QDate m_dailyDone;      // the day whose daily copy is in this folder
    QDate m_failureTold;    // the day the failure was last told
    bool m_clockTold = false;
    bool m_dailyRunning = false;
    SaveFileFactory m_makeFile;
    // One thread: copies and the pruning after them run in the order they were asked for. Its
    // jobs hold nothing of this object, so it may outlive it.
    QThreadPool *m_worker;
};

}  // namespace rivanta
