#include "store/hotel_store.h"
#include "store/json_file_preferences.h"
#include "store/json_text.h"
#include "support/qt_test_support.h"
#include "support/write_failures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rivanta::test {
namespace {

// A file that cannot be opened gives an empty array, just as an empty file does, so a check
// against expected bytes fails instead of crashing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and returns only from this helper, not from the test that
// calls it. The QFile closes on return, so the bytes are there for the next reader.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class JsonFilePreferencesTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test sees another's files.
    QTemporaryDir dir;
    // The Rivanta folder does not exist at first: tests that lay down a file must create it, the
    // others leave that to the store.
    QString path() const { return dir.filePath("Rivanta/preferences.json"); }
};

TEST_F(JsonFilePreferencesTest, MissingFileIsEmptyAndWritesCreateItOwnerOnly)
{
    JsonFilePreferences prefs(path());
    EXPECT_EQ(prefs.getString(kDataKey), std::nullopt);
    EXPECT_FALSE(QFile::exists(path()));

    QFuture<bool> a = prefs.setString(kThemeKey, std::string("dark"));
    QFuture<bool> b = prefs.setString(kDataKey, std::string(R"({"rooms":[]})"));
    ASSERT_TRUE(waitFor(b));
    EXPECT_TRUE(a.result());
    EXPECT_TRUE(b.result());
    EXPECT_EQ(readAll(path()), QByteArray(R"({"rivanta_theme":"dark","rivanta_data_v2":"{\"rooms\":[]}"})"));
    EXPECT_TRUE(ownerOnly(path()));

    // A second opening reads back what was written.
    JsonFilePreferences again(path());
    EXPECT_EQ(again.getString(kDataKey), std::optional<std::string>(R"({"rooms":[]})"));
    EXPECT_EQ(again.getString(kThemeKey), std::optional<std::string>("dark"));
}

TEST_F(JsonFilePreferencesTest, ReplacesTheFileAndTightensItsMode)
{
    QDir().mkpath(dir.filePath("Rivanta"));
    writeFile(path(), R"({"other":"kept","rivanta_theme":"light"})");
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    JsonFilePreferences prefs(path());
    ASSERT_TRUE(waitFor(prefs.setString(kThemeKey, std::string("dark"))));
    EXPECT_EQ(readAll(path()), QByteArray(R"({"other":"kept","rivanta_theme":"dark"})"));
    EXPECT_TRUE(ownerOnly(path()));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.filePath("Rivanta")).entryList(QDir::Files), QStringList{"preferences.json"});
}

TEST_F(JsonFilePreferencesTest, CompletionsArriveInCallOrderOnTheCallingThread)
{
    JsonFilePreferences prefs(path());
    std::vector<int> order;
    QFuture<bool> last;
    for (int i = 0; i < 20; ++i) {
        last = prefs.setString("k", std::to_string(i));
        // Without a context, then() runs the continuation on the thread that finishes the future,
        // or at once if it is already finished. The thread check therefore covers the store's own
        // delivery, and the vector needs no lock.
        last.then([&order, i](bool) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            order.push_back(i);
        });
    }
    // The continuations hold the vector by reference, so the test must not go on before all twenty
    // have run.
    ASSERT_TRUE(waitUntil([&] { return order.size() == 20; }));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_EQ(prefs.getString("k"), std::optional<std::string>("19"));
}

TEST_F(JsonFilePreferencesTest, AFailedWriteIsReportedAsFalse)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "a folder's read-only mark does not keep files from being written into it on Windows; "
                    "the next test covers a place that cannot be written";
#else
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    QDir().mkpath(dir.filePath("Rivanta"));
    writeFile(path(), R"({"rivanta_theme":"light"})");
    ::chmod(dir.filePath("Rivanta").toLocal8Bit().constData(), 0500);
    JsonFilePreferences prefs(path());
    QFuture<bool> write = prefs.setString(kThemeKey, std::string("dark"));
    ASSERT_TRUE(waitFor(write));
    EXPECT_FALSE(write.result());
    ::chmod(dir.filePath("Rivanta").toLocal8Bit().constData(), 0700);
    EXPECT_EQ(readAll(path()), QByteArray(R"({"rivanta_theme":"light"})"));
