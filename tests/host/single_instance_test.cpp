// One running copy per data folder: the guard on its own, then the real program started twice.

#include "single_instance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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

// An environment variable set for one test and put back after it.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// Another user's process listening at `path` and answering "ok" to anything: what a user could
// leave at a predictable name. The socket is bound here and listened on as that user (the peer's
// credentials are the listener's).
class ForeignListener {
public:
    explicit ForeignListener(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        m_pid = ::fork();
        if (m_pid != 0)
            return;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0 || ::listen(fd, 8) != 0)
            ::_exit(1);
        for (;;) {
            const int client = ::accept(fd, nullptr, nullptr);
            char line[64];
            if (client >= 0 && ::read(client, line, sizeof line) >= 0 && ::write(client, "ok\n", 3) == 3)
                ::close(client);
        }
    }
    ~ForeignListener()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

// The socket's folder is this user's alone: the runtime folder when it is private, else a folder
// of the user's cache made private; never the shared temporary folder.
TEST(SingleInstanceSocketTest, TheSocketLivesInAFolderOnlyThisUserCanEnter)
{
    QTemporaryDir root, cache;
    ScopedEnv cacheHome("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    const QString shared = root.filePath("shared");
    const QString privateRuntime = root.filePath("private");
    ASSERT_TRUE(QDir().mkpath(shared) && QDir().mkpath(privateRuntime));
    ::chmod(QFile::encodeName(shared).constData(), 01777);
    ::chmod(QFile::encodeName(privateRuntime).constData(), 0700);
    const struct {
        const char *what;
        QByteArray runtime;
        QString expectedFolder;
    } cases[] = {
        {"no runtime folder", QByteArray(), cache.filePath("Rivanta/sockets")},
        {"a runtime folder open to all", shared.toLocal8Bit(), cache.filePath("Rivanta/sockets")},
        {"a runtime folder that does not exist", root.filePath("missing").toLocal8Bit(),
         cache.filePath("Rivanta/sockets")},
        {"a private runtime folder", privateRuntime.toLocal8Bit(), privateRuntime},
    };
    for (const auto &c : cases) {
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        SingleInstance first(root.filePath("data"));
        ASSERT_EQ(first.claim(), SingleInstance::Role::First) << c.what;
        const QFileInfo socket(first.serverName());
        EXPECT_TRUE(socket.isAbsolute()) << c.what << ": " << first.serverName().toStdString();
        EXPECT_EQ(socket.absolutePath(), c.expectedFolder) << c.what;
        EXPECT_TRUE(socket.exists()) << c.what;
        EXPECT_EQ(modeOf(socket.absolutePath()) & 07777, 0700u) << c.what;
        EXPECT_EQ(socket.ownerId(), ::geteuid()) << c.what;

        SingleInstance second(root.filePath("data"));
        EXPECT_EQ(second.claim(), SingleInstance::Role::Second) << c.what;
        EXPECT_TRUE(askFromAnotherThread(second)) << c.what;
    }
}

// A listener of another user at the socket's name is not a running copy: it neither keeps a
// damaged lock from being taken over nor stands in for the first copy's answer.
TEST(SingleInstanceSocketTest, AListenerOfAnotherUserIsNotTrusted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to listen as another user";
    QTemporaryDir root, runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString folder = root.filePath("data");
    ASSERT_TRUE(QDir().mkpath(folder));
    SingleInstance probe(folder);
    ForeignListener listener(probe.serverName());
    ASSERT_TRUE(waitUntil([&] {
        QLocalSocket socket;
        socket.connectToServer(probe.serverName());
        return socket.waitForConnected(100);
    }));

    // A lock held by a copy still starting: the answer must come from that copy, not the stranger.
    {
        QLockFile holder(probe.lockFilePath());
        ASSERT_TRUE(holder.tryLock(0));
        SingleInstance second(folder);
        ASSERT_EQ(second.claim(), SingleInstance::Role::Second);
        EXPECT_FALSE(second.askFirstToRaise(1000));
    }
    // An empty lock that a power cut left, no copy running.
    QFile(probe.lockFilePath()).open(QIODevice::WriteOnly);
    SingleInstance next(folder);
    EXPECT_EQ(next.claim(), SingleInstance::Role::First);
}

// A copy whose data folder was moved aside while it ran keeps its socket and goes on answering;
// a start on the new folder of the same name is a first copy of its own with another socket.
TEST(SingleInstanceSocketTest, AFolderMovedAsideKeepsItsCopysSocket)
{
    QTemporaryDir root, runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString folder = root.filePath("Rivanta");
    auto first = std::make_unique<SingleInstance>(folder);
    ASSERT_EQ(first->claim(), SingleInstance::Role::First);
    const QString firstSocket = first->serverName();
    QSignalSpy raised(first.get(), &SingleInstance::raiseRequested);
    ASSERT_TRUE(QDir().rename(folder, root.filePath("Rivanta-moved")));

    SingleInstance next(folder);
    ASSERT_EQ(next.claim(), SingleInstance::Role::First);
    EXPECT_NE(next.serverName(), firstSocket);
    EXPECT_TRUE(QFileInfo::exists(firstSocket));
    std::atomic<int> answered{-1};
    std::thread caller([&] {
        QLocalSocket socket;
        socket.connectToServer(firstSocket);
        bool ok = socket.waitForConnected(3000) && socket.write("raise\n") == 6;
        while (ok && !socket.canReadLine() && socket.waitForReadyRead(3000)) {
        }
        answered = ok && socket.canReadLine() && socket.readLine() == "ok\n";
    });
    waitUntil([&] { return answered != -1; }, 10000);
    caller.join();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(raised.count(), 1);

    // The first copy's end takes neither the new copy's lock nor its socket with it.
    first.reset();
    EXPECT_TRUE(QFileInfo::exists(next.lockFilePath()));
    EXPECT_TRUE(QFileInfo::exists(next.serverName()));
    EXPECT_TRUE(QFileInfo::exists(root.filePath("Rivanta-moved/rivanta.lock")));

    // And a later start on the new folder reaches the new copy.
    QSignalSpy raisedNext(&next, &SingleInstance::raiseRequested);
    SingleInstance third(folder);
    EXPECT_EQ(third.claim(), SingleInstance::Role::Second);
    EXPECT_TRUE(askFromAnotherThread(third));
    EXPECT_EQ(raisedNext.count(), 1);
}

// A lock file deleted by hand while its copy runs: the copy still answers on the folder's socket,
// so a later start defers to it and leaves its socket alone.
TEST(SingleInstanceSocketTest, ACopyThatAnswersIsTheFirstEvenWithoutItsLockFile)
{
    QTemporaryDir root, runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    SingleInstance first(root.path());
    ASSERT_EQ(first.claim(), SingleInstance::Role::First);
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    ASSERT_TRUE(QFile::remove(first.lockFilePath()));

    SingleInstance second(root.path());
    EXPECT_EQ(second.claim(), SingleInstance::Role::Second);
    EXPECT_TRUE(QFileInfo::exists(first.serverName()));
    EXPECT_TRUE(askFromAnotherThread(second));
    EXPECT_EQ(raised.count(), 1);
}

// What else may sit in the lock's place: none of these is a lock of a running copy, and none may
// stop the start without a word or hang it.
TEST(SingleInstanceTest, OddLockFilesAreTakenOverOrBlockTheStartWithAReason)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char *what;
        bool needsRoot;
        std::function<void(const QString &lock, const QString &elsewhere)> plant;
        SingleInstance::Role expected;
    } cases[] = {
        {"a dangling link", false,
         [](const QString &lock, const QString &elsewhere) { QFile::link(elsewhere + "/nothing", lock); },
         SingleInstance::Role::First},
        {"a link to a file elsewhere", false,
         [](const QString &lock, const QString &elsewhere) {
             QFile target(elsewhere + "/kept");
             target.open(QIODevice::WriteOnly);
             target.write("12\nrivanta\nhost\n");
             target.close();
             QFile::link(target.fileName(), lock);
         },
         SingleInstance::Role::First},
        {"a socket", false,
         [](const QString &lock, const QString &) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, QFile::encodeName(lock).constData(), sizeof address.sun_path - 1);
             ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
             ::close(fd);
         },
         SingleInstance::Role::First},
        // Shut to its own user, who is not the administrator (for whom no mode shuts anything).
        {"our own lock made unreadable", false,
         [](const QString &lock, const QString &) {
             QFile file(lock);
             file.open(QIODevice::WriteOnly);
             file.write("999999\nrivanta\n" + QSysInfo::machineHostName().toUtf8() + "\n");
             file.close();
             ::chmod(QFile::encodeName(lock).constData(), 0);
         },
         SingleInstance::Role::First},
        // Another user's lock (left by a start as the administrator) that nobody holds any more.
        {"another user's lock, its owner gone", true,
         [](const QString &lock, const QString &) {
             QFile file(lock);
             file.open(QIODevice::WriteOnly);
             file.write("999999\nrivanta\n" + QSysInfo::machineHostName().toUtf8() + "\n");
             file.close();
             ASSERT_EQ(::chown(QFile::encodeName(lock).constData(), 65534, 65534), 0);
             ::chmod(QFile::encodeName(lock).constData(), 0644);
         },
         SingleInstance::Role::First},
    };
    for (const auto &c : cases) {
        if (c.needsRoot && !root)
            continue;
        QTemporaryDir data, elsewhere;
        SingleInstance guard(data.path());
        c.plant(guard.lockFilePath(), elsewhere.path());
        ASSERT_TRUE(QFileInfo(guard.lockFilePath()).isSymLink() || QFileInfo::exists(guard.lockFilePath())) << c.what;
        const mode_t oldMask = ::umask(022);
        EXPECT_EQ(guard.claim(), c.expected) << c.what;
        ::umask(oldMask);
        const QFileInfo lock(guard.lockFilePath());
        EXPECT_TRUE(lock.isFile() && !lock.isSymLink()) << c.what;
        EXPECT_EQ(lock.ownerId(), ::geteuid()) << c.what;
        EXPECT_EQ(modeOf(lock.filePath()) & 0777, 0600u) << c.what;
        // A link's target is never what is removed or written.
        if (QFileInfo::exists(elsewhere.filePath("kept"))) {
            QFile kept(elsewhere.filePath("kept"));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), "12\nrivanta\nhost\n") << c.what;
        }
    }
}

