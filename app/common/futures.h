#pragma once

#include <QFuture>
#include <QPromise>

#include <exception>
#include <functional>

namespace rivanta {

// Runs `operation`; an exception it throws becomes the returned future's failure, so callers
// report it like any other.
inline QFuture<void> startOperation(const std::function<QFuture<void>()> &operation)
{
    try {
        return operation();
    } catch (...) {
        QPromise<void> failed;
        failed.start();
        failed.setException(std::current_exception());
        failed.finish();
        return failed.future();
    }
}

// A future that has already completed.
inline QFuture<void> readyFuture()
{
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
}

}  // namespace rivanta
