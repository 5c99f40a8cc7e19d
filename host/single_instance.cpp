#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include "win32_activation.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rivanta {

namespace {

// One line each way: the request, then the answer once the window has been asked to come up.
constexpr char kRaise[] = "raise\n";
constexpr char kDone[] = "ok\n";

QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

#ifndef Q_OS_WIN
// A folder of this user's that no one else may enter, made when missing; a wider one of ours is
// narrowed. Anything else (another owner, a link) is not used.
bool isPrivateFolder(const QString &path, bool make)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    if (make)
        QDir().mkpath(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 077) == 0 || (make && ::chmod(name.constData(), 0700) == 0);
}

// Where the socket lives: the user's runtime folder, else a private folder in the user's cache,
// never the shared temporary folder, where anyone could take the name first.
QString socketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime, false))
        return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString own = cache.isEmpty() ? QString() : QDir(cache).filePath(QStringLiteral("Rivanta/sockets"));
    return isPrivateFolder(own, true) ? own : QString();
}
#endif

// The other end of a connection is this same user (on Windows the pipe admits no one else).
bool peerIsThisUser(const QLocalSocket &socket)
{
#if defined(Q_OS_LINUX)
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(socket.socketDescriptor()), &uid, &gid) == 0 && uid == ::geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

}  // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent) : QObject(parent), m_folder(dataFolder)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    // Unlocking removes the file by its name: once the folder has been moved aside, the file of
    // that name is a later copy's lock. Ours is then left as it is (the system lets its hold go
    // as the process ends), and so is theirs.
    if (m_lock && fileIdentity(lockFilePath()) != m_lockIdentity)
        (void)m_lock.release();
}

QString SingleInstance::lockFilePath() const
{
    return QDir(m_folder).filePath(QLatin1String(kLockFileName));
}

QString SingleInstance::serverName() const
{
    QString key = canonicalFolder(m_folder);
#ifdef Q_OS_WIN
    key = key.toLower();  // one folder, however its path is spelt
#else
    // The folder there now, not only its path: a copy whose folder was moved aside keeps its own
    // socket, and a later start on a new folder of that name gets another.
    const FileIdentity folder = fileIdentity(m_folder);
    if (folder.exists)
        key += QStringLiteral("\n%1:%2").arg(folder.device).arg(folder.inode);
#endif
    const QString name =
        QStringLiteral("rivanta-") +
        QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
#ifdef Q_OS_WIN
    return name;
#else
    const QString folderOfSockets = socketFolder();
    return folderOfSockets.isEmpty() ? QString() : QDir(folderOfSockets).filePath(name);
#endif
}

SingleInstance::Role SingleInstance::claim()
{
    if (!QDir().mkpath(m_folder))
        return Role::Unguarded;
    if (!_clearOddLock())
        return Role::Blocked;
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // Held for the whole run, however long: only a dead owner makes a lock stale, never its age.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0) || (m_lock->error() == QLockFile::LockFailedError && _takeOverDamagedLock())) {
        QFile::setPermissions(lockFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_lockIdentity = fileIdentity(lockFilePath());
        // A copy that answers on this folder's socket runs on it although its lock has gone
        // (deleted by hand, or replaced by something taken over above): it is the first copy.
        if (_answersOnSocket(500)) {
            m_lock.reset();
            return Role::Second;
        }
        _listen();
        return Role::First;
    }
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    if (error != QLockFile::LockFailedError)
        return Role::Unguarded;
    const QFileInfo lock(lockFilePath());
    if (lock.exists() && !lock.isFile()) {
        _block(QStringLiteral("تعذر تشغيل البرنامج: يوجد مجلد باسم ملف القفل في مجلد البيانات. انقله ثم أعد التشغيل."),
               QStringLiteral("%1 is in the way of the lock file; move it aside and start again").arg(lockFilePath()));
        return Role::Blocked;
    }
    return Role::Second;
}

void SingleInstance::_block(const QString &reason, const QString &detail)
{
    m_blockedReason = reason;
    m_blockedDetail = detail;
}

