#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QString>

#include <functional>
#include <optional>
#include <string>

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

// The zone the tests run in, by its IANA name as the runner put it in TZ ("" when none), and a
// switch to another one ("" for the zone the run started in). On Windows the C runtime reads TZ in
// a form of its own (with the United States' summer-time rule), so main takes TZ away there before
// anything reads it: the zone is then Windows' own, which Wine takes from TZ on its Linux side. A
// switch there sets TZ in the runtime's form, which holds for zones without summer time only.
void takeTestZoneFromEnvironment();
std::string testZone();
void setTestZone(const std::string &zone);

}  // namespace rivanta::test
