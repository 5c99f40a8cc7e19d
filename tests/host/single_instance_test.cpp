// One running copy per data folder: the guard on its own, then the real program started twice.

#include "single_instance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace rivanta::test {
namespace {

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 15000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

// Runs the asking side on a thread of its own: the answering side needs this thread's loop.
bool askFromAnotherThread(SingleInstance &asker)
{
    std::atomic<int> answered{-1};
    std::thread caller([&] { answered = asker.askFirstToRaise(5000) ? 1 : 0; });
    waitUntil([&] { return answered != -1; }, 10000);
    caller.join();
    return answered == 1;
}

TEST(SingleInstanceTest, SecondClaimOnAFolderAsksTheFirstToRaise)
{
    QTemporaryDir root;
    const QString folder = root.filePath("a/Rivanta");  // created by the claim
    SingleInstance first(folder);
    ASSERT_EQ(first.claim(), SingleInstance::Role::First);
    EXPECT_TRUE(QFileInfo::exists(first.lockFilePath()));
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    SingleInstance second(folder);
    EXPECT_EQ(second.claim(), SingleInstance::Role::Second);
    EXPECT_TRUE(askFromAnotherThread(second));
    EXPECT_EQ(raised.count(), 1);

    // Another folder is another copy's business, with a socket of its own.
    SingleInstance elsewhere(root.filePath("b"));
    EXPECT_EQ(elsewhere.claim(), SingleInstance::Role::First);
    EXPECT_NE(elsewhere.serverName(), first.serverName());
}

TEST(SingleInstanceTest, ALongRunningCopyKeepsItsLock)
{
    QTemporaryDir root;
    SingleInstance first(root.path());
    ASSERT_EQ(first.claim(), SingleInstance::Role::First);
    // Hours of running leave the lock file old; its owner is alive, so it still counts.
    QFile lock(first.lockFilePath());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-6 * 3600), QFileDevice::FileModificationTime));
    lock.close();

    SingleInstance second(root.path());
    EXPECT_EQ(second.claim(), SingleInstance::Role::Second);
}

TEST(SingleInstanceTest, NoAnswerWhenTheLockHolderDoesNotListen)
{
    QTemporaryDir root;
    QLockFile holder(QDir(root.path()).filePath(SingleInstance::kLockFileName));
    ASSERT_TRUE(holder.tryLock(0));
    SingleInstance second(root.path());
    EXPECT_EQ(second.claim(), SingleInstance::Role::Second);
    EXPECT_FALSE(second.askFirstToRaise(400));
}

TEST(SingleInstanceTest, AFolderThatCannotBeMadeRunsUnguarded)
{
    QTemporaryDir root;
    QFile file(root.filePath("plain-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SingleInstance guard(root.filePath("plain-file/Rivanta"));
    EXPECT_EQ(guard.claim(), SingleInstance::Role::Unguarded);
}

// What a power cut or a stray copy can leave in the lock's place, with no copy running.
TEST(SingleInstanceTest, ADamagedLockIsTakenOverUnlessSomethingElseSitsThere)
{
    const struct {
        const char *what;
        std::function<void(const QString &)> plant;
        SingleInstance::Role expected;
    } cases[] = {
        {"empty", [](const QString &path) { QFile(path).open(QIODevice::WriteOnly); }, SingleInstance::Role::First},
        {"junk",
         [](const QString &path) {
             QFile file(path);
             file.open(QIODevice::WriteOnly);
             file.write(QByteArray("\x00\xff\xfe garbage\n\n\n", 15));
         },
         SingleInstance::Role::First},
        {"folder", [](const QString &path) { QDir().mkpath(path); }, SingleInstance::Role::Blocked},
    };
    for (const auto &c : cases) {
        QTemporaryDir root;
        SingleInstance guard(root.path());
        c.plant(guard.lockFilePath());
        EXPECT_EQ(guard.claim(), c.expected) << c.what;
        if (c.expected == SingleInstance::Role::First) {
            qint64 pid = 0;
            QString host, app;
            EXPECT_TRUE(QLockFile(guard.lockFilePath()).getLockInfo(&pid, &host, &app)) << c.what;
            EXPECT_EQ(pid, QCoreApplication::applicationPid()) << c.what;
        }
    }
}

// An unreadable lock is only damaged when nobody holds it: a live copy keeps its folder.
TEST(SingleInstanceTest, AnUnreadableLockWithALiveOwnerIsKept)
{
    QTemporaryDir root;
    SingleInstance first(root.path());
    ASSERT_EQ(first.claim(), SingleInstance::Role::First);
    QFile lock(first.lockFilePath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lock.close();
    SingleInstance second(root.path());
    EXPECT_EQ(second.claim(), SingleInstance::Role::Second);

    // A copy that has created its lock file and not yet written it or started listening.
    QTemporaryDir other;
    QLockFile holder(QDir(other.path()).filePath(SingleInstance::kLockFileName));
    ASSERT_TRUE(holder.tryLock(0));
    QFile(holder.fileName()).open(QIODevice::WriteOnly | QIODevice::Truncate);
    SingleInstance late(other.path());
    EXPECT_EQ(late.claim(), SingleInstance::Role::Second);
    EXPECT_TRUE(QFileInfo(holder.fileName()).isFile());
}

// The real program, offscreen, on a data folder of the test's own.
class RivantaProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The test names the program's socket the way the program does, from the same folder.
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(dataFolder()));
        QFile data(dataFile());
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write(R"({"rivanta_data_v2":"{\"floors\":[{\"id\":1,\"number\":1,\"name\":\"F1\"}],)"
                   R"(\"rooms\":[{\"id\":1,\"number\":\"101\",\"capacity\":2,\"price\":50000,)"
                   R"(\"status\":\"available\",\"floorId\":1}],\"reservations\":[]}","rivanta_theme":"dark"})");
    }

    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        for (QProcess *process : started) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
            delete process;
        }
    }

    QString dataFolder() const { return home.filePath("Rivanta"); }
    QString dataFile() const { return home.filePath("Rivanta/preferences.json"); }

    QProcess *start()
    {
        auto *process = new QProcess;
        started.push_back(process);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", home.path());
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_QUICK_BACKEND", "software");
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(RIVANTA_PROGRAM), {});
        EXPECT_TRUE(process->waitForStarted(5000));
        return process;
    }

    // Up means answering on its socket, which it does from its event loop, once the data is
    // loaded and the window built.
    void waitUntilUp()
    {
        SingleInstance probe(dataFolder());
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(probe.serverName()); }));
        ASSERT_TRUE(probe.askFirstToRaise(20000));
    }

    // A later start: must leave on its own, with exit code 0, after the first one answered.
    void expectSecondStartLeaves()
    {
        QProcess *second = start();
        ASSERT_TRUE(second->waitForFinished(15000));
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_TRUE(second->readAllStandardError().contains("its window was brought to the front"));
    }

    QTemporaryDir home;
    QTemporaryDir runtime;
    QByteArray savedRuntime;
    std::vector<QProcess *> started;
};

