#include "auto_backup.h"

#include "store/hotel_store.h"
#include "store/json.h"
#include "store/time_stamp.h"

#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

namespace rivanta {

namespace {

constexpr int kDailyKept = 30;
constexpr int kMonthsKept = 12;
constexpr int kBeforeKept = 20;
constexpr int kRecentBeforeDays = 30;  // before-copies this recent are all kept
constexpr int kClosingWaitMs = 3000;
std::atomic<bool> g_leftUnfinished{false};

// Fixed width with the largest unit first, so sorting stamps as text sorts them by time.
const QString kStampFormat = QStringLiteral("yyyy-MM-dd-HHmmss");

const QRegularExpression &dailyPattern()
{
    // Checks only the shape; dailyDate rejects impossible days such as 31 February.
    static const QRegularExpression pattern(QStringLiteral("^Rivanta-backup-(\\d{4}-\\d{2}-\\d{2})\\.json$"));
    return pattern;
}

const QRegularExpression &beforePattern()
{
    // The suffix has at most six digits and no leading zero, so it fits an int. The kind is not
    // captured, as both kinds are pruned as one list.
    static const QRegularExpression pattern(
        QStringLiteral("^Rivanta-before-(?:reset|restore)-(\\d{4}-\\d{2}-\\d{2}-\\d{6})(?:-([1-9]\\d{0,5}))?\\.json$"));
    return pattern;
}

QDate dailyDate(const QString &name)
{
    const auto match = dailyPattern().match(name);
    return match.hasMatch() ? QDate::fromString(match.captured(1), Qt::ISODate) : QDate();
}

struct BeforeName {
    QString stamp;
    int sequence = 1;
};

std::optional<BeforeName> beforeName(const QString &name)
{
    const auto match = beforePattern().match(name);
    if (!match.hasMatch() || !QDateTime::fromString(match.captured(1), kStampFormat).isValid())
        return std::nullopt;
    // A name without a suffix counts as sequence 1, matching beforeCopyName, which writes a suffix
    // only from 2 on.
    return BeforeName{match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()};
}

struct CopyOutcome {
    bool ok = false;
    bool clockBehind = false;
};

// Writes the document as `name` in `folder` (made when missing), then lets the folder's older
// copies go. Not ok when the copy is not there in full.
CopyOutcome writeCopy(const QString &folder, const QString &name, const TextPieces &document,
                      const SaveFileFactory &makeFile)
{
    if (!QDir().mkpath(folder)) {
        qWarning("Rivanta: cannot make the backup folder %s", qPrintable(folder));
        return {};
    }
    const std::string text = document.joined();
    QDir dir(folder);
    if (!writeFileAtomically(dir.filePath(name), QByteArrayView(text.data(), qsizetype(text.size())), makeFile))
        return {};
    // Links are left alone: what they lead to is not ours.
    const Pruning pruning = copiesToDelete(dir.entryList(QDir::Files | QDir::NoSymLinks), name);
    for (const QString &old : pruning.remove)
        dir.remove(old);
    // What a wipe or restore goes ahead on: the copy is there.
    return {QFileInfo::exists(dir.filePath(name)), pruning.clockBehind};
}

std::optional<QDateTime> newestCopy(const QString &folder)
{
    // Goes by modification time, not by the date in the name. A missing folder lists no files and
    // gives nullopt.
    std::optional<QDateTime> newest;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks)) {
        if (!isCopyName(file.fileName()))
            continue;
        const QDateTime modified = file.lastModified();
        if (!newest || modified > *newest)
            newest = modified;
    }
    return newest;
}

}  // namespace

QString dailyCopyName(QDate day)
{
    return QStringLiteral("Rivanta-backup-") + day.toString(Qt::ISODate) + QStringLiteral(".json");
}

QString beforeCopyName(BeforeCopy kind, const QDateTime &moment, int sequence)
{
    QString name = QStringLiteral("Rivanta-before-") +
                   (kind == BeforeCopy::Reset ? QStringLiteral("reset-") : QStringLiteral("restore-")) +
                   moment.toString(kStampFormat);
    if (sequence > 1)
        name += '-' + QString::number(sequence);
    return name + QStringLiteral(".json");
}

bool isCopyName(const QString &name) { return dailyDate(name).isValid() || beforeName(name).has_value(); }