// Another user's copy that still holds its lock: the start is blocked, saying why.
TEST(SingleInstanceTest, ALockHeldByAnotherUsersCopyBlocksTheStartWithAReason)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user";
    QTemporaryDir data;
    SingleInstance guard(data.path());
    QLockFile holder(guard.lockFilePath());
    ASSERT_TRUE(holder.tryLock(0));
    ASSERT_EQ(::chown(QFile::encodeName(guard.lockFilePath()).constData(), 65534, 65534), 0);
    EXPECT_EQ(guard.claim(), SingleInstance::Role::Blocked);
    EXPECT_TRUE(guard.blockedReason().contains(QStringLiteral("مستخدم آخر"))) << guard.blockedReason().toStdString();
    EXPECT_TRUE(guard.blockedDetail().contains("another user") || guard.blockedDetail().contains("user 65534"))
        << guard.blockedDetail().toStdString();
    EXPECT_TRUE(QFileInfo(guard.lockFilePath()).isFile());
}

// Whether `user` may run the program where it was built (every folder above it open to them).
bool runsAs(uid_t user, const char *program)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::setresgid(user, user, user) == 0 && ::setresuid(user, user, user) == 0 && ::access(program, X_OK) == 0
                    ? 0
                    : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

    // `asUser` runs it as that user (the caller has handed the folders over to them).
    QProcess *start(uid_t asUser = ::geteuid())
    {
        auto *process = new QProcess;
        started.push_back(process);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", home.path());
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        if (asUser != ::geteuid()) {
            environment.insert("HOME", home.path());
            environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
            process->setChildProcessModifier([asUser] {
                if (::setresgid(asUser, asUser, asUser) != 0 || ::setresuid(asUser, asUser, asUser) != 0)
                    ::_exit(126);
            });
        }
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
        ASSERT_TRUE(waitUntil([&] {
            QLocalSocket socket;
            socket.connectToServer(probe.serverName());
            return socket.waitForConnected(100);
        }));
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

// A FIFO in the lock's place once blocked the start for good before any window.
TEST_F(RivantaProgramTest, AFifoInTheLockFilesPlaceIsTakenOver)
{
    const QString lock = QDir(dataFolder()).filePath(SingleInstance::kLockFileName);
    ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0644), 0);
    QProcess *next = start();
    waitUntilUp();
    EXPECT_TRUE(QFileInfo(lock).isFile());
    expectSecondStartLeaves();
    EXPECT_EQ(next->state(), QProcess::Running);
}