#endif
}

TEST_F(JsonFilePreferencesTest, AnUnwritablePlaceIsReportedAsFalse)
{
    // A regular file where the folder should be: no user, root included, can write below it.
    writeFile(dir.filePath("Rivanta"), "not a folder");
    // Opening must not throw here: the failure is reported only through the write's future.
    JsonFilePreferences prefs(path());
    QFuture<bool> write = prefs.setString(kThemeKey, std::string("dark"));
    ASSERT_TRUE(waitFor(write));
    EXPECT_FALSE(write.result());
}

// A value of many megabytes, as read and as written in the file.
std::pair<std::string, std::string> longValue()
{
    std::string big;
    for (int i = 0; big.size() < (12 << 20); ++i)
        big += i % 2 ? "{\"guest\":\"نزيل\"}," : "line\\\n ";
    std::string escaped;
    jsontext::appendEscaped(escaped, big);
    return {big, escaped};
}

TEST_F(JsonFilePreferencesTest, ACorruptFileIsRefusedAndLeftUntouched)
{
    QDir().mkpath(dir.filePath("Rivanta"));
    for (const QByteArray &bytes : {QByteArray("{\"rivanta_data_v2\": \"{\\\"rooms\\\""), QByteArray("[]"),
                                    QByteArray(""), QByteArray(R"({"rivanta_data_v2":{"rooms":[]}})"),
                                    QByteArray("\xff\xfe{}"),
                                    // A key given twice: one of the values would go unseen.
                                    QByteArray(R"({"rivanta_data_v2":"{}","rivanta_theme":"dark","rivanta_data_v2":"{}"})"),
                                    QByteArray(R"({ "rivanta_theme": "dark", "rivanta_theme": "light" })"),
                                    "{\"rivanta_data_v2\":\"" + QByteArray::fromStdString(longValue().second) +
                                        "\",\"rivanta_data_v2\":\"{}\"}"}) {
        SCOPED_TRACE(bytes.left(120).toStdString());
        writeFile(path(), bytes);
        EXPECT_THROW(JsonFilePreferences{path()}, PreferencesError);
        EXPECT_EQ(readAll(path()), bytes);
    }
}

// The file is mapped and its pages let go as they are read. A file the quick reader gives up on
// late, after a value of many megabytes, is read again whole by the full reader, and every value
// comes out as written.
TEST_F(JsonFilePreferencesTest, AFileGivenUpOnLateIsReadAgainWhole)
{
    QDir().mkpath(dir.filePath("Rivanta"));
    const auto [big, escaped] = longValue();
    // The space after the comma is not the writer's layout.
    const QByteArray bytes = "{\"big\":\"" + QByteArray::fromStdString(escaped) + "\", \"theme\":\"dark\"}";
    writeFile(path(), bytes);
    JsonFilePreferences preferences(path());
    EXPECT_TRUE(preferences.getString("big") == big);
    EXPECT_EQ(preferences.getString("theme"), "dark");
    EXPECT_EQ(readAll(path()), bytes);
}

// A long value is kept in the parts its threads read: together they are the value, and a write
// of another key puts it back in the file as it was.
TEST_F(JsonFilePreferencesTest, ALongValueIsKeptInItsPartsAndWrittenBackAsItWas)
{
    QDir().mkpath(dir.filePath("Rivanta"));
    const auto [big, escaped] = longValue();
    writeFile(path(), "{\"big\":\"" + QByteArray::fromStdString(escaped) + "\",\"theme\":\"dark\"}");
    JsonFilePreferences preferences(path());
    const TextParts parts = preferences.getParts("big");
    if (jsontext::helperThreads() > 0) {
        EXPECT_GT(parts.size(), 1u);
    }
    std::string joined;
    for (const auto &part : parts)
        joined += *part;
    EXPECT_TRUE(joined == big);
    EXPECT_TRUE(preferences.getString("big") == big);
    EXPECT_EQ(preferences.getParts("theme").size(), 1u);
    EXPECT_TRUE(preferences.getParts("none").empty());
    ASSERT_TRUE(waitFor(preferences.setString("theme", std::string("light"))));
    EXPECT_EQ(readAll(path()), "{\"big\":\"" + QByteArray::fromStdString(escaped) + "\",\"theme\":\"light\"}");
}