Pruning copiesToDelete(const QStringList &names, const QString &written)
{
    std::vector<std::pair<QDate, QString>> daily;
    std::vector<std::tuple<QString, int, QString>> before;
    QDate newest;  // of the copies that were there before `written`
    QDate writtenDay;
    for (const QString &name : names) {
        QDate day = dailyDate(name);
        if (day.isValid()) {
            daily.emplace_back(day, name);
        } else if (const auto stamp = beforeName(name)) {
            before.emplace_back(stamp->stamp, stamp->sequence, name);
            day = QDateTime::fromString(stamp->stamp, kStampFormat).date();
        } else {
            continue;
        }
        if (name == written)
            writtenDay = day;
        else if (!newest.isValid() || day > newest)
            newest = day;
    }
    Pruning out;
    // A clock set back (a flat battery) would make the copies it promised to keep look new and
    // the real ones old: nothing is judged until it is right again.
    if (writtenDay.isValid() && newest.isValid() && writtenDay < newest) {
        out.clockBehind = true;
        return out;
    }
    // What is recent is told by the copies already there, so that one written under a clock far
    // ahead does not make all of them look old.
    const QDate latest = newest.isValid() ? newest : writtenDay;

    // The first copy of each of the newest months that hold one.
    std::sort(daily.begin(), daily.end());
    std::set<QString> firstOfMonth;
    std::set<std::pair<int, int>> months;
    for (auto it = daily.rbegin(); it != daily.rend(); ++it) {
        if (it->second == written)
            continue;
        const std::pair<int, int> month(it->first.year(), it->first.month());
        if (!months.count(month) && int(months.size()) == kMonthsKept)
            break;
        months.insert(month);
    }
    std::set<std::pair<int, int>> seen;
    for (const auto &[day, name] : daily) {
        const std::pair<int, int> month(day.year(), day.month());
        if (name != written && months.count(month) && seen.insert(month).second)
            firstOfMonth.insert(name);
    }

    for (std::size_t i = 0; i + kDailyKept < daily.size(); ++i) {
        if (daily[i].second != written && !firstOfMonth.count(daily[i].second))
            out.remove << daily[i].second;
    }
    const QDate recent = latest.addDays(-kRecentBeforeDays);
    std::sort(before.begin(), before.end());
    for (std::size_t i = 0; i + kBeforeKept < before.size(); ++i) {
        const auto &[stamp, sequence, name] = before[i];
        if (name != written && QDateTime::fromString(stamp, kStampFormat).date() < recent)
            out.remove << name;
    }
    return out;
}

struct AutoBackup::Written {
    bool ok = false;
    bool existed = false;  // today's daily copy was there already
    bool clockBehind = false;
};

AutoBackup::AutoBackup(HotelStore &store, QString defaultFolder, QObject *parent)
    : QObject(parent), m_store(store), m_defaultFolder(std::move(defaultFolder)), m_worker(new QThreadPool)
{
    m_worker->setMaxThreadCount(1);
    if (const auto text = m_store.setting(kBackupKey)) {
        const Json settings = Json::parse(*text, nullptr, false);
        if (settings.is_object()) {
            if (const auto it = settings.find("folder"); it != settings.end() && it->is_string())
                m_folder = QString::fromStdString(it->get<std::string>());
            if (const auto it = settings.find("daily"); it != settings.end() && it->is_boolean())
                m_daily = it->get<bool>();
        }
    }
    connect(&m_store, &HotelStore::documentWritten, this, &AutoBackup::dataWritten);
    findLastCopy();
}

AutoBackup::~AutoBackup()
{
    if (m_worker->waitForDone(kClosingWaitMs)) {
        delete m_worker;
        return;
    }
    qWarning("Rivanta: a backup copy does not answer; leaving it unfinished");
    g_leftUnfinished = true;
    // The copy is renamed into place only once complete, so leaving it loses nothing. The pool
    // goes once its job returns, if the program is still running by then.
    try {
        std::thread([worker = m_worker] {
            worker->waitForDone();
            delete worker;
        }).detach();
    } catch (const std::system_error &) {
        // No thread to spare: the pool stays until the program ends.
    }
}

bool AutoBackup::leftUnfinished()
{
    return g_leftUnfinished;
}

QString AutoBackup::documentsFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("Rivanta backups"));
}

template <typename T> QFuture<T> AutoBackup::onWorker(std::function<T()> job)
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    m_worker->start([promise, job = std::move(job)] {
        promise->addResult(job());
        promise->finish();
    });
    return future;
}

