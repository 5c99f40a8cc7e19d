#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cstdio>

#ifdef Q_OS_WIN
#include "win32_activation.h"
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

}  // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent) : QObject(parent), m_folder(dataFolder)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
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
#endif
    const QString name =
        QStringLiteral("rivanta-") +
        QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
#ifndef Q_OS_WIN
    // The user's private runtime folder rather than the shared temporary one, when there is one.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
#endif
    return name;
}

SingleInstance::Role SingleInstance::claim()
{
    if (!QDir().mkpath(m_folder))
        return Role::Unguarded;
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // Held for the whole run, however long: only a dead owner makes a lock stale, never its age.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0) || (m_lock->error() == QLockFile::LockFailedError && _takeOverDamagedLock())) {
        _listen();
        return Role::First;
    }
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    if (error != QLockFile::LockFailedError)
        return Role::Unguarded;
    const QFileInfo lock(lockFilePath());
    return lock.exists() && !lock.isFile() ? Role::Blocked : Role::Second;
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
    QLocalSocket socket;
    socket.connectToServer(serverName());
    return socket.waitForConnected(timeoutMs);
}

void SingleInstance::_listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that crashed: no live copy can own it, since we hold the lock.
    QLocalServer::removeServer(serverName());
    if (!m_server->listen(serverName())) {
        std::fprintf(stderr, "rivanta: later starts cannot reach this one: %s\n", qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::_answer);
}

void SingleInstance::_answer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName());
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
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