TEST_F(RivantaProgramTest, SecondCopyLeavesTheFirstRunningAndTheDataUntouched)
{
    QProcess *first = start();
    waitUntilUp();
    QThread::msleep(300);  // any write the first copy queued while loading has landed
    QFile data(dataFile());
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray before = data.readAll();
    const QDateTime modified = QFileInfo(dataFile()).lastModified();
    data.close();

    expectSecondStartLeaves();

    EXPECT_EQ(first->state(), QProcess::Running);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.readAll(), before);
    EXPECT_EQ(QFileInfo(dataFile()).lastModified(), modified);
    // Nothing beside the data either: no temporary file of an interrupted write.
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // data and lock
}

TEST_F(RivantaProgramTest, LockLeftByAKilledCopyDoesNotBlockTheNextStart)
{
    QProcess *crashed = start();
    waitUntilUp();
    crashed->kill();
    ASSERT_TRUE(crashed->waitForFinished(5000));
    SingleInstance probe(dataFolder());
    ASSERT_TRUE(QFileInfo::exists(probe.lockFilePath()));  // left behind, or this proves nothing
    ASSERT_TRUE(QFileInfo::exists(probe.serverName()));

    QProcess *next = start();
    // It keeps running: it took the lock over instead of deferring to the dead copy.
    EXPECT_FALSE(next->waitForFinished(3000));
    ASSERT_EQ(next->state(), QProcess::Running);
    // And it answers on the socket the dead copy left behind.
    expectSecondStartLeaves();
    EXPECT_EQ(next->state(), QProcess::Running);
}

TEST_F(RivantaProgramTest, AnEmptyLockLeftByAPowerCutDoesNotBlockTheStart)
{
    QFile lock(QDir(dataFolder()).filePath(SingleInstance::kLockFileName));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    QProcess *next = start();
    EXPECT_FALSE(next->waitForFinished(3000));
    ASSERT_EQ(next->state(), QProcess::Running);
    expectSecondStartLeaves();
}

TEST_F(RivantaProgramTest, AFolderInTheLockFilesPlaceStopsTheStartWithAnError)
{
    ASSERT_TRUE(QDir().mkpath(QDir(dataFolder()).filePath(SingleInstance::kLockFileName)));
    QProcess *blocked = start();
    // It says why on its error stream and waits on its message box, touching nothing.
    QByteArray said;
    EXPECT_TRUE(waitUntil([&] {
        said += blocked->readAllStandardError();
        return said.contains("is in the way of the lock file");
    }, 10000)) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(dataFolder()).filePath("rivanta.lock/preferences.json")));
}

}  // namespace
}  // namespace rivanta::test