void AutoBackup::findLastCopy()
{
    const QString folder = this->folder();
    onWorker<std::optional<QDateTime>>([folder] { return newestCopy(folder); })
        .then(this, [this, folder](const std::optional<QDateTime> &newest) {
            // A copy made meanwhile is newer than anything found.
            if (folder != this->folder() || !newest || (m_lastCopy && *m_lastCopy >= *newest))
                return;
            m_lastCopy = newest;
            emit stateChanged();
        });
}

QFuture<void> AutoBackup::idle()
{
    // An empty job at the back of the queue finishes only after the jobs queued before it.
    return onWorker<bool>([] { return true; }).then(this, [](bool) {});
}

QFuture<void> AutoBackup::saveSettings()
{
    Json settings = Json::object();
    // An absent folder entry stands for the default folder.
    if (!m_folder.isEmpty())
        settings["folder"] = m_folder.toStdString();
    settings["daily"] = m_daily;
    return m_store.writeSetting(kBackupKey, compactJson(settings));
}

QFuture<void> AutoBackup::setFolder(const QString &folder)
{
    // Choosing the default stores an empty string, whichever way its path was spelled.
    m_folder = QDir::cleanPath(folder) == QDir::cleanPath(m_defaultFolder) ? QString() : QDir::cleanPath(folder);
    // A new folder gets its own copy at the next change, and has shown no failure yet.
    m_dailyDone = {};
    // m_dailyRunning is left as it is: a job under way for the old folder clears it itself.
    m_failing = false;
    m_lastCopy.reset();
    emit stateChanged();
    findLastCopy();
    return saveSettings();
}

QFuture<void> AutoBackup::setDaily(bool on)
{
    if (m_daily != on) {
        m_daily = on;
        emit stateChanged();
    }
    // Saved even when unchanged; only the signal depends on a change.
    return saveSettings();
}

void AutoBackup::settle(const Written &outcome)
{
    if (outcome.ok) {
        if (!outcome.existed) {
            m_lastCopy = localDateTime(m_store.clock().nowMicros());
            m_failing = false;
        }
    } else {
        m_failing = true;
    }
    emit stateChanged();
    if (outcome.clockBehind && !m_clockTold) {
        m_clockTold = true;
        emit clockBehind();
    }
}

void AutoBackup::dataWritten(const std::shared_ptr<const TextPieces> &document)
{
    const QDate today = localDateTime(m_store.clock().nowMicros()).date();
    if (!m_daily || m_dailyRunning || m_dailyDone == today)
        return;
    m_dailyRunning = true;
    const QString folder = this->folder();
    onWorker<Written>([folder, today, document, makeFile = m_makeFile] {
        // Started again the same day (or a copy saved by hand under this name): the day's copy
        // stays the one of its first change.
        if (QFileInfo::exists(QDir(folder).filePath(dailyCopyName(today))))
            return Written{true, true};
        const CopyOutcome copy = writeCopy(folder, dailyCopyName(today), *document, makeFile);
        return Written{copy.ok, false, copy.clockBehind};
    }).then(this, [this, folder, today](const Written &outcome) {
        m_dailyRunning = false;
        if (folder != this->folder())
            return;
        if (outcome.ok)
            m_dailyDone = today;
        settle(outcome);
        if (!outcome.ok && m_failureTold != today) {
            m_failureTold = today;
            emit dailyCopyFailed();
        }
    });
}

QFuture<bool> AutoBackup::copyBefore(BeforeCopy kind)
{
    const QDateTime now = localDateTime(m_store.clock().nowMicros());
    const QString folder = this->folder();
    std::shared_ptr<const TextPieces> document = m_store.documentPieces();
    return onWorker<Written>([folder, kind, now, document, makeFile = m_makeFile] {
               QDir dir(folder);
               int sequence = 1;
               while (QFileInfo::exists(dir.filePath(beforeCopyName(kind, now, sequence))))
                   ++sequence;
               const CopyOutcome copy = writeCopy(folder, beforeCopyName(kind, now, sequence), *document, makeFile);
               return Written{copy.ok, false, copy.clockBehind};
           })
        .then(this, [this, folder](const Written &outcome) {
            if (folder == this->folder())
                settle(outcome);
            return outcome.ok;
        });
}

}  // namespace rivanta
