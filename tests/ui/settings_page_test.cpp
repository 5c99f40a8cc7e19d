// The settings page's rules without a window (saving the hotel's details, the reset, backup,
// restore and the spreadsheet export) and the about page's links.

#include "store/hotel_data.h"
#include "store/numbers.h"
#include "store/store_fixture.h"
#include "fake_link_opener.h"
#include "support/write_failures.h"
#include "ui/pages/about/about_page.h"
#include "ui/pages/settings/data_files.h"
#include "ui/shared/formatters.h"
#include "ui/shared/confirm_service.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/toast_service.h"
#include "ui/pages/settings/settings_page.h"

#include <QProcess>
#include <QTemporaryDir>

namespace rivanta::test {
namespace {

// Stands in for the file choosers: a call records what the page offered and at once returns the
// path the test set beforehand. An unset optional is the answer of a cancelled chooser, so a test
// that sets no path runs the cancel branch.
class FakeDialogs : public DataFileDialogs {
public:
    std::optional<QString> chooseSaveFile(const QString &name, const QString &, const QString &suffix) override
    {
        suggested = name;
        lastSuffix = suffix;
        return savePath;
    }
    std::optional<QString> chooseOpenFile(const QString &, const QString &folder) override
    {
        openedIn = folder;
        return openPath;
    }
    std::optional<QString> chooseFolder(const QString &current) override
    {
        folderShown = current;
        return folderPath;
    }

    // Answers stay until a test changes them, so a later action can use the same path without
    // setting it again.
    std::optional<QString> savePath, openPath, folderPath;
    QString suggested, lastSuffix, openedIn, folderShown;
};

// A loaded hotel with one closed and one open stay, and the settings page built over it with its
// toast, question and home state. The tests read outcomes from those services and from the store.
class SettingsFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        // The values are picked for the export. The first guest's name looks like a formula. The
        // second has no departure, a fractional price, and a name with quotes and a line break.
        Json stays = Json::array({stayJson(1, "101", "2025-03-01T12:00:00.000", "2025-03-03T12:00:00.000",
                                           Json::array({1, 2}), Json::object(), 60000, 1, "=HYPERLINK(\"x\")"),
                                  stayJson(2, "102", "2025-03-04T08:00:00.000", nullptr, Json::array({1}),
                                           Json::object(), Json(45000.5), 2, "علي، \"الكبير\"\nحسن")});
        // A leading plus also reads as a formula in a spreadsheet; the first stay keeps a phone
        // that needs no change.
        stays[1]["phone"] = "+9647701234567";
        stays[0]["documents"] = Json{{"invoice", {{"type", "invoice"}, {"number", "I-2025-00007"}}}};
        // The store comes first, because the home state and the page below are built on it.
        openAndLoad(hotelText(Json::array({floorJson(1, 1), floorJson(2, 2)}),
                              Json::array({roomJson(101, "101", 1), roomJson(102, "102", 2, Json(45000.5), "occupied")}),
                              stays));
        toast = std::make_unique<ToastService>();
        confirm = std::make_unique<ConfirmService>(*toast);
        home = std::make_unique<HotelHomeState>(*store, *toast);
        page = std::make_unique<SettingsPage>(*store, *home, *toast, *confirm);
        page->setFileDialogs(&dialogs);
        // Starts away from page 0, so a test can tell whether an action moved the user there.
        home->navigate(3);
    }

    QString path(const char *name) const { return dir.filePath(name); }

    // Replaces what the file held, and closes it on return. The assertion leaves only this helper,
    // so the calling test runs on after a failure here. It doesn't create folders.
    void writeFile(const QString &file, const QByteArray &bytes) const
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // Members are destroyed in reverse order: the page goes first, then the services it was built
    // on, and the dialogs it points to after them.
    QTemporaryDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<ToastService> toast;
    std::unique_ptr<ConfirmService> confirm;
    std::unique_ptr<HotelHomeState> home;
    std::unique_ptr<SettingsPage> page;
};

