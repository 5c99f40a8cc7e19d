/*
 * Turns the exception stored in a future into text that tests can compare.
 */
#include "qt_test_support.h"

#include "store/store_error.h"

namespace rivanta::test {

std::optional<QString> failureOf(const QFuture<void> &future)
{
    try {
        // waitForFinished() is non-const, so a copy sharing the same state blocks here and
        // rethrows the stored exception.
        QFuture<void>(future).waitForFinished();
    } catch (const StoreError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

}  // namespace rivanta::test
