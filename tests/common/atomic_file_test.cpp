// The one writer every file goes through: what lands on disk, its mode, and what a failed write
// leaves behind.

#include "common/atomic_file.h"
#include "support/write_failures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace rivanta::test {
namespace {

// The placeholder keeps a missing file from passing for an empty one.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Sets the mode explicitly after writing, since the umask would otherwise decide it. A failed
// ASSERT here returns from this helper only; the calling test goes on.
void put(const QString &path, const QByteArray &bytes, QFile::Permissions mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, mode));
}

// Hidden and system entries are listed too, so a temporary file left behind shows up whatever its
// name.
QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

const QByteArray kOld("{\"rooms\":[\"the hotel as it was\"]}");
// This is 0644, unlike the 0600 of a committed file, so the mode alone tells whether the old file
// was replaced.
const QFile::Permissions kReadableByAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

class AtomicFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("data.json")); }
    QTemporaryDir dir;
};

TEST_F(AtomicFileTest, WritesThePiecesInOrderOwnerOnlyWhateverTheUmask)
{
#ifdef Q_OS_UNIX
    const ScopedUmask mask(022);
#endif
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over a file readable by all" : "a new file");
        if (existing)
            put(path(), kOld, kReadableByAll);
        AtomicFile file(path());
        ASSERT_TRUE(file.open());
#ifdef Q_OS_UNIX
        EXPECT_EQ(modeBits(path()), existing ? 0644u : mode_t(-1));  // nothing replaced yet
#endif
        EXPECT_TRUE(file.write("{\"a\":"));
        EXPECT_TRUE(file.write(QByteArray(100000, 'x')));
        EXPECT_TRUE(file.write(QByteArrayView()));
        EXPECT_TRUE(file.write("}"));
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(contentsOf(path()), "{\"a\":" + QByteArray(100000, 'x') + "}");
        EXPECT_TRUE(ownerOnly(path()));
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("data.json")});
        QFile::remove(path());
    }
}

TEST_F(AtomicFileTest, AFailedOrShortWriteLeavesTheOldFileAndNothingBesideIt)
{
    const QByteArray small(300, 's');
    const QByteArray large(200000, 'l');
    struct Case {
        const char *name;
        QByteArray bytes;
        qint64 room;
    };
    const Case cases[] = {
        {"small, no room", small, 0},
        {"small, cut short", small, 100},
        {"small, one byte short", small, small.size() - 1},
        {"large, no room", large, 0},
        {"large, cut short", large, 70000},
        {"large, one byte short", large, large.size() - 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        put(path(), kOld, kReadableByAll);
        EXPECT_FALSE(writeFileAtomically(path(), c.bytes, deviceWithRoom(c.room)));
        EXPECT_EQ(contentsOf(path()), kOld);
#ifdef Q_OS_UNIX
        EXPECT_EQ(modeBits(path()), 0644u);
#endif
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("data.json")});
    }
}

TEST_F(AtomicFileTest, OnceAPieceFailsNothingLaterIsTakenOrCommitted)
{
    put(path(), kOld, kReadableByAll);
    AtomicFile file(path(), deviceWithRoom(10));
    ASSERT_TRUE(file.open());
    // Exactly fills the ten bytes of room, so the next single byte is the first to fail.
    EXPECT_TRUE(file.write("0123456789"));
    EXPECT_FALSE(file.write("a"));
    // An empty piece succeeds on a healthy file, so a refusal here shows that the failure is
    // remembered.
    EXPECT_FALSE(file.write(""));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(contentsOf(path()), kOld);
}

TEST_F(AtomicFileTest, APlaceThatCannotBeWrittenFailsToOpen)
{
    put(dir.filePath(QStringLiteral("taken")), "a file, not a folder", kReadableByAll);
    // Three ways to fail: the parent folder is missing, the parent is a file, and the target is
    // itself a folder.
    for (const QString &place : {dir.filePath(QStringLiteral("missing/data.json")),
                                 dir.filePath(QStringLiteral("taken/data.json")), dir.path()}) {
        SCOPED_TRACE(place.toStdString());
        AtomicFile file(place);
        EXPECT_FALSE(file.open());
        // Writing and committing without a successful open must report failure too.
        EXPECT_FALSE(file.write("x"));
        EXPECT_FALSE(file.commit());
        EXPECT_FALSE(writeFileAtomically(place, "x"));
    }
}