// The rows share one store and depend on their order: both blank names expect the name stored by
// the first row. That row also shows the trimming: the store gets the name without its outer
// spaces while the form keeps them.
TEST_F(SettingsFixture, SaveOutcomesAndTheFormLeftAsTyped)
{
    const struct {
        const char *name;
        bool failWrite;
        const char *toast;
        const char *stored;
    } cases[] = {
        {"  فندق الرشيد  ", false, "تم حفظ معلومات الفندق", "فندق الرشيد"},
        {"   ", false, "اكتب اسم الفندق", "فندق الرشيد"},
        {"", false, "اكتب اسم الفندق", "فندق الرشيد"},
        {"فندق دجلة", true, "تعذر حفظ البيانات", "فندق دجلة"},  // in memory, not written
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        home->setProperty("hotelName", QString(c.name));
        home->setProperty("hotelNote", QStringLiteral("سطر أول\nسطر ثان"));
        // Set just before the save, so that the failure falls on the write this save makes.
        if (c.failWrite)
            prefs->failNextWrite();
        waitFor(page->save());
        EXPECT_EQ(toast->message(), c.toast);
        EXPECT_EQ(textOf(store->hotelInfo()["name"]), c.stored);
        EXPECT_EQ(home->property("hotelName").toString(), c.name);
    }
    // The note is the same in all rows, so the first row's successful save is enough to put it
    // here, although the last write fails.
    EXPECT_EQ(textOf(written()["hotelInfo"]["receiptNote"]), "سطر أول\nسطر ثان");
}

// The reset empties the hotel in memory even when the write fails. The question stays open, so
// accepting it again is the retry.
TEST_F(SettingsFixture, ResetWhoseWriteFailsShowsTheEmptyHotelAndKeepsTheQuestion)
{
    // The unsaved name, the filter and page 3 all differ from a fresh start, so the checks below
    // show that each was really put back.
    home->setProperty("hotelName", QStringLiteral("مكتوب ولم يحفظ"));
    home->setRoomFilter("occupied");
    page->resetDatabaseDialog();
    ASSERT_TRUE(confirm->isOpen());
    EXPECT_EQ(confirm->actionLabel(), "مسح البيانات");

    prefs->failNextWrite();
    confirm->accept();
    // Waits for busy to end, not for the question to close, because a failed reset leaves it open.
    ASSERT_TRUE(waitUntil([&] { return !confirm->busy(); }));
    EXPECT_TRUE(confirm->isOpen());
    EXPECT_EQ(toast->message(), "تعذر حفظ البيانات");
    EXPECT_EQ(store->reservations().size(), 0u);
    EXPECT_EQ(home->property("hotelName").toString(), "اسم الفندق");
    EXPECT_EQ(home->page(), 0);
    // Only page 0 is left in the history, so going back can't lead to a page from before the wipe.
    EXPECT_EQ(home->pageHistory(), QList<int>{0});
    EXPECT_EQ(home->roomFilter(), "all");

    // Again: written this time.
    confirm->accept();
    ASSERT_TRUE(waitUntil([&] { return !confirm->isOpen(); }));
    EXPECT_EQ(toast->message(), "تم مسح قاعدة البيانات وبدء النظام من جديد");
    EXPECT_EQ(written()["reservations"].size(), 0u);
    // An empty hotel still has one floor; the fixture began with two.
    EXPECT_EQ(written()["floors"].size(), 1u);
}

TEST_F(SettingsFixture, CancelledResetChangesNothing)
{
    // Comparing the whole text catches a change in any stored field.
    const std::string before = store->documentText();
    page->resetDatabaseDialog();
    confirm->cancel();
    EXPECT_FALSE(confirm->isOpen());
    EXPECT_EQ(store->documentText(), before);
    EXPECT_EQ(home->page(), 3);
}

