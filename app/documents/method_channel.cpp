/*
 * Delivers calls from the application to handlers registered by channel name and returns each
 * answer as a future. A call that cannot be queued gets a future that has already failed;
 * otherwise it waits in the event loop and its handler is looked up again on delivery. A shared
 * PendingCall ties the handler's reply to the future and completes it once, even if nobody
 * answers. The registry has no lock, so its users must stay on the application's thread.
 */
#include "method_channel.h"

#include <QCoreApplication>
#include <QHash>
#include <QPromise>
#include <QThread>

#include <exception>
#include <memory>

namespace rivanta {

namespace {

QHash<QString, MethodChannel::Handler> &handlers()
{
    static QHash<QString, MethodChannel::Handler> registry;
    return registry;
}

// Before an application exists there is no thread to compare with, so the check passes.
bool onOwnerThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

// Reports an immediate failure through an already finished future, so callers handle it like a
// late one.
QFuture<MethodReply> failed(const QString &why)
{
    QPromise<MethodReply> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(ChannelError(why.toStdString())));
    promise.finish();
    return promise.future();
}

// One call in flight. Whoever holds its reply may answer once; when the last holder lets go
// without answering, the caller learns it instead of waiting for ever.
class PendingCall {
public:
    explicit PendingCall(QString channel) : m_channel(std::move(channel)) { m_promise.start(); }
    PendingCall(const PendingCall &) = delete;
    PendingCall &operator=(const PendingCall &) = delete;
    ~PendingCall()
    {
        if (!m_answered)
            fail(std::make_exception_ptr(
                ChannelError(QStringLiteral("%1: the call was dropped without a reply").arg(m_channel).toStdString())));
    }

    QFuture<MethodReply> future() { return m_promise.future(); }

    void answer(const MethodReply &reply)
    {
        if (m_answered)
            return;
        // Set before the promise completes, because a continuation may run inside finish() and use
        // the reply again.
        m_answered = true;
        m_promise.addResult(reply);
        m_promise.finish();
    }

    void fail(std::exception_ptr error)
    {
        if (m_answered)
            return;
        m_answered = true;
        m_promise.setException(std::move(error));
        m_promise.finish();
    }

private:
    QString m_channel;
    QPromise<MethodReply> m_promise;
    bool m_answered = false;
};

}  // namespace

MethodReply MethodReply::success(const QVariant &value)
{
    MethodReply reply;
    reply.kind = Success;
    reply.value = value;
    return reply;
}

MethodReply MethodReply::error(const QString &code, const QString &message)
{
    MethodReply reply;
    reply.kind = Error;
    reply.code = code;
    reply.message = message;
    return reply;
}

MethodReply MethodReply::notImplemented()
{
    // A default MethodReply already has this kind.
    return {};
}

void MethodChannel::setHandler(const QString &channel, Handler handler)
{
    Q_ASSERT(onOwnerThread());
    // Replaces an earlier handler; calls still queued go to the new one.
    if (handler)
        handlers().insert(channel, std::move(handler));
    else
        handlers().remove(channel);
}

bool MethodChannel::hasHandler(const QString &channel)
{
    Q_ASSERT(onOwnerThread());
    return handlers().contains(channel);
}

QFuture<MethodReply> MethodChannel::invoke(const QString &channel, const QString &method, const QVariant &arguments)
{
    Q_ASSERT(onOwnerThread());
    if (!hasHandler(channel))
        return failed(QStringLiteral("%1: no handler is registered").arg(channel));
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return failed(QStringLiteral("%1: no event loop to deliver the call").arg(channel));

    auto call = std::make_shared<PendingCall>(channel);
    // Taken before `call` is moved into the lambda below.
    QFuture<MethodReply> future = call->future();
    QMetaObject::invokeMethod(
        application,
        [channel, method, arguments, call = std::move(call)]() mutable {
            // Unregistered while the call waited: nobody will answer it.
            const Handler handler = handlers().value(channel);
            // Returning releases the last holder, whose destructor fails the future.
            if (!handler)
                return;
            // After the move only `reply` and its copies hold the call. A handler that keeps a
            // copy can answer later; if none is kept, the call fails once this lambda ends.
            const std::weak_ptr<PendingCall> watched = call;
            const Reply reply = [call = std::move(call)](const MethodReply &answer) { call->answer(answer); };
            try {
                handler(method, arguments, reply);
            } catch (...) {
                // The exception goes to the caller's future instead of the event loop; an answer
                // already given stands.
                if (const auto pending = watched.lock())
                    pending->fail(std::current_exception());
            }
        },
        Qt::QueuedConnection);
    return future;
}

}  // namespace rivanta
