#pragma once

#include <QFuture>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

namespace rivanta {

// The one answer to a channel call.
struct MethodReply {
    enum Kind { Success, Error, NotImplemented } kind = NotImplemented;
    QVariant value;
    QString code, message;

    static MethodReply success(const QVariant &value = {});
    static MethodReply error(const QString &code, const QString &message);
    static MethodReply notImplemented();
};

// A call could not be delivered: nobody listens on the channel, or the handler gave up on the call
// without answering it.
class ChannelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Named channels between the application and the host program, in one process. UI thread only.
class MethodChannel {
public:
    using Reply = std::function<void(const MethodReply &)>;
    using Handler = std::function<void(const QString &method, const QVariant &arguments, const Reply &reply)>;

    // An empty handler unregisters the channel.
    static void setHandler(const QString &channel, Handler handler);
    static bool hasHandler(const QString &channel);

    // Fails with ChannelError when no handler is registered for `channel`; otherwise completes with
    // the handler's reply (the first, if it answers more than once). The handler runs on a later
    // turn of the event loop, never inside the caller: it may open a modal dialog.
    static QFuture<MethodReply> invoke(const QString &channel, const QString &method, const QVariant &arguments);
};

}  // namespace rivanta