// A limit on file size makes the system refuse writes as a full disk does, without privileges:
// Qt then reports the part written, or nothing at all when it had kept the bytes in its buffer.
TEST_F(AtomicFileTest, AWriteTheSystemRefusesIsNoticedAlsoWhenSmall)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows has no file size limit a process can set on itself; the failing devices cover a "
                    "refused write";
#else
    for (const qsizetype size : {qsizetype(100), qsizetype(16384), qsizetype(16385), qsizetype(300000)}) {
        SCOPED_TRACE(size);
        put(path(), kOld, kReadableByAll);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tight = old;
        tight.rlim_cur = 10;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
        const bool written = writeFileAtomically(path(), QByteArray(size, 'n'));
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(written);
        EXPECT_EQ(contentsOf(path()), kOld);
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("data.json")});
    }
#endif
}

// Someone reading the data file while it is replaced: a backup program, a scanner, a second look
// in an editor.
TEST_F(AtomicFileTest, AFileAnotherHandleHasOpenIsReplacedOrKeptWhole)
{
    put(path(), kOld, kReadableByAll);
    QFile reader(path());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    const bool written = writeFileAtomically(path(), "new");
#ifdef Q_OS_WIN
    // Windows replaces no file that is open without leave to delete it, and Qt and the C runtime
    // open them so: the write fails, and leaves the old file whole with nothing beside it.
    EXPECT_FALSE(written);
    EXPECT_EQ(contentsOf(path()), kOld);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("data.json")});
    EXPECT_EQ(reader.readAll(), kOld);
    reader.close();
    ASSERT_TRUE(writeFileAtomically(path(), "new"));
    EXPECT_EQ(contentsOf(path()), "new");
#else
    EXPECT_TRUE(written);
    EXPECT_EQ(reader.readAll(), kOld);
    EXPECT_EQ(contentsOf(path()), "new");
#endif
}

// Folders named in Arabic, as a hotel's own are: every step goes through the wide-character
// calls on Windows, and the file is still its user's alone.
TEST_F(AtomicFileTest, AnArabicFolderNameIsWrittenAndReadBack)
{
    const QString folder = dir.filePath(QStringLiteral("فندق النخيل/نسخ"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/بيانات.json");
    ASSERT_TRUE(writeFileAtomically(file, "{\"اسم\":\"غرفة\"}"));
    ASSERT_TRUE(writeFileAtomically(file, "{\"اسم\":\"جناح\"}"));
    EXPECT_EQ(contentsOf(file), QStringLiteral("{\"اسم\":\"جناح\"}").toUtf8());
    EXPECT_TRUE(ownerOnly(file));
    EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("بيانات.json")});
}

TEST(AtomicFileOnAFullDisk, ASmallOrLargeWriteFailsAndTheOldFileStaysByteForByte)
{
    TinyDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.refusal();
    const QString path = disk.filePath(QStringLiteral("data.json"));
    // The old file has to be written before fill() takes the remaining room.
    put(path, kOld, kReadableByAll);
    disk.fill();
    for (const qsizetype size : {qsizetype(1), qsizetype(6000), qsizetype(200000)}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(writeFileAtomically(path, QByteArray(size, 'n')));
        EXPECT_EQ(contentsOf(path), kOld);
    }
    // Success on the same path once the filler is gone shows that the lack of room caused the
    // failures, and that they left nothing blocking a later write.
    QFile::remove(disk.filePath(QStringLiteral("filler")));
    EXPECT_TRUE(writeFileAtomically(path, "room again"));
    EXPECT_EQ(contentsOf(path), "room again");
}

}  // namespace
}  // namespace rivanta::test
