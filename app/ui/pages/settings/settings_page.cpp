/*
 * Runs the settings page's actions: saving the hotel's details, wiping the database, and writing
 * or reading the data as files. Backup and export take a copy of the store on the calling thread,
 * do the slow work on a worker thread, and come back to the page to clear the busy state and show
 * a toast. Restore reads the chosen file on a worker first and asks for confirmation only once it
 * has proved readable. Both a wipe and a restore go through `afterCopy` and then `replaceAll`, so
 * a copy of the present data comes before the change, and the form and view are refreshed after
 * it.
 */
#include "settings_page.h"

#include "store/hotel_store.h"
#include "store/time_stamp.h"
#include "ui/pages/settings/data_files.h"
#include "ui/shared/formatters.h"
#include "common/futures.h"
#include "ui/shared/confirm_service.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/toast_service.h"
#include "ui/pages/settings/reservations_xlsx.h"

#include <QDir>
#include <QPointer>
#include <QtConcurrent>

namespace rivanta {

namespace {

const QString kCannotRead = QStringLiteral("تعذر قراءة الملف: ليس نسخة احتياطية صالحة من بيانات Rivanta");
const QString kCopyFailed = QStringLiteral("تعذر حفظ النسخة التلقائية في هذا المجلد");
const QString kCopyBeforeFailed = QStringLiteral("تعذر حفظ نسخة احتياطية قبل المتابعة");
const QString kClockBehind = QStringLiteral("ساعة الجهاز غير مضبوطة، لم تُحذف أي نسخة");

// Gives early returns a finished future, so callers can chain on it as on real work.
QFuture<void> done() { return readyFuture(); }

}  // namespace

SettingsPage::SettingsPage(HotelStore &store, HotelHomeState &home, ToastService &toast, ConfirmService &confirm,
                           QObject *parent)
    : QObject(parent), m_store(store), m_home(home), m_toast(toast), m_confirm(confirm),
      m_workbookFolder(workbookFolder())
{
    // Shows a held-back clock warning once no toast is visible and no confirmation is busy. The
    // flag is cleared before `show`, so a `changed` signal raised by that very toast finds nothing
    // pending and the warning is not shown again.
    connect(&m_toast, &ToastService::changed, this, [this] {
        if (m_clockPending && !m_toast.isVisible() && !m_confirm.busy()) {
            m_clockPending = false;
            m_toast.show(kClockBehind);
        }
    });
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::setAutoBackup(AutoBackup *backups)
{
    // Cuts every connection from the former object to this page. Without it, setting the same
    // object twice would deliver each signal twice.
    if (m_backups)
        disconnect(m_backups, nullptr, this, nullptr);
    m_backups = backups;
    if (m_backups) {
        connect(m_backups, &AutoBackup::stateChanged, this, &SettingsPage::backupChanged);
        connect(m_backups, &AutoBackup::dailyCopyFailed, this, [this] { m_toast.show(kCopyFailed); });
        connect(m_backups, &AutoBackup::clockBehind, this, [this] {
            // Told after whatever is being told, and after a wipe's or restore's own outcome.
            if (m_confirm.busy() || m_toast.isVisible())
                m_clockPending = true;
            else
                m_toast.show(kClockBehind);
        });
    }
    // Emitted for null as well, since the four backup properties then fall back to their empty or
    // false values.
    emit backupChanged();
}

QString SettingsPage::backupFolder() const
{
    return m_backups ? isolatedLeftToRight(QDir::toNativeSeparators(m_backups->folder())) : QString();
}

QString SettingsPage::lastBackupLine() const
{
    const auto last = m_backups ? m_backups->lastCopy() : std::nullopt;
    return last ? QStringLiteral("آخر نسخة: ") + dateTime(*last) : QStringLiteral("لم تُحفظ نسخة بعد");
}

bool SettingsPage::dailyBackup() const { return m_backups && m_backups->daily(); }

bool SettingsPage::backupFailing() const { return m_backups && m_backups->failing(); }

void SettingsPage::setDailyBackup(bool on)
{
    if (m_backups)
        m_backups->setDaily(on);
}

QFuture<void> SettingsPage::changeBackupFolder()
{
    if (!m_dialogs || !m_backups)
        return done();
    // A dialog closed without a choice gives no folder, and the present one stays.
    if (const auto folder = m_dialogs->chooseFolder(m_backups->folder()))
        return m_backups->setFolder(*folder);
    return done();
}

QFuture<void> SettingsPage::afterCopy(BeforeCopy kind, std::function<QFuture<void>()> change)
{
    // Without automatic copies there is nowhere to put one, so the change runs straight away.
    if (!m_backups)
        return change();
    // The continuation itself returns a future, so `unwrap` flattens the two. The caller's future
    // then finishes only when the change has finished, not when the copy has, and carries the
    // failure of either.
    return m_backups->copyBefore(kind)
        .then(this,
              [change = std::move(change)](bool copied) {
                  // Nothing is replaced that could not first be kept.
                  if (!copied)
                      throw StoreError(kCopyBeforeFailed);
                  return change();
              })
        .unwrap();
}

void SettingsPage::setBusy(bool busy, double progress)
{
    // `qFuzzyCompare` compares relative to the size of its arguments and is of no use near 0.
    // Progress lies between -1 and 1, so adding 2 moves it to 1 to 3: idle -1 is compared as 1, a
    // fresh export's 0 as 2. Unchanged values emit no signal.
    if (m_busy == busy && qFuzzyCompare(m_exportProgress + 2, progress + 2))
        return;
    m_busy = busy;
    m_exportProgress = progress;
    emit busyChanged();
}

QFuture<void> SettingsPage::save()
{
    // The five texts are taken by position, so the order of `hotelForm` must match the parameters
    // of `updateHotelInfo`.
    const QStringList form = m_home.hotelForm();
    return m_toast.report(startOperation([&] {
                              return m_store.updateHotelInfo(form[0], form[1], form[2], form[3], form[4]);
                          }),
                          QStringLiteral("تم حفظ معلومات الفندق"));
}

QFuture<void> SettingsPage::replaceAll(const std::function<QFuture<void>()> &change, bool retryOnWriteFailure)
{
    QPointer<SettingsPage> self(this);
    // `self` is used unchecked here because both continuations below have this page as their
    // context: Qt drops them when the page is destroyed.
    auto show = [self] {
        self->m_home.refillHotelForm();
        if (self->m_home.shown())
            self->m_home.resetAfterDatabaseReset();
    };
    // A `WriteError` skips `then` and lands in `onFailed`, which does the same refresh because
    // memory has already changed. Other failures match neither and pass through without touching
    // the form or the view.
    return startOperation(change).then(this, show).onFailed(this, [show, retryOnWriteFailure](const WriteError &error) {
        show();
        if (retryOnWriteFailure)
            throw StoreError(error.message());
        throw error;
    });
}

QFuture<void> SettingsPage::resetDatabaseDialog()
{
    QPointer<SettingsPage> self(this);
    // A wipe whose write failed is still shown, with the question kept open to write it again.
    auto run = [self]() -> QFuture<void> {
        // The confirmation calls this later, when the user agrees, and the page may be gone by
        // then. It is checked again after the copy, which also takes time.
        if (!self)
            return done();
        return self->afterCopy(BeforeCopy::Reset, [self] {
            return self ? self->replaceAll([self] { return self->m_store.resetDatabase(); }, true) : done();
        });
    };
    return m_confirm.ask(
        QStringLiteral("سيتم حذف جميع الطوابق والغرف والحجوزات والدفعات وإعدادات الفندق نهائياً."),
        QStringLiteral("تم مسح قاعدة البيانات وبدء النظام من جديد"), QStringLiteral("مسح قاعدة البيانات"), run,
        QStringLiteral("مسح البيانات"), QStringLiteral("delete_sweep"));
}

std::shared_ptr<DetachedStore> SettingsPage::copyOfData() const
{
    // A snapshot for worker threads: they read this copy while the user goes on editing `m_store`,
    // so later edits neither disturb the file nor appear in it.
    auto copy = std::make_shared<DetachedStore>(m_store.clock());
    copy->store.copyDataOf(m_store);
    return copy;
}

QFuture<void> SettingsPage::backup()
{
    // `m_busy` is shared by backup, restore and export, so a second job does not start while one
    // of them runs.
    if (!m_dialogs || m_busy)
        return done();
    const QDate today = localDateTime(m_store.clock().nowMicros()).date();
    const auto path = m_dialogs->chooseSaveFile(backupFileName(today), QStringLiteral("ملفات JSON (*.json)"),
                                                QStringLiteral("json"));
    if (!path)
        return done();
    setBusy(true);
    QPointer<SettingsPage> self(this);
    // The captures are evaluated here, before the worker starts, so `copyOfData` reads the live
    // store on this thread. The worker itself does not touch the page.
    return QtConcurrent::run([copy = copyOfData(), path = *path, makeFile = m_makeFile] {
               const std::string text = copy->store.documentText();
               // The view only points into `text`, which must stay alive until the write returns.
               return writeFileAtomically(path, QByteArrayView(text.data(), qsizetype(text.size())), makeFile);
           })
        .then(this, [self](bool written) {
            self->setBusy(false);
            self->m_toast.show(written ? QStringLiteral("تم حفظ النسخة الاحتياطية")
                                        : QStringLiteral("تعذر حفظ النسخة الاحتياطية"));
        })
        .onFailed(this, [self] {
            // An exception from building or writing the text ends like a write that returned
            // false: busy is cleared, or the buttons would stay blocked.
            self->setBusy(false);
            self->m_toast.show(QStringLiteral("تعذر حفظ النسخة الاحتياطية"));
        });
}

QFuture<void> SettingsPage::restore()
{
    if (!m_dialogs || m_busy)
        return done();
    const auto path = m_dialogs->chooseOpenFile(QStringLiteral("ملفات JSON (*.json)"),
                                                m_backups ? m_backups->folder() : QString());
    if (!path)
        return done();
    setBusy(true);
    QPointer<SettingsPage> self(this);
    // Only a pointer to the clock goes to the worker, so the clock must outlive the reading.
    const Clock *clock = &m_store.clock();
    return QtConcurrent::run([path = *path, clock]() -> std::shared_ptr<DetachedStore> {
               try {
                   return readBackup(path, *clock);
               } catch (...) {
                   // Unreadable, not JSON, not the hotel's data, or too large to hold.
                   return nullptr;
               }
           })
        .then(this, [self](std::shared_ptr<DetachedStore> candidate) {
            // Cleared before the question is asked: busy covers the reading, not the time the user
            // takes to answer.
            self->setBusy(false);
            if (!candidate) {
                self->m_toast.show(kCannotRead);
                return done();
            }
            return self->askRestore(std::move(candidate));
        })
        .unwrap();
}

QFuture<void> SettingsPage::askRestore(std::shared_ptr<DetachedStore> candidate)
{
    const HotelStore &data = candidate->store;
    const QString message =
        QStringLiteral("تحتوي النسخة على: الطوابق %1، الغرف %2، الحجوزات %3. ستحل محل جميع البيانات الحالية نهائياً.")
            .arg(data.floors().size())
            .arg(data.rooms().size())
            .arg(data.reservations().size());
    QPointer<SettingsPage> self(this);
    // `candidate` is held by the closure, so the data read stays in memory until the question is
    // settled and the file is not read again.
    auto run = [self, candidate]() -> QFuture<void> {
        if (!self)
            return done();
        return self->afterCopy(BeforeCopy::Restore, [self, candidate] {
            return self ? self->replaceAll([self, candidate] { return self->m_store.replaceData(candidate->store); },
                                           false)
                        : done();
        });
    };
    return m_confirm.ask(message, QStringLiteral("تمت استعادة النسخة الاحتياطية"), QStringLiteral("استعادة نسخة احتياطية"),
                         run, QStringLiteral("استعادة البيانات"), QStringLiteral("restore"));
}

QFuture<void> SettingsPage::exportReservations()
{
    if (!m_dialogs || m_busy)
        return done();
    const QDate today = localDateTime(m_store.clock().nowMicros()).date();
    // The workbook for people, first; CSV for programs.
    const QList<FileType> types{{QStringLiteral("Excel (*.xlsx)"), QStringLiteral("xlsx")},
                                {QStringLiteral("CSV (*.csv)"), QStringLiteral("csv")}};
    const auto file = m_dialogs->chooseTypedSaveFile(exportBaseName(today), types);
    if (!file)
        return done();
    // `type` is the position in `types` above, so reordering that list means changing this test.
    const bool workbook = file->type == 0;
    // Starting at 0 rather than the default -1 marks this job as one with a share to show.
    setBusy(true, 0);
    QPointer<SettingsPage> self(this);
    // Called on the worker, so the share is queued to the page's thread. A report still in the
    // queue when the export ends finds `m_busy` false and is ignored; otherwise it would turn busy
    // on again.
    auto report = [self](double share) {
        QMetaObject::invokeMethod(
            self, [self, share] { if (self && self->m_busy) self->setBusy(true, share); }, Qt::QueuedConnection);
    };
    return QtConcurrent::run([copy = copyOfData(), path = file->path, workbook, report, makeFile = m_makeFile,
                              folder = m_workbookFolder] {
               // The content is built in full before `writeFileAtomically` is entered, so a
               // builder that throws does so before the chosen path is touched.
               return writeFileAtomically(path,
                                          workbook ? reservationsXlsx(copy->store, folder, report)
                                                   : reservationsCsv(copy->store, report),
                                          makeFile);
           })
        .then(this,
              [self](bool written) {
                  self->setBusy(false);
                  self->m_toast.show(written ? QStringLiteral("تم تصدير الحجوزات")
                                             : QStringLiteral("تعذر تصدير الحجوزات"));
              })
        .onFailed(this, [self] {
            self->setBusy(false);
            self->m_toast.show(QStringLiteral("تعذر تصدير الحجوزات"));
        });
}

}  // namespace rivanta
