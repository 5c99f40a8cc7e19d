#pragma once

#include <QFuture>
#include <QPromise>

#include <exception>
#include <functional>
#include <utility>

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

template <typename T> QFuture<T> readyFuture(T value)
{
    QPromise<T> done;
    done.start();
    done.addResult(std::move(value));
    done.finish();
    return done.future();
}

}  // namespace rivanta