TEST_F(SettingsFixture, BackupIsTheStoredDocumentAndReadsBackEqual)
{
    dialogs.savePath = path("backup.json");
    ASSERT_TRUE(waitFor(page->backup()));
    EXPECT_EQ(dialogs.suggested, "Rivanta-backup-2025-03-05.json");
    EXPECT_EQ(toast->message(), "تم حفظ النسخة الاحتياطية");
    QFile file(*dialogs.savePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first check is byte for byte; the next reads the file the way a restore would and must
    // arrive at the same document.
    EXPECT_EQ(file.readAll().toStdString(), store->documentText());
    EXPECT_EQ(readBackup(*dialogs.savePath, clock)->store.documentText(), store->documentText());

    // A folder that cannot be written: told, and nothing half-written is left.
    dialogs.savePath = path("missing/backup.json");
    // The future finishes after a failure too, so the toast alone tells the outcome. The folder
    // "missing" was never made.
    ASSERT_TRUE(waitFor(page->backup()));
    EXPECT_EQ(toast->message(), "تعذر حفظ النسخة الاحتياطية");
    EXPECT_FALSE(page->busy());
}

// An unreadable file gives a marker instead of empty bytes, so a lost file can't pass for an empty
// one and shows clearly in a failed comparison.
QByteArray contentsOf(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
}

// The two actions that write a file the user chose, with what each tells.
struct FileAction {
    const char *name;
    const char *file;
    // Run as (page.get()->*action.run)(), so another action with this signature needs only a row
    // in the table to go through all three tests that loop over it.
    QFuture<void> (SettingsPage::*run)();
    const char *written;
    const char *failed;
};
const FileAction kFileActions[] = {
    {"backup", "backup.json", &SettingsPage::backup, "تم حفظ النسخة الاحتياطية", "تعذر حفظ النسخة الاحتياطية"},
    {"export", "stays.csv", &SettingsPage::exportReservations, "تم تصدير الحجوزات", "تعذر تصدير الحجوزات"},
};

TEST_F(SettingsFixture, AFileWhoseWriteFailsIsToldAndTheEarlierOneStays)
{
    const QByteArray earlier("an earlier good copy");
    for (const FileAction &action : kFileActions) {
        // With room for 0 bytes nothing can be written; with 100 the write starts and then breaks
        // off, as both outputs are longer than that. The earlier file must survive both.
        for (const qint64 room : {qint64(0), qint64(100)}) {
            SCOPED_TRACE(std::string(action.name) + ", room for " + std::to_string(room));
            dialogs.savePath = path(action.file);
            writeFile(*dialogs.savePath, earlier);
            page->setSaveFileFactory(deviceWithRoom(room));
            // Both rounds of an action expect the same message, so one left from the round before
            // would hide a missing toast.
            toast->show("");
            ASSERT_TRUE(waitFor((page.get()->*action.run)()));
            EXPECT_EQ(toast->message(), action.failed);
            EXPECT_FALSE(page->busy());
            EXPECT_EQ(contentsOf(*dialogs.savePath), earlier);
        }
    }
}

TEST_F(SettingsFixture, FilesAreOwnerOnlyWhateverTheUmask)
{
    // Under this mask an ordinary new file gets 0666 less 022, which is 0644. The expected 0600
    // must therefore come from the action itself.
    const ScopedUmask mask(022);
    for (const FileAction &action : kFileActions) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(action.name) + (existing ? " over a file readable by all" : " as a new file"));
            dialogs.savePath = path(action.file);
            // Clears the 0600 file of the round before. Otherwise the file written next would keep
            // that mode and not be readable by all.
            QFile::remove(*dialogs.savePath);
            if (existing)
                writeFile(*dialogs.savePath, "readable by all");
            ASSERT_TRUE(waitFor((page.get()->*action.run)()));
            EXPECT_EQ(toast->message(), action.written);
            EXPECT_EQ(modeBits(*dialogs.savePath), 0600u);
        }
    }
}

TEST_F(SettingsFixture, OnAFullDiskEveryFileIsToldAsNotWrittenAndTheEarlierOneStays)
{
    TinyDisk disk;
    // Where the small disk can't be mounted the test is skipped with the reason, so a passing run
    // there says nothing about full disks.
    if (!disk.mounted())
        GTEST_SKIP() << disk.refusal();
    // Both files have to be written before the disk is filled. Each names its action, so a mix-up
    // between them would show.
    for (const FileAction &action : kFileActions)
        writeFile(disk.filePath(action.file), QByteArray("an earlier ") + action.name);
    disk.fill();
    for (const FileAction &action : kFileActions) {
        SCOPED_TRACE(action.name);
        dialogs.savePath = disk.filePath(action.file);
        toast->show("");
        ASSERT_TRUE(waitFor((page.get()->*action.run)()));
        EXPECT_EQ(toast->message(), action.failed);
        EXPECT_EQ(contentsOf(*dialogs.savePath), QByteArray("an earlier ") + action.name);
    }
}

