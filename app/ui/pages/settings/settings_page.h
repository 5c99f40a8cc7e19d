#pragma once

#include "common/atomic_file.h"
#include "store/auto_backup.h"
#include "ui/shared/line_rules.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace rivanta {

class HotelStore;
class HotelHomeState;
class ToastService;
class ConfirmService;
class DataFileDialogs;
struct DetachedStore;

// The settings page: the hotel's details, the database reset, and the data as files (backup,
// restore, the stays as a spreadsheet). The form's texts live in the home state.
class SettingsPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings page belongs to HotelApp")

    // A backup, restore or export is running; its buttons wait.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The running export's share done, 0 to 1; -1 when none runs.
    Q_PROPERTY(double exportProgress READ exportProgress NOTIFY busyChanged)
    // The automatic copies: their folder (isolated for a right-to-left line), the line on the
    // last one, whether the daily copy is on, and whether the folder refused the last copy.
    Q_PROPERTY(QString backupFolder READ backupFolder NOTIFY backupChanged)
    Q_PROPERTY(QString lastBackupLine READ lastBackupLine NOTIFY backupChanged)
    Q_PROPERTY(bool dailyBackup READ dailyBackup NOTIFY backupChanged)
    Q_PROPERTY(bool backupFailing READ backupFailing NOTIFY backupChanged)

public:
    SettingsPage(HotelStore &store, HotelHomeState &home, ToastService &toast, ConfirmService &confirm,
                 QObject *parent = nullptr);
    ~SettingsPage() override;

    void setFileDialogs(DataFileDialogs *dialogs) { m_dialogs = dialogs; }
    // Copies before a wipe or a restore, and the card's lines; without it neither happens.
    void setAutoBackup(AutoBackup *backups);
    // How backups and exports open the file they write.
    void setSaveFileFactory(SaveFileFactory makeFile) { m_makeFile = std::move(makeFile); }
    // Where workbooks are built; workbookFolder() unless a test says otherwise.
    void setWorkbookFolder(QString folder) { m_workbookFolder = std::move(folder); }
    bool busy() const { return m_busy; }
    double exportProgress() const { return m_exportProgress; }
    QString backupFolder() const;
    QString lastBackupLine() const;
    bool dailyBackup() const;
    bool backupFailing() const;

    // Each completes once its outcome was told.
    QFuture<void> save();
    QFuture<void> resetDatabaseDialog();
    QFuture<void> backup();
    QFuture<void> restore();
    QFuture<void> exportReservations();
    QFuture<void> changeBackupFolder();

    Q_INVOKABLE static bool sideBySide(qreal contentWidth) { return sharesLine(contentWidth); }
    Q_INVOKABLE void saveHotelInfo() { save(); }
    Q_INVOKABLE void askReset() { resetDatabaseDialog(); }
    Q_INVOKABLE void saveBackup() { backup(); }
    Q_INVOKABLE void restoreBackup() { restore(); }
    Q_INVOKABLE void exportStays() { exportReservations(); }
    Q_INVOKABLE void chooseBackupFolder() { changeBackupFolder(); }
    Q_INVOKABLE void setDailyBackup(bool on);

signals:
    void busyChanged();
    void backupChanged();

private:
    void setBusy(bool busy, double progress = -1);
    // Runs a change that replaces all data in memory, then shows it: the form gets its details and
    // the view starts again on the dashboard, also when only the write failed. Such a failure
    // comes out as `WriteError` or, with `retryOnWriteFailure`, as a refusal that keeps the
    // confirmation open.
    QFuture<void> replaceAll(const std::function<QFuture<void>()> &change, bool retryOnWriteFailure);
    QFuture<void> askRestore(std::shared_ptr<DetachedStore> candidate);
    std::shared_ptr<DetachedStore> copyOfData() const;
    // Runs `change` once the data as it is has been copied to the backup folder; refuses it when
    // the copy cannot be written.
    QFuture<void> afterCopy(BeforeCopy kind, std::function<QFuture<void>()> change);

    HotelStore &m_store;
    HotelHomeState &m_home;
    ToastService &m_toast;
    ConfirmService &m_confirm;
    DataFileDialogs *m_dialogs = nullptr;
    AutoBackup *m_backups = nullptr;
    // The clock's warning, waiting for the toast shown (or the outcome of a wipe) to be read.
    bool m_clockPending = false;
    SaveFileFactory m_makeFile;
    QString m_workbookFolder;
    bool m_busy = false;
    double m_exportProgress = -1;
};

}  // namespace rivanta
