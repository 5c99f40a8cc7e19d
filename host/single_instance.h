#pragma once

#include "common/file_identity.h"

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace rivanta {

// One running copy per data folder: two copies would each keep the data in memory and overwrite
// each other's changes at every save. The first start holds a lock file in the folder and
// listens on a local socket named after the folder, in a folder only this user can enter; a later
// start finds the lock held, asks the first copy over the socket to bring its window to the
// front, and leaves without reading or writing the data. Either side talks only to a peer of the
// same user.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,      // this process holds the folder's lock and answers later starts
        Second,     // another live process holds it
        Unguarded,  // the folder cannot hold a lock (say, not writable); run without the guard
        Blocked,    // the lock's place holds what cannot be taken over; see blockedReason()
    };

    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the folder's lock, creating the folder when needed. A lock left by a process that
    // has died is taken over, and so is one that cannot be read (emptied or garbled by a power
    // cut) when no copy answers on the socket; so are a link, a FIFO or a socket in the lock's
    // place, and another user's lock that nobody holds. A copy that answers on the folder's socket
    // is the running one even when its lock has gone. The first copy starts listening at once.
    Role claim();

    // Why the start is blocked: a sentence for the user, and one for the error stream.
    QString blockedReason() const { return m_blockedReason; }
    QString blockedDetail() const { return m_blockedDetail; }

    // Second copy: asks the first to raise its window, waiting while it is still starting up
    // (it answers from its event loop). False when it did not answer within `timeoutMs`.
    bool askFirstToRaise(int timeoutMs = 10000);

    // Where the lock lives, and the socket's name: both derive from the data folder alone (the
    // socket's from its path and which folder is there, so that one moved aside and a new one made
    // in its place have a socket each). Empty when there is no private folder for the socket.
    QString lockFilePath() const;
    QString serverName() const;

    static constexpr const char *kLockFileName = "rivanta.lock";

signals:
    // A later start asked for the window.
    void raiseRequested();

private:
    void _listen();
    bool _answersOnSocket(int timeoutMs) const;
    bool _takeOverDamagedLock();
    bool _clearOddLock();
    void _block(const QString &reason, const QString &detail);
    void _answer();

    QString m_folder;
    FileIdentity m_lockIdentity;  // the lock file this copy made
    QString m_blockedReason;
    QString m_blockedDetail;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

}  // namespace rivanta