// The lock of a copy started as another user (the administrator, say), which this user cannot
// read: whether that copy still runs cannot be told, so the start stops and says why.
TEST_F(RivantaProgramTest, AnUnreadableLockOfAnotherUserStopsTheStartWithTheReason)
{
    constexpr uid_t kUser = 65534;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to start the program as another user";
    if (!runsAs(kUser, RIVANTA_PROGRAM))
        GTEST_SKIP() << "user " << kUser << " cannot run " << RIVANTA_PROGRAM;
    for (const QString &path : {home.path(), runtime.path(), dataFolder(), dataFile()})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kUser, kUser), 0) << path.toStdString();
    const QString lock = QDir(dataFolder()).filePath(SingleInstance::kLockFileName);
    QFile planted(lock);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("4242\nrivanta\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    planted.close();
    ASSERT_TRUE(planted.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    QProcess *blocked = start(kUser);
    QByteArray said;
    EXPECT_TRUE(waitUntil(
        [&] {
            said += blocked->readAllStandardError();
            return said.contains("cannot be read");
        },
        15000))
        << said.toStdString();
    // Waiting on its message box: neither gone with a 0 nor running on the data.
    EXPECT_EQ(blocked->state(), QProcess::Running) << said.toStdString();
    EXPECT_TRUE(QFileInfo(lock).isFile());
    EXPECT_EQ(QFileInfo(lock).ownerId(), ::geteuid());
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
