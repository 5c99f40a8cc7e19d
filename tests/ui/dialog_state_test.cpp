#include "ui/shared/dialog_state.h"

#include <QPromise>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace rivanta::test {
namespace {

// Counts how often `future` completes, however it ends.
std::shared_ptr<int> completions(QFuture<void> future)
{
    auto count = std::make_shared<int>(0);
    future.then([count] { ++*count; }).onFailed([count] { ++*count; });
    return count;
}

TEST(DialogState, EachOpenerCompletesOnceWhenItsShowingEnds)
{
    DialogState dialog;
    QSignalSpy openChanged(&dialog, &DialogState::openChanged);
    const auto first = completions(dialog.open());
    EXPECT_TRUE(dialog.isOpen());
    EXPECT_EQ(openChanged.count(), 1);

    // Opened again while open: the first opener is done and the dialog stays up.
    const auto second = completions(dialog.open());
    EXPECT_EQ(*first, 1);
    EXPECT_EQ(*second, 0);
    EXPECT_EQ(openChanged.count(), 1);

    // Off screen, yet its opener waits (a form releasing its editors, an invoice to show).
    dialog.hide();
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_EQ(openChanged.count(), 2);
    EXPECT_EQ(*second, 0);

    dialog.finish();
    dialog.finish();
    EXPECT_EQ(*first, 1);
    EXPECT_EQ(*second, 1);
    EXPECT_EQ(openChanged.count(), 2);
}

TEST(DialogState, FinishingAfterWorkEndsOnlyThatOpenersWait)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "work failed" : "work done");
        DialogState dialog;
        const auto first = completions(dialog.open());
        QPromise<void> work;
        work.start();
        dialog.finishAfter(work.future());
        EXPECT_FALSE(dialog.isOpen());
        EXPECT_EQ(*first, 0);

        // Opened for someone else meanwhile: neither wait ends the other.
        const auto second = completions(dialog.open());
        EXPECT_EQ(*first, 0);
        if (fails)
            work.setException(std::make_exception_ptr(std::runtime_error("print failed")));
        work.finish();
        EXPECT_EQ(*first, 1);
        EXPECT_EQ(*second, 0);
        EXPECT_TRUE(dialog.isOpen());
        dialog.finish();
        EXPECT_EQ(*first, 1);
        EXPECT_EQ(*second, 1);
    }
}

TEST(DialogState, ADismissalIsOnlyReportedAndGoingAwayEndsTheWait)
{
    std::shared_ptr<int> waiting;
    {
        DialogState dialog;
        QSignalSpy dismissed(&dialog, &DialogState::dismissed);
        dialog.dismiss();
        EXPECT_EQ(dismissed.count(), 0);
        waiting = completions(dialog.open());
        dialog.dismiss();
        EXPECT_EQ(dismissed.count(), 1);
        // What a dismissal means is the owner's to decide.
        EXPECT_TRUE(dialog.isOpen());
        EXPECT_EQ(*waiting, 0);
    }
    EXPECT_EQ(*waiting, 1);
}

}  // namespace
}  // namespace rivanta::test