// Looked at before the lock file is opened: a FIFO there would block the start for good, and
// another user's file can be neither rewritten nor judged by its contents.
bool SingleInstance::_clearOddLock()
{
#ifdef Q_OS_WIN
    return true;
#else
    const QString path = lockFilePath();
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return true;  // nothing there, or the lock file's own opening says why
    if (S_ISDIR(info.st_mode)) {
        _block(QStringLiteral("تعذر تشغيل البرنامج: يوجد مجلد باسم ملف القفل في مجلد البيانات. انقله ثم أعد التشغيل."),
               QStringLiteral("%1 is in the way of the lock file; move it aside and start again").arg(path));
        return false;
    }
    // A link (to anything, or to nothing), a FIFO or a socket: never a lock of this program,
    // which writes a plain file, so none is held by a running copy; the name alone is removed.
    if (S_ISLNK(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
        if (::unlink(name.constData()) == 0 || errno == ENOENT)
            return true;
        _block(QStringLiteral(
                   "تعذر تشغيل البرنامج: تعذر حذف ما يوجد باسم ملف القفل في مجلد البيانات. احذفه ثم أعد التشغيل."),
               QStringLiteral("%1 is in the way of the lock file and cannot be removed: %2")
                   .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        _block(QStringLiteral(
                   "تعذر تشغيل البرنامج: يوجد في مجلد البيانات ما ليس ملفًا باسم ملف القفل. انقله ثم أعد التشغيل."),
               QStringLiteral("%1 is in the way of the lock file (not a regular file); move it aside and start again")
                   .arg(path));
        return false;
    }
    if (info.st_uid == ::geteuid()) {
        // Ours: the lock file's own rules judge it, once it can read and replace it.
        if ((info.st_mode & 0600) != 0600)
            ::chmod(name.constData(), 0600);
        return true;
    }
    // Another user's (left by a start as the administrator, say). A running copy holds its lock
    // file's flock for its whole run, so whether anyone still holds it tells live from dead.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        _block(QStringLiteral("تعذر تشغيل البرنامج: ملف القفل في مجلد البيانات لمستخدم آخر ولا يمكن قراءته. "
                              "أغلق البرنامج لدى ذلك المستخدم واحذف الملف ثم أعد التشغيل."),
               QStringLiteral("%1 belongs to user %2 and cannot be read (%3); close any copy run by that user, "
                              "remove the file and start again")
                   .arg(path)
                   .arg(info.st_uid)
                   .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    // Removed while our hold keeps a copy that opens it now from taking it meanwhile.
    const bool removed = !held && (::unlink(name.constData()) == 0 || errno == ENOENT);
    const int removeError = errno;
    ::close(fd);
    if (held) {
        _block(QStringLiteral(
                   "تعذر تشغيل البرنامج: يعمل البرنامج على هذه البيانات باسم مستخدم آخر. أغلقه ثم أعد التشغيل."),
               QStringLiteral("%1 is held by a copy running as user %2; close it and start again")
                   .arg(path)
                   .arg(info.st_uid));
        return false;
    }
    if (!removed) {
        _block(QStringLiteral(
                   "تعذر تشغيل البرنامج: تعذر حذف ملف قفل قديم لمستخدم آخر في مجلد البيانات. احذفه ثم أعد التشغيل."),
               QStringLiteral("%1 belongs to user %2, is not held, and cannot be removed: %3")
                   .arg(path)
                   .arg(info.st_uid)
                   .arg(QString::fromLocal8Bit(std::strerror(removeError))));
        return false;
    }
    return true;
#endif
}

bool SingleInstance::_takeOverDamagedLock()
{
    qint64 pid = 0;
    QString host, app;
    // A readable lock is Qt's to judge: a dead owner on this machine was already taken over.
    if (m_lock->getLockInfo(&pid, &host, &app) || !QFileInfo(lockFilePath()).isFile())
        return false;
    if (_answersOnSocket(500))
        return false;
    // Removal takes the file's own lock first, so a copy that has just created the file and not
    // yet written it keeps it.
    return m_lock->removeStaleLockFile() && m_lock->tryLock(0);
}

bool SingleInstance::_answersOnSocket(int timeoutMs) const
{
    const QString name = serverName();
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    // A listener of another user is no copy of ours, whatever it answers.
    return socket.waitForConnected(timeoutMs) && peerIsThisUser(socket);
}

void SingleInstance::_listen()
{
    const QString name = serverName();
    if (name.isEmpty()) {
        std::fprintf(stderr, "rivanta: later starts cannot reach this one: no private folder for its socket\n");
        return;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that crashed (claim() has made sure no copy answers on it).
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        std::fprintf(stderr, "rivanta: later starts cannot reach this one: %s\n", qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::_answer);
}

void SingleInstance::_answer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        // A caller that never says anything is not kept around.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        const auto handle = [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine(64) == kRaise)
                emit raiseRequested();
            socket->write(kDone);
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        handle();
    }
}

bool SingleInstance::askFirstToRaise(int timeoutMs)
{
#ifdef Q_OS_WIN
    qint64 pid = 0;
    QString host, app;
    if (QLockFile(lockFilePath()).getLockInfo(&pid, &host, &app))
        win32::allowForeground(pid);
#endif
    const QString name = serverName();
    if (name.isEmpty())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            // An answer from another user's listener would stand for a copy that is not there.
            if (!peerIsThisUser(socket))
                return false;
            socket.write(kRaise);
            while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
            }
            return socket.canReadLine() && socket.readLine(64) == kDone;
        }
        // The first copy holds the lock but may not be listening yet.
        QThread::msleep(100);
    }
    return false;
}

}  // namespace rivanta