TEST_F(SettingsFixture, UnreadableBackupsAreRefusedAndTheDataStays)
{
    const struct {
        const char *name;
        // Held as a QByteArray because the binary case contains zero bytes: eight bytes and three
        // zeros make the 11 passed with it. Without that length the text would end at the first
        // zero.
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "hotel data"},
        {"cut short", "{\"floors\":[],\"rooms\":["},
        {"an array", "[1,2,3]"},
        {"no rooms", "{\"floors\":[],\"reservations\":[]}"},
        {"rooms not a list", "{\"rooms\":5,\"reservations\":[]}"},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)},
    };
    const std::string before = store->documentText();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.openPath = path("bad.json");
        writeFile(*dialogs.openPath, c.bytes);
        waitFor(page->restore());
        EXPECT_EQ(toast->message(), "تعذر قراءة الملف: ليس نسخة احتياطية صالحة من بيانات Rivanta");
        EXPECT_FALSE(confirm->isOpen());
        EXPECT_EQ(store->documentText(), before);
        // Each row expects the same message, so it is cleared to make the next row show it anew.
        toast->show("");
    }
    dialogs.openPath = path("does-not-exist.json");
    waitFor(page->restore());
    EXPECT_FALSE(confirm->isOpen());
    EXPECT_EQ(store->documentText(), before);
}

TEST_F(SettingsFixture, RestoreNamesWhatTheFileHoldsThenReplacesEverything)
{
    dialogs.savePath = path("backup.json");
    ASSERT_TRUE(waitFor(page->backup()));
    const std::string backedUp = store->documentText();
    // Wipes through the store and not the page, so no question is asked and the restore has
    // different data to replace.
    ASSERT_TRUE(waitFor(store->resetDatabase()));
    // The direct wipe bypasses the page, so the form is refilled here. Otherwise it could still
    // hold the old name, and the name check at the end would prove nothing.
    home->refillHotelForm();

    dialogs.openPath = dialogs.savePath;
    page->restore();
    ASSERT_TRUE(waitUntil([&] { return confirm->isOpen(); }));
    // The counts come from the file: it holds two stays while the store now holds none.
    EXPECT_EQ(confirm->message(),
              "تحتوي النسخة على: الطوابق 2، الغرف 2، الحجوزات 2. ستحل محل جميع البيانات الحالية نهائياً.");
    EXPECT_EQ(store->reservations().size(), 0u);  // nothing before the answer

    confirm->accept();
    ASSERT_TRUE(waitUntil([&] { return !confirm->isOpen(); }));
    EXPECT_EQ(toast->message(), "تمت استعادة النسخة الاحتياطية");
    EXPECT_EQ(store->documentText(), backedUp);
    // The stored value is compared as well as the memory, which shows that the restored document
    // was written.
    EXPECT_EQ(prefs->values().at(kDataKey), backedUp);
    EXPECT_EQ(home->property("hotelName").toString(), "فندق النخيل");
    EXPECT_EQ(home->page(), 0);
}

