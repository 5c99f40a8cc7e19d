// Files the user hands in (a backup to restore) and hands out (the spreadsheet export), with the
// data a hostile or careless file can hold.

#include "store/hotel_data.h"
#include "store/store_fixture.h"
#include "ui/pages/settings/data_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace rivanta::test {
namespace {

class DataFilesTest : public StoreFixture {
protected:
    QString path(const char *name) const { return dir.filePath(name); }

    void writeFile(const QString &file, const std::string &bytes) const
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), qint64(bytes.size()));
    }

    // Whether reading the backup at `file` was refused as unreadable; fails the test when the
    // reader is still waiting after a few seconds (and then gives a FIFO its writer, to end it).
    bool refused(const QString &file)
    {
        auto reading = std::async(std::launch::async, [&] {
            try {
                readBackup(file, clock);
            } catch (const LoadError &) {
                return true;
            }
            return false;
        });
        if (reading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            ADD_FAILURE() << "the reader is still waiting on " << file.toStdString();
            ::close(::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK));
        }
        return reading.get();
    }

    QTemporaryDir dir;
};

TEST_F(DataFilesTest, OnlyAPlainFileIsReadAsABackup)
{
    const QString fifo = path("pipe.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.json")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.json"));
    const struct {
        const char *name;
        QString file;
    } cases[] = {
        {"a device that never ends", "/dev/zero"},
        {"a link to it", path("zero.json")},
        {"a pipe no one writes to", fifo},
        {"a folder", path("folder.json")},
        {"nothing there", path("missing.json")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(refused(c.file));
    }

    // A link to a plain file is that file.
    openAndLoad(std::nullopt);
    writeFile(path("backup.json"), store->documentText());
    ASSERT_TRUE(QFile::link(path("backup.json"), path("link.json")));
    EXPECT_EQ(readBackup(path("link.json"), clock)->store.documentText(), store->documentText());
}

TEST_F(DataFilesTest, ABackupNestedPastTheLimitIsUnreadable)
{
    // A room carrying arrays within arrays, 60 000 deep: refused, not followed down. The
    // document, its room list and the room hold them: three levels more.
    const std::string before = R"({"floors":[],"rooms":[{"id":1,"number":"101","x":)";
    const std::string after = R"(}],"reservations":[]})";
    for (const std::size_t arrays : {std::size_t(60000), kMaxJsonNesting - 2, kMaxJsonNesting - 3}) {
        SCOPED_TRACE(arrays);
        writeFile(path("deep.json"), before + std::string(arrays, '[') + std::string(arrays, ']') + after);
        if (arrays + 3 > kMaxJsonNesting)
            EXPECT_TRUE(refused(path("deep.json")));
        else
            EXPECT_EQ(readBackup(path("deep.json"), clock)->store.rooms().size(), 1u);
    }
}

// A backup is read by the start's rules: a key the document gives twice, or more records than
// its text can be loaded with in bounded memory (a few megabytes of empty stays would take
// gigabytes), make it unreadable.
TEST_F(DataFilesTest, ABackupWithAKeyTwiceOrTooManyRecordsIsUnreadable)
{
    std::string emptyStays = R"({"rooms":[],"reservations":[{})";
    for (int i = 1; i < 600000; ++i)
        emptyStays += ",{}";
    emptyStays += "]}";
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"reservations twice", R"({"rooms":[],"reservations":[{"id":1}],"reservations":[]})"},
        {"rooms twice", R"({"rooms":[{"id":1,"number":"101"}],"reservations":[],"rooms":[]})"},
        {"empty stays", emptyStays},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path("backup.json"), c.text);
        EXPECT_TRUE(refused(path("backup.json")));
    }
}

// The cells a spreadsheet makes of the CSV text when it splits at `separator` and at line ends
// without minding quotes (as LibreOffice did when told to split at ";").
std::vector<QString> looseCells(const QByteArray &csv, QChar separator)
{
    std::vector<QString> cells;
    for (const QString &line : QString::fromUtf8(csv).split(QRegularExpression("[\r\n]"))) {
        for (QString cell : line.split(separator)) {
            while (cell.startsWith('"'))
                cell.remove(0, 1);
            cells.push_back(cell);
        }
    }
    return cells;
}

TEST_F(DataFilesTest, TheExportKeepsTheStoredBookingNumberAndStartsNoCellWithAFormula)
{
    // A booking number that is not the one the id and check-in would give.
    Json stay = stayJson(1741000000123456, "101", "2026-01-02T12:00:00.000", nullptr, Json::array(),
                         Json::object(), 60000, 1, "Ali;=2*21;");
    stay["bookingNumber"] = "B-2025-7654321";
    stay["idno"] = "x,+1\n@SUM(A1)";
    stay["phone"] = "1\t-2\r=3";
    openAndLoad(hotelText(Json::array(), Json::array({roomJson(1, "101", 1)}), Json::array({stay})));

    const QByteArray csv = reservationsCsv(*store);
    const QString row = QString::fromUtf8(csv).section("\r\n", 1, 1);
    EXPECT_TRUE(row.startsWith("\"B-2025-7654321\",\"Ali;'=2*21;\",")) << row.toStdString();
    for (const QChar separator : {QChar(','), QChar(';'), QChar('\t')}) {
        for (const QString &cell : looseCells(csv, separator)) {
            SCOPED_TRACE(QString(separator).toStdString());
            EXPECT_FALSE(!cell.isEmpty() && QStringLiteral("=+-@").contains(cell.front())) << cell.toStdString();
        }
    }
}

TEST_F(DataFilesTest, AmountsTooLargeForADoubleAreExportedFromTheRate)
{
    clock.set(at("2025-03-03T11:00"));  // the third day of the stay
    openAndLoad(hotelText(Json::array(), Json::array({roomJson(1, "101", 1, 1e308)}),
                          Json::array({stayJson(1, "101", "2025-03-01T10:00:00.000", nullptr, {1}, {}, 1e308)})));
    const QStringList row = QString::fromUtf8(reservationsCsv(*store)).section("\r\n", 1, 1).split(',');
    ASSERT_EQ(row.size(), 18);
    // Days, rate, total, paid, remaining.
    EXPECT_EQ(row.mid(9, 5), (QStringList{"\"3\"", "\"1e+308\"", "\"3e+308\"", "\"1e+308\"", "\"2e+308\""}));
}

}  // namespace
}  // namespace rivanta::test
