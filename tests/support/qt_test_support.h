#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

namespace rivanta::test {

// Runs the event loop until the future is done (writes complete on a later turn of the loop).
template <typename T>
bool waitFor(const QFuture<T> &future, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return future.isFinished();
}

inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// The store message a finished future failed with, or nothing when it succeeded.
std::optional<QString> failureOf(const QFuture<void> &future);

}  // namespace rivanta::test