TEST_F(SettingsFixture, ExportReadsBackInPythonsCsvWithFormulasKeptAsText)
{
    dialogs.savePath = path("stays.csv");
    ASSERT_TRUE(waitFor(page->exportReservations()));
    EXPECT_EQ(dialogs.suggested, "Rivanta-reservations-2025-03-05.csv");
    EXPECT_EQ(toast->message(), "تم تصدير الحجوزات");
    // Progress is back at -1 once no export is running.
    EXPECT_EQ(page->exportProgress(), -1);

    QFile file(*dialogs.savePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The byte order mark tells a spreadsheet that the text is UTF-8. Peeking leaves the read
    // position where it was.
    EXPECT_TRUE(file.peek(3) == "\xEF\xBB\xBF");

    QProcess python;
    // A separate CSV reader checks the quoting. The empty newline setting leaves line breaks
    // inside quotes alone, utf-8-sig drops the mark that would otherwise stick to the first title,
    // and json.dumps prints plain ASCII, so the console's encoding doesn't matter.
    python.start("python3", {"-c",
                             "import csv, json, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                             "    print(json.dumps(list(csv.reader(f))))\n",
                             *dialogs.savePath});
    if (!python.waitForStarted())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(python.waitForFinished());
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const Json rows = Json::parse(python.readAllStandardOutput().toStdString());
    // The title row and the two stays.
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string> titles{"رقم الحجز", "النزيل",       "رقم الهوية",     "الهاتف",
                                          "الغرفة",    "الطابق",       "تاريخ الدخول",   "تاريخ المغادرة",
                                          "الحالة",    "عدد الأيام",   "سعر اليوم",      "المجموع",
                                          "المدفوع",   "المتبقي",      "رقم الوصل",      "رقم الفاتورة",
                                          "تاريخ الوصول", "المغادرة المتوقعة"};
    EXPECT_EQ(rows[0].get<std::vector<std::string>>(), titles);
    // 1 to 3 March counts as 3 days: 3 × 60000 = 180000, less 120000 paid, leaves 60000. The
    // apostrophe keeps the name from running as a formula, and a missing number or date is an
    // empty cell.
    EXPECT_EQ(rows[1].get<std::vector<std::string>>(),
              (std::vector<std::string>{"B-2025-1", "'=HYPERLINK(\"x\")", "A123", "0770", "101", "1",
                                        "2025-03-01 12:00", "2025-03-03 12:00", "تم تسجيل المغادرة", "3", "60000",
                                        "180000", "120000", "60000", "", "I-2025-00007", "", ""}));
    const auto second = rows[2].get<std::vector<std::string>>();
    EXPECT_EQ(second[1], "علي، \"الكبير\"\nحسن");  // quotes, commas and a line break survive
    EXPECT_EQ(second[3], "'+9647701234567");
    EXPECT_EQ(second[5], "2");
    EXPECT_EQ(second[7], "");
    EXPECT_EQ(second[8], "داخل الفندق");
    // An open stay counts up to the test clock: 4 to 5 March is 2 days. 2 × 45000.5 = 90001, and
    // with 45000.5 paid the same amount remains, its fraction kept.
    EXPECT_EQ(second[9], "2");
    EXPECT_EQ(second[10], "45000.5");
    EXPECT_EQ(second[12], "45000.5");
    EXPECT_EQ(second[13], "45000.5");
}

// The settings page with its automatic copies going to a folder of the test's own.
class AutoBackupFixture : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        folder = path("copies");
        backups = std::make_unique<AutoBackup>(*store, folder);
        page->setAutoBackup(backups.get());
        // Lets any work begun at the start finish before a test looks at the folder. Loading alone
        // saves no copy.
        waitFor(backups->idle());
    }

    // Gives bare names, so callers join them to the folder. A folder that doesn't exist yet gives
    // an empty list.
    QStringList copies(const char *pattern) const { return QDir(folder).entryList({pattern}, QDir::Files); }

    // Answers the question the page asked and waits until it is settled.
    void accept()
    {
        ASSERT_TRUE(waitUntil([&] { return confirm->isOpen(); }));
        confirm->accept();
        // A refused action keeps its question open, so the end of busy is the only sign that fits
        // both outcomes. Assertions here leave just this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(waitUntil([&] { return !confirm->busy(); }));
    }

    QString folder;
    std::unique_ptr<AutoBackup> backups;
};

TEST_F(AutoBackupFixture, WipeAndRestoreEachLeaveACopyOfTheDataBefore)
{
    dialogs.savePath = path("by-hand.json");
    ASSERT_TRUE(waitFor(page->backup()));
    const std::string hotel = store->documentText();

    page->resetDatabaseDialog();
    ASSERT_NO_FATAL_FAILURE(accept());
    EXPECT_EQ(store->reservations().size(), 0u);
    ASSERT_EQ(copies("Rivanta-before-reset-*").size(), 1);
    EXPECT_EQ(contentsOf(QDir(folder).filePath(copies("Rivanta-before-reset-*").first())).toStdString(), hotel);
    // Taken between the two actions: the copy made before the restore must equal this, as the one
    // made before the wipe equals the full hotel.
    const std::string empty = store->documentText();

    // The restore chooser starts where the copies are; the copy before it holds the empty hotel.
    dialogs.openPath = dialogs.savePath;
    page->restore();
    EXPECT_EQ(dialogs.openedIn, folder);
    ASSERT_NO_FATAL_FAILURE(accept());
    EXPECT_EQ(store->documentText(), hotel);
    ASSERT_EQ(copies("Rivanta-before-restore-*").size(), 1);
    EXPECT_EQ(contentsOf(QDir(folder).filePath(copies("Rivanta-before-restore-*").first())).toStdString(), empty);
    EXPECT_EQ(page->lastBackupLine(), "آخر نسخة: 05/03/2025 15:07");
}

