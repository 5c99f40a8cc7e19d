// Automatic copies: one a day after the day's first change, before a wipe or restore on request,
// the folder kept within bounds, and the settings kept beside the data.

#include "store/auto_backup.h"
#include "store/hotel_data.h"
#include "store/json_file_preferences.h"
#include "store/store_fixture.h"
#include "support/write_failures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <set>

// File names in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << text.toStdString();
}

namespace rivanta::test {
namespace {

// An unreadable file gives a marker rather than empty bytes, so it can't be mistaken for an empty
// copy, and a failed comparison shows why.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates the file or replaces what it held; the folder must already exist. A failed assertion
// here ends this helper but not the test that called it.
void touch(const QString &path, const QByteArray &bytes = "kept")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Noon in local time, in the microseconds the clock counts. Qt gives milliseconds, hence the
// factor of 1000.
std::int64_t noonOf(QDate day) { return QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch() * 1000; }

// Members go in reverse order and before those of the base class, so the backups end while both
// their store and the temporary folder still exist.
class AutoBackupTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The store is opened first because AutoBackup is built on it. Waiting for idle() then
        // ends any work begun at construction, so each test starts from a settled state.
        openAndLoad(std::nullopt);
        folder = dir.filePath("copies");
        backups = std::make_unique<AutoBackup>(*store, folder);
        waitFor(backups->idle());
    }

    // One change to the data, written, with the copy it may cause made.
    void change()
    {
        // The counter gives each change a different hotel name, so the data really differs each
        // time. The write is awaited before idle(), as it is the write that sets off a copy.
        ++changes;
        ASSERT_TRUE(waitFor(store->updateHotelInfo(QStringLiteral("فندق %1").arg(changes), "", "", "", "")));
        ASSERT_TRUE(waitFor(backups->idle()));
    }

    // Directories are left out, but a link to a file is listed. A folder that doesn't exist gives
    // an empty list.
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QString file(const QString &name) const { return QDir(folder).filePath(name); }
    // The data as last written to the preferences; at() throws when nothing has been written under
    // the key.
    QByteArray stored() const { return QByteArray::fromStdString(prefs->values().at(kDataKey)); }

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<AutoBackup> backups;
    int changes = 0;
};

TEST_F(AutoBackupTest, TheFirstWriteOfADayMakesItsCopyAndLaterWritesThatDayDoNot)
{
    EXPECT_TRUE(files().isEmpty());
    EXPECT_FALSE(backups->lastCopy());

    change();
    ASSERT_EQ(files(), QStringList{"Rivanta-backup-2025-03-05.json"});
    const QByteArray first = stored();
    EXPECT_EQ(contentsOf(file("Rivanta-backup-2025-03-05.json")), first);
    EXPECT_TRUE(ownerOnly(file("Rivanta-backup-2025-03-05.json")));
    ASSERT_TRUE(backups->lastCopy());
    EXPECT_EQ(backups->lastCopy()->toMSecsSinceEpoch() * 1000, clock.nowMicros());

    clock.advance(3600'000'000);  // 16:07, the same day
    change();
    EXPECT_EQ(files().size(), 1);
    EXPECT_EQ(contentsOf(file("Rivanta-backup-2025-03-05.json")), first);

    // Two days without a change have no copy; the next change has its own.
    clock.set(noonOf(QDate(2025, 3, 8)));
    EXPECT_EQ(files().size(), 1);
    change();
    EXPECT_EQ(files(), (QStringList{"Rivanta-backup-2025-03-05.json", "Rivanta-backup-2025-03-08.json"}));
    EXPECT_EQ(contentsOf(file("Rivanta-backup-2025-03-08.json")), stored());
}