// Hands over a value in chunks, in the order given. The views point into m_pieces, so they hold
// only while this object lives.
class Pieces : public TextPieces {
public:
    explicit Pieces(std::vector<std::string> pieces) : m_pieces(std::move(pieces)) {}
    void forEach(const std::function<void(std::string_view)> &piece) const override
    {
        for (const std::string &text : m_pieces)
            piece(text);
    }

private:
    std::vector<std::string> m_pieces;
};

TEST_F(JsonFilePreferencesTest, AWriteThatFailsOnTheDeviceIsFalseAndTheFileStays)
{
    QDir().mkpath(dir.filePath("Rivanta"));
    const QByteArray before = R"({"rivanta_theme":"light","rivanta_data_v2":"{}"})";
    // A small value stays below Qt's own write buffer; the large one goes out in several writes.
    const std::vector<std::string> large(5, std::string(600000, 'x'));
    struct Case {
        const char *name;
        qint64 room;
        std::vector<std::string> pieces;
    };
    // Room is in bytes. With "dark" the new file text is 47 bytes, so 20 cuts it short. With five
    // pieces of 600,000 it is 43 + 3,000,000 = 3,000,043 bytes, so 3,000,040 leaves it three
    // short.
    const Case cases[] = {
        {"small, no room", 0, {"dark"}},
        {"small, cut short", 20, {"dark"}},
        {"large, no room", 0, large},
        {"large, the second write cut short", 1500000, large},
        {"large, the last write a few bytes short", 3000040, large},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(), before);
        JsonFilePreferences prefs(path(), deviceWithRoom(c.room));
        QFuture<bool> write = prefs.setPieces(kThemeKey, std::make_shared<Pieces>(c.pieces));
        ASSERT_TRUE(waitFor(write));
        EXPECT_FALSE(write.result());
        EXPECT_EQ(readAll(path()), before);
        // Hidden entries and folders are listed too, so a leftover temporary file shows up even
        // under a dot name.
        EXPECT_EQ(QDir(dir.filePath("Rivanta")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"preferences.json"});
    }
}

TEST(JsonFilePreferencesOnAFullDisk, TheThemeSwitchFailsAndTheFileStaysByteForByte)
{
    TinyDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.refusal();
    const QString path = disk.filePath("Rivanta/preferences.json");
    {
        // The inner scope closes this store before the disk is filled, so none of its writes is
        // still under way.
        JsonFilePreferences prefs(path);
        // This value has to be written again along with the theme, so even a four-letter change
        // needs room for more than 6,000 bytes.
        ASSERT_TRUE(waitFor(prefs.setString(kDataKey, std::string(6000, 'h'))));
    }
    const QByteArray before = readAll(path);
    disk.fill();

    JsonFilePreferences prefs(path);
    QFuture<bool> write = prefs.setString(kThemeKey, std::string("dark"));
    ASSERT_TRUE(waitFor(write));
    EXPECT_FALSE(write.result());
    EXPECT_EQ(readAll(path), before);
}