TEST_F(AutoBackupFixture, AWipeUnderAClockSetBackKeepsItsCopyAndThenTellsTheClock)
{
    QDir().mkpath(folder);
    // June is later than the test clock's 5 March, and a copy dated in the future is what shows
    // that the clock is wrong. The folder is made by hand because the file goes in before any copy
    // does.
    writeFile(QDir(folder).filePath("Rivanta-backup-2025-06-01.json"), "a copy from before the clock went back");
    const std::string hotel = store->documentText();

    page->resetDatabaseDialog();
    ASSERT_NO_FATAL_FAILURE(accept());
    EXPECT_EQ(store->reservations().size(), 0u);
    ASSERT_EQ(copies("Rivanta-before-reset-*").size(), 1);
    EXPECT_EQ(contentsOf(QDir(folder).filePath(copies("Rivanta-before-reset-*").first())).toStdString(), hotel);
    ASSERT_TRUE(waitFor(backups->idle()));
    EXPECT_EQ(copies("Rivanta-backup-*").size(), 2);  // the day's copy after the wipe, and the newer one
    // The wipe's outcome is told first, the clock once it has been read.
    EXPECT_EQ(toast->message(), "تم مسح قاعدة البيانات وبدء النظام من جديد");
    EXPECT_TRUE(waitUntil([&] { return toast->message() == "ساعة الجهاز غير مضبوطة، لم تُحذف أي نسخة"; }));
}