TEST_F(AutoBackupTest, ATurnedOffDailyCopyStillLeavesTheCopiesBeforeAWipe)
{
    ASSERT_TRUE(waitFor(backups->setDaily(false)));
    change();
    EXPECT_TRUE(files().isEmpty());

    // A copy made on request doesn't depend on the daily switch. Its name carries the time to the
    // second, so several can be made in one day.
    const QFuture<bool> copied = backups->copyBefore(BeforeCopy::Reset);
    ASSERT_TRUE(waitFor(copied));
    EXPECT_TRUE(copied.result());
    EXPECT_EQ(files(), QStringList{"Rivanta-before-reset-2025-03-05-150700.json"});
    EXPECT_EQ(contentsOf(file(files().first())).toStdString(), store->documentText());
}

TEST_F(AutoBackupTest, RunsOfDaysKeepThirtyDailyCopiesAndTheFirstOfEachOfTwelveMonths)
{
    const struct {
        const char *name;
        QDate first;
        int days;
        std::vector<QDate> olderKept;  // beyond the newest 30
    } cases[] = {
        {"under a month", QDate(2025, 6, 3), 20, {}},
        {"a month and a half", QDate(2025, 3, 10), 45, {QDate(2025, 3, 10)}},
        // Ends on 2026-02-04: twelve months back reach March 2025; January 2025 is too old and
        // February 2026's first copy is among the newest.
        {"over a year",
         QDate(2025, 1, 1),
         400,
         {QDate(2025, 3, 1), QDate(2025, 4, 1), QDate(2025, 5, 1), QDate(2025, 6, 1), QDate(2025, 7, 1),
          QDate(2025, 8, 1), QDate(2025, 9, 1), QDate(2025, 10, 1), QDate(2025, 11, 1), QDate(2025, 12, 1),
          QDate(2026, 1, 1)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // Whatever else lives in the folder is never touched, even when it looks like a copy.
        const QStringList foreign{"notes.txt", "Rivanta-backup-2019-02-30.json", "rivanta-backup-2019-01-01.json",
                                  "Rivanta-backup-2019-01-01.json.bak", "Rivanta-before-reset-2019-01-01.json"};
        for (const QString &name : foreign)
            touch(file(name));
        QDir(folder).mkdir("Rivanta-backup-2018-01-01.json");
        touch(dir.filePath("elsewhere.json"));
#ifdef Q_OS_UNIX
        // Qt's link on Windows is a shortcut, a file like any other there, and no symbolic link.
        QFile::link(dir.filePath("elsewhere.json"), file("Rivanta-backup-2018-02-01.json"));
#endif

        for (int day = 0; day < c.days; ++day) {
            clock.set(noonOf(c.first.addDays(day)));
            change();
        }
        std::set<QString> expected(foreign.begin(), foreign.end());
#ifdef Q_OS_UNIX
        expected.insert("Rivanta-backup-2018-02-01.json");
#endif
        for (int day = std::max(0, c.days - 30); day < c.days; ++day)
            expected.insert(dailyCopyName(c.first.addDays(day)));
        for (QDate kept : c.olderKept)
            expected.insert(dailyCopyName(kept));
        const QStringList left = files();
        EXPECT_EQ(std::set<QString>(left.begin(), left.end()), expected);
        EXPECT_TRUE(QFileInfo(file("Rivanta-backup-2018-01-01.json")).isDir());
        EXPECT_TRUE(QFile::exists(dir.filePath("elsewhere.json")));
    }
}

TEST_F(AutoBackupTest, TheNewestTwentyCopiesBeforeAWipeOrRestoreAndAllOfTheLastThirtyDaysAreKept)
{
    const struct {
        const char *name;
        std::int64_t apart;
        int kept;
    } cases[] = {
        {"three days apart", 3 * 24 * 3600'000'000LL, 20},
        {"a minute apart", 60'000'000, 26},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        std::vector<QString> names;
        for (int i = 0; i < 25; ++i) {
            clock.advance(c.apart);
            const BeforeCopy kind = i % 2 ? BeforeCopy::Restore : BeforeCopy::Reset;
            names.push_back(beforeCopyName(kind, localDateTime(clock.nowMicros())));
            ASSERT_TRUE(waitFor(backups->copyBefore(kind)));
        }
        // Two in the same second: the second does not replace the first.
        ASSERT_TRUE(waitFor(backups->copyBefore(BeforeCopy::Reset)));
        names.push_back(beforeCopyName(BeforeCopy::Reset, localDateTime(clock.nowMicros()), 2));
        EXPECT_TRUE(QFile::exists(file(names[24])));
        EXPECT_TRUE(QFile::exists(file(names[25])));

        const QStringList left = files();
        EXPECT_EQ(std::set<QString>(left.begin(), left.end()), std::set<QString>(names.end() - c.kept, names.end()));
    }
}

// A folder as a hotel's year leaves it: 40 daily copies up to yesterday, the first copy of each
// of the twelve months before them, and 20 copies before a wipe, one every five days.
class KeptCopiesTest : public AutoBackupTest {
protected:
    void SetUp() override
    {
        AutoBackupTest::SetUp();
        fill();
        QObject::connect(backups.get(), &AutoBackup::clockBehind, [this] { ++toldClock; });
    }

    void fill()
    {
        QDir().mkpath(folder);
        daily.clear();
        monthly.clear();
        before.clear();
        for (int day = 1; day <= 40; ++day)
            daily.push_back(dailyCopyName(QDate(2025, 3, 4).addDays(-day + 1)));
        for (int month = 1; month <= 12; ++month)
            monthly.push_back(dailyCopyName(QDate(2025, 1, 1).addMonths(-month)));
        for (int i = 0; i < 20; ++i)
            before.push_back(
                beforeCopyName(BeforeCopy::Reset, QDateTime(QDate(2025, 3, 3).addDays(-5 * i), QTime(9, 30))));
        for (const auto *names : {&daily, &monthly, &before})
            for (const QString &name : *names)
                touch(file(name));
    }

    std::set<QString> left() const
    {
        const QStringList names = files();
        return {names.begin(), names.end()};
    }
    std::set<QString> keptAfter(const QString &written) const;

    std::vector<QString> daily, monthly, before;
    int toldClock = 0;
};

TEST_F(KeptCopiesTest, AClockSetBackDeletesNothingAndSaysSoOnce)
{
    const std::set<QString> all = left();
    clock.set(noonOf(QDate(2000, 1, 1)));  // a flat clock battery, before the time is synced
    change();
    std::set<QString> expected = all;
    expected.insert("Rivanta-backup-2000-01-01.json");
    EXPECT_EQ(left(), expected);
    EXPECT_EQ(toldClock, 1);

    // A wipe now keeps its copy of what it wipes, and the clock is not told about again.
    const QByteArray wiped = stored();
    const QFuture<bool> copied = backups->copyBefore(BeforeCopy::Reset);
    ASSERT_TRUE(waitFor(copied));
    ASSERT_TRUE(copied.result());
    const QString copy = beforeCopyName(BeforeCopy::Reset, localDateTime(clock.nowMicros()));
    EXPECT_EQ(contentsOf(file(copy)), wiped);
    expected.insert(copy);
    EXPECT_EQ(left(), expected);
    EXPECT_EQ(toldClock, 1);

    // Set back within the folder's own span: still nothing goes.
    clock.set(noonOf(QDate(2025, 2, 20)));
    change();
    expected.insert("Rivanta-backup-2025-02-20.json");
    EXPECT_EQ(left(), expected);
}

// What one change keeps, its new copy `written` being the newest.
std::set<QString> KeptCopiesTest::keptAfter(const QString &written) const
{
    // The newest 30 with the new one; of the older, the first of each month up to twelve months:
    // February's, January's (the 24th, the oldest daily copy), then December back to April.
    std::set<QString> kept(daily.begin(), daily.begin() + 29);
    kept.insert({written, dailyCopyName(QDate(2025, 2, 1)), dailyCopyName(QDate(2025, 1, 24))});
    kept.insert(monthly.begin(), monthly.begin() + 9);
    kept.insert(before.begin(), before.end());
    return kept;
}

TEST_F(KeptCopiesTest, ARightClockOrOneFarAheadKeepThirtyDailyCopiesTheMonthsAndTheCopiesBeforeAWipe)
{
    for (const QDate today : {QDate(2025, 3, 5), QDate(2040, 6, 1)}) {
        SCOPED_TRACE(today.toString(Qt::ISODate).toStdString());
        clock.set(noonOf(today));
        change();
        EXPECT_EQ(left(), keptAfter(dailyCopyName(today)));
        EXPECT_EQ(toldClock, 0);
        QDir(folder).removeRecursively();
        fill();
    }
}

TEST_F(AutoBackupTest, AnUnwritableFolderKeepsTheDailyCopyPendingUntilAWriteSucceeds)
{
    // A file where the folder should be: nothing can be made inside it.
    const QString blocker = dir.filePath("usb");
    touch(blocker);
    // A folder that can't be created is still accepted as the setting; the trouble shows when a
    // copy is due.
    ASSERT_TRUE(waitFor(backups->setFolder(blocker + "/copies")));
    // Keeps files() and file() looking where the backups now write.
    folder = blocker + "/copies";
    int told = 0;
    QObject::connect(backups.get(), &AutoBackup::dailyCopyFailed, [&told] { ++told; });

    change();
    EXPECT_TRUE(backups->failing());
    change();  // tried again, told once a day only
    EXPECT_TRUE(backups->failing());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(backups->lastCopy(), std::nullopt);

    // A requested copy reports failure as a false result, which lets the caller decide whether to
    // go on with the wipe.
    const QFuture<bool> before = backups->copyBefore(BeforeCopy::Reset);
    ASSERT_TRUE(waitFor(before));
    EXPECT_FALSE(before.result());

    // The drive is back: the next write makes the day's copy, and the one after does not.
    QFile::remove(blocker);
    // The clock still shows the same day, so this works only because the failed attempts didn't
    // count as the day's copy.
    change();
    EXPECT_FALSE(backups->failing());
    ASSERT_EQ(files(), QStringList{"Rivanta-backup-2025-03-05.json"});
    const QByteArray copy = stored();
    EXPECT_EQ(contentsOf(file(files().first())), copy);
    change();
    EXPECT_EQ(contentsOf(file(files().first())), copy);

    // A new day's failure is told again.
    touch(dir.filePath("elsewhere"));
    // Again a plain file stands where a folder is needed, so the next daily copy fails too.
    ASSERT_TRUE(waitFor(backups->setFolder(dir.filePath("elsewhere/copies"))));
    // One day in microseconds is 86,400,000,000, too large for 32 bits, hence the LL suffix.
    clock.advance(24 * 3600'000'000LL);
    change();
    EXPECT_EQ(told, 2);
}

// Its open() does not return, as on a dead network or USB drive, until the test lets it go.
class HungSaveFile : public QSaveFile {
public:
    HungSaveFile(const QString &path, std::shared_future<void> released)
        : QSaveFile(path), m_released(std::move(released))
    {
    }
    bool open(OpenMode mode) override
    {
        m_released.wait();
        return QSaveFile::open(mode);
    }

private:
    std::shared_future<void> m_released;
};

TEST(AutoBackupClosing, ACopyHungInOpenDoesNotHoldTheEnd)
{
    QTemporaryDir dir;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    ManualClock clock(at("2025-03-05T15:07:00"));
    MemoryPreferences prefs;
    HotelStore store(prefs, clock);
    store.load();
    auto backups = std::make_unique<AutoBackup>(store, dir.filePath("copies"));
    std::atomic<bool> opening{false};
    backups->setSaveFileFactory([released, &opening](const QString &path) {
        opening = true;
        return std::make_unique<HungSaveFile>(path, released);
    });
    const QFuture<bool> copy = backups->copyBefore(BeforeCopy::Reset);
    ASSERT_TRUE(waitUntil([&] { return opening.load(); }));

    // The hung open is let go at the end (or, if the end waits for it, after 30 s).
    std::mutex mutex;
    std::condition_variable ended;
    bool over = false;
    std::thread releaser([&] {
        std::unique_lock lock(mutex);
        ended.wait_for(lock, std::chrono::seconds(30), [&] { return over; });
        release.set_value();
    });
    QElapsedTimer closing;
    closing.start();
    backups.reset();
    EXPECT_LT(closing.elapsed(), 10'000);
    EXPECT_TRUE(AutoBackup::leftUnfinished());
    {
        std::lock_guard lock(mutex);
        over = true;
    }
    ended.notify_one();
    releaser.join();
}

TEST(AutoBackupSettings, SurviveARestartAWipeAndARestoreAndStayOutOfTheData)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    // Nested and with a space in it, and not created yet: choosing a folder doesn't need it to
    // exist.
    const QString chosen = dir.filePath("USB drive/Rivanta");
    ManualClock clock(at("2025-03-05T15:07:00"));
    {
        // This block's objects are destroyed at its end, so the second set below knows just what
        // reached the file.
        JsonFilePreferences prefs(path);
        HotelStore store(prefs, clock);
        store.load();
        AutoBackup backups(store, dir.filePath("default"));
        EXPECT_EQ(backups.folder(), dir.filePath("default"));
        EXPECT_TRUE(backups.daily());
        ASSERT_TRUE(waitFor(backups.setFolder(chosen)));
        ASSERT_TRUE(waitFor(backups.setDaily(false)));
        // The wipe and the restore that follows replace the hotel's data, yet the folder and the
        // daily switch must outlast both.
        ASSERT_TRUE(waitFor(store.resetDatabase()));
        HotelStore other(prefs, clock);
        other.load();
        ASSERT_TRUE(waitFor(store.replaceData(other)));
        EXPECT_EQ(prefs.getString(kDataKey)->find("USB drive"), std::string::npos);
    }
    // A copy from an earlier run is the last one shown.
    QDir().mkpath(chosen);
    // The content isn't a readable backup, so the copy is found without its data being parsed.
    touch(chosen + "/Rivanta-backup-2025-03-01.json");
    JsonFilePreferences prefs(path);
    HotelStore store(prefs, clock);
    store.load();
    AutoBackup backups(store, dir.filePath("default"));
    EXPECT_EQ(backups.folder(), chosen);
    EXPECT_FALSE(backups.daily());
    ASSERT_TRUE(waitFor(backups.idle()));
    EXPECT_TRUE(backups.lastCopy());

    // Back to the default folder: nothing remembered about it.
    ASSERT_TRUE(waitFor(backups.setFolder(dir.filePath("default"))));
    // Choosing the default folder removes the stored path instead of writing it down, while the
    // daily switch stays off.
    EXPECT_EQ(Json::parse(*prefs.getString(kBackupKey)), Json::parse(R"({"daily":false})"));
}

TEST(AutoBackupSettings, OnlyTheirOwnKeyIsWrittenAndAnUnreadableOneGivesTheDefaults)
{
    ManualClock clock;
    // The texts fail at different levels: not JSON, not an object, and an object whose two values
    // have the wrong type. None of them may stop the backups from starting.
    for (const char *text : {"not json", "[1]", R"({"folder":5,"daily":"yes"})"}) {
        SCOPED_TRACE(text);
        MemoryPreferences prefs(std::map<std::string, std::string>{{kBackupKey, text}});
        HotelStore store(prefs, clock);
        store.load();
        AutoBackup backups(store, "/default");
        EXPECT_EQ(backups.folder(), "/default");
        EXPECT_TRUE(backups.daily());
        // The hotel's data can't be read through setting(), even after a load.
        EXPECT_EQ(store.setting(kDataKey), std::nullopt);
        const QFuture<void> refused = store.writeSetting(kThemeKey, "dark");
        // The wait succeeds because a refused write also finishes; the refusal is carried by the
        // future and read with failureOf().
        ASSERT_TRUE(waitFor(refused));
        EXPECT_TRUE(failureOf(refused));
        EXPECT_FALSE(store.darkMode());
    }
}

}  // namespace
}  // namespace rivanta::test