// The folder or file this run opened is no longer at its path (moved aside while the program ran,
// deleted, or another copy has begun a hotel of its own there): every write is refused, and
// nothing at either place is written over.
TEST_F(JsonFilePreferencesTest, AWriteIsRefusedOnceTheFolderOrFileIsNoLongerTheOneOpened)
{
    const QString folder = dir.filePath("Rivanta");
    const QString moved = dir.filePath("Rivanta-moved");
    const QByteArray ours = R"({"rivanta_data_v2":"ours"})";
    const QByteArray theirs = R"({"rivanta_data_v2":"theirs"})";
    const struct {
        const char *what;
        std::function<void()> change;
        QByteArray expectedAtPath;  // empty: nothing there
        bool folderThere;
    } cases[] = {
        {"folder moved", [&] { ASSERT_TRUE(QDir().rename(folder, moved)); }, {}, false},
        {"folder moved, a new hotel begun in its place",
         [&] {
             ASSERT_TRUE(QDir().rename(folder, moved));
             ASSERT_TRUE(QDir().mkpath(folder));
             writeFile(path(), theirs);
         },
         theirs, true},
        {"folder deleted", [&] { ASSERT_TRUE(QDir(folder).removeRecursively()); }, {}, false},
        {"file replaced", [&] { ASSERT_TRUE(writeFileAtomically(path(), theirs)); }, theirs, true},
        {"file deleted", [&] { ASSERT_TRUE(QFile::remove(path())); }, {}, true},
    };
    for (const auto &c : cases) {
        QDir(folder).removeRecursively();
        QDir(moved).removeRecursively();
        QDir().mkpath(folder);
        writeFile(path(), ours);
        JsonFilePreferences prefs(path());
        // A write of its own first: the file it replaces is still the one it opened.
        ASSERT_TRUE(waitFor(prefs.setString(kThemeKey, std::string("dark")))) << c.what;
        const QByteArray written = readAll(path());
        c.change();

        for (int i = 0; i < 2; ++i) {
            QFuture<bool> write = prefs.setString(kDataKey, std::string("changed"));
            ASSERT_TRUE(waitFor(write)) << c.what;
            try {
                write.result();
                ADD_FAILURE() << c.what << ": written";
            } catch (const WriteError &error) {
                EXPECT_EQ(error.message(), kDataFolderMoved) << c.what;
            }
        }
        EXPECT_EQ(readAll(path()), c.expectedAtPath) << c.what;
        EXPECT_EQ(QFileInfo::exists(folder), c.folderThere) << c.what << ": the folder made again";
        if (QFileInfo::exists(moved)) {
            EXPECT_EQ(readAll(QDir(moved).filePath("preferences.json")), written) << c.what;
        }
    }
}

// Put back where it was, the folder is the one opened again, and writes go on.
TEST_F(JsonFilePreferencesTest, AFolderMovedBackIsWrittenAgain)
{
    QDir().mkpath(dir.filePath("Rivanta"));
    writeFile(path(), R"({"rivanta_theme":"light"})");
    JsonFilePreferences prefs(path());
    ASSERT_TRUE(QDir().rename(dir.filePath("Rivanta"), dir.filePath("aside")));
    QFuture<bool> refused = prefs.setString(kThemeKey, std::string("dark"));
    ASSERT_TRUE(waitFor(refused));
    EXPECT_THROW(refused.result(), WriteError);
    ASSERT_TRUE(QDir().rename(dir.filePath("aside"), dir.filePath("Rivanta")));
    QFuture<bool> written = prefs.setString(kThemeKey, std::string("dark"));
    ASSERT_TRUE(waitFor(written));
    EXPECT_TRUE(written.result());
    EXPECT_EQ(readAll(path()), QByteArray(R"({"rivanta_theme":"dark"})"));
}

// The store hands the reason on to whoever made the change, to be shown as it is.
TEST_F(JsonFilePreferencesTest, TheStoreReportsAMovedFolderAsAFailedWriteWithItsReason)
{
    QDir().mkpath(dir.filePath("Rivanta"));
    JsonFilePreferences prefs(path());
    HotelStore store(prefs);
    store.load();
    ASSERT_TRUE(QDir().rename(dir.filePath("Rivanta"), dir.filePath("aside")));
    QFuture<void> change = store.toggleTheme();
    ASSERT_TRUE(waitFor(change));
    EXPECT_EQ(failureOf(change), std::optional<QString>(kDataFolderMoved));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Rivanta")));
}

TEST_F(JsonFilePreferencesTest, PendingWritesFinishBeforeTheStoreCloses)
{
    {
        JsonFilePreferences prefs(path());
        // The futures are dropped, so only the destructor at the end of this scope can wait for
        // the writes. Of "0" to "4" the last one stays.
        for (int i = 0; i < 5; ++i)
            prefs.setString("k", std::to_string(i));
    }
    EXPECT_EQ(readAll(path()), QByteArray(R"({"k":"4"})"));
}

}  // namespace
}  // namespace rivanta::test