TEST_F(AutoBackupFixture, AFolderThatCannotBeWrittenRefusesTheWipeAndTheRestore)
{
    dialogs.savePath = path("by-hand.json");
    ASSERT_TRUE(waitFor(page->backup()));
    // A plain file in place of the parent folder makes creating the copies folder fail for any
    // user, which permission bits would not do for root.
    writeFile(path("usb"), "a file where the folder should be");
    dialogs.folderPath = path("usb/copies");
    // Choosing such a folder is accepted; the failure only appears when a copy has to be saved.
    ASSERT_TRUE(waitFor(page->changeBackupFolder()));
    EXPECT_EQ(dialogs.folderShown, folder);
    EXPECT_EQ(page->backupFolder(), isolatedLeftToRight(path("usb/copies")));
    // With the hotel emptied, a restore that went ahead would change the document. A wipe might
    // leave the same text, so the count of writes is compared too.
    ASSERT_TRUE(waitFor(store->resetDatabase()));
    const std::string before = store->documentText();
    const int writes = prefs->writes();

    const struct {
        const char *name;
        std::function<void()> ask;
    } cases[] = {
        {"wipe", [&] { page->resetDatabaseDialog(); }},
        {"restore", [&] { dialogs.openPath = dialogs.savePath; page->restore(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.ask();
        ASSERT_NO_FATAL_FAILURE(accept());
        EXPECT_EQ(toast->message(), "تعذر حفظ نسخة احتياطية قبل المتابعة");
        EXPECT_TRUE(confirm->isOpen());  // the question stays; nothing was replaced
        EXPECT_EQ(store->documentText(), before);
        EXPECT_EQ(prefs->writes(), writes);
        EXPECT_TRUE(page->backupFailing());
        // Closes the question, so the next row's accept waits for its own and can't answer this
        // one.
        confirm->cancel();
    }
}

TEST_F(AutoBackupFixture, ADailyCopyThatFailsIsToldOnceAndTheCardFollowsIt)
{
    EXPECT_EQ(page->lastBackupLine(), "لم تُحفظ نسخة بعد");
    // The two characters isolate the path as left-to-right text, so its slashes and names keep
    // their order inside a right-to-left line.
    EXPECT_EQ(page->backupFolder(), QChar(0x2066) + folder + QChar(0x2069));
    EXPECT_TRUE(page->dailyBackup());

    writeFile(path("usb"), "a file where the folder should be");
    dialogs.folderPath = path("usb/copies");
    ASSERT_TRUE(waitFor(page->changeBackupFolder()));
    // Saving the details also sets off the daily copy, whose failure is told after the save's own
    // message and so replaces it.
    ASSERT_TRUE(waitFor(page->save()));
    ASSERT_TRUE(waitFor(backups->idle()));
    EXPECT_TRUE(page->backupFailing());
    EXPECT_EQ(toast->message(), "تعذر حفظ النسخة التلقائية في هذا المجلد");
    toast->show("");
    ASSERT_TRUE(waitFor(page->save()));
    ASSERT_TRUE(waitFor(backups->idle()));
    // The copy fails again but isn't told a second time, so the save's message stays. The card
    // goes on showing the failure.
    EXPECT_EQ(toast->message(), "تم حفظ معلومات الفندق");

    // A cancelled chooser changes nothing; another folder clears the warning.
    dialogs.folderPath.reset();
    ASSERT_TRUE(waitFor(page->changeBackupFolder()));
    EXPECT_TRUE(page->backupFailing());
    dialogs.folderPath = folder;
    ASSERT_TRUE(waitFor(page->changeBackupFolder()));
    // The warning goes as soon as the folder changes, before a copy has been saved there.
    EXPECT_FALSE(page->backupFailing());
    ASSERT_TRUE(waitFor(page->save()));
    ASSERT_TRUE(waitFor(backups->idle()));
    EXPECT_EQ(copies("Rivanta-backup-*"), QStringList{"Rivanta-backup-2025-03-05.json"});
    EXPECT_EQ(page->lastBackupLine(), "آخر نسخة: 05/03/2025 15:07");

    page->setDailyBackup(false);
    EXPECT_FALSE(page->dailyBackup());
}

// The apostrophe goes before =, +, -, @, a tab or a carriage return at the start of a cell. A cell
// starts at the beginning of the text or right after a semicolon, comma, tab or line break, so "a;
// =b" is left alone because of its space. "\r=1" gets two: the carriage return opens the text and
// then starts a new cell for the equals sign.
TEST(SpreadsheetText, OnlyFormulaLikeTextGetsTheApostrophe)
{
    const struct {
        const char *in, *out;
    } cases[] = {{"=1+1", "'=1+1"}, {"+964", "'+964"}, {"-5", "'-5"}, {"@SUM(A1)", "'@SUM(A1)"},
                 {"\tx", "'\tx"},   {"علي", "علي"},  {"0770", "0770"}, {"a=b", "a=b"}, {"", ""},
                 // A cell also starts after a separator or a line break.
                 {"Ali;=2*21;", "Ali;'=2*21;"}, {"a,+1", "a,'+1"}, {"a\t-1", "a\t'-1"}, {"a\n@x", "a\n'@x"},
                 {"a\r\n=1", "a\r\n'=1"}, {"=a;=b", "'=a;'=b"}, {"a; =b", "a; =b"}, {"a;b=c", "a;b=c"},
                 {"\r=1", "'\r'=1"}, {"a;", "a;"}, {"0770-123", "0770-123"}};
    for (const auto &c : cases)
        EXPECT_EQ(spreadsheetText(c.in), c.out) << c.in;
}

TEST_F(SettingsFixture, ContactLinksOpenOrAreToldAsNotOpened)
{
    FakeLinkOpener opener;
    AboutPage about(*store, *home, *toast);
    about.setLinkOpener(&opener);
    const struct {
        const char *link;
        // What the opener would answer, whether the failure toast is due, and whether the opener
        // is called at all. The last three rows answer true, so their toast can only come from the
        // page turning the link down itself.
        bool answer, told, asked;
    } cases[] = {
        {"https://wa.me/9647700000000", true, false, true},
        {"https://www.instagram.com/qorvix", false, true, true},  // no program for it
        {"http://[::1", true, true, false},                        // does not parse
        {"no scheme at all", true, true, false},
        {"", true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        toast->show("");
        opener.opened.clear();
        opener.answer = c.answer;
        about.openContact(c.link);
        // Checked straight after the call, because the opener is asked at once and only its answer
        // comes later.
        EXPECT_EQ(opener.opened.size(), c.asked ? 1 : 0);
        // The desktop's answer arrives after the call.
        if (c.told) {
            EXPECT_TRUE(waitUntil([&] { return toast->message() == "تعذر فتح الرابط"; }));
        } else {
            // Gives a late answer the chance to arrive, so that an unwanted toast would be seen
            // before the check.
            QCoreApplication::processEvents();
            EXPECT_EQ(toast->message(), "");
        }
    }
}

TEST(AboutPage, ContactsAreIsolatedForDisplayAndTheYearFollowsTheClock)
{
    EXPECT_EQ(isolatedLeftToRight("@qorvix"), QString(QChar(0x2066)) + "@qorvix" + QChar(0x2069));
    // Only the part in Latin letters is isolated; the Arabic words before it follow the line's own
    // direction.
    EXPECT_EQ(rightsLine(2031), "جميع الحقوق محفوظة " + isolatedLeftToRight("© 2031 Qorvix"));
    const auto &maker = makerPresentation();
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(maker.channels.size(), 3);
    EXPECT_EQ(maker.channels[0].service, "WhatsApp");
    EXPECT_EQ(maker.channels[1].detail.front(), '@');
    EXPECT_EQ(maker.paragraphs.size(), 6);
}

}  // namespace
}  // namespace rivanta::test
