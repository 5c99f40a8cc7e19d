// The form dialog's saving flow: outcomes while it is open and after it was closed, and the
// release of its editors.

#include "store/store_error.h"
#include "store/store_fixture.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/toast_service.h"

#include <QElapsedTimer>

namespace rivanta::test {
namespace {

// Plays the user and the store around a FormDialogState: a test opens a one-field dialog, submits
// a text, and decides when and how the save ends. The save callback hands out a promise's future,
// which stays unfinished until `finish` settles it, so a test can close the dialog or submit again
// in between. Outcomes are then read from the dialog's error text while it stays open, or from the
// toast once it is closed. The future returned by opening completes later still, when the editors
// are released.
class FormDialogTest : public StoreFixture {
protected:
    enum Outcome { Success, Refusal, OtherFailure, WriteFailure };

    void SetUp() override
    {
        openAndLoad(std::nullopt);
        toast = std::make_unique<ToastService>();
        form = std::make_unique<FormDialogState>(*toast);
    }

    // Opens a one-field dialog whose save waits for `finish`.
    QFuture<void> openDialog()
    {
        return form->open("test-dialog", "عنوان", {{"الاسم", "أ", false}}, "حفظ", [this](const QStringList &texts) {
            submitted = texts;
            // A new promise for each save that starts, so a retry after a refusal has its own
            // outcome.
            pending = std::make_shared<QPromise<void>>();
            pending->start();
            return pending->future();
        });
    }

    // Needs a submit first, because `pending` is null until the save callback has run. Success
    // matches none of the branches and just finishes the promise.
    void finish(Outcome outcome)
    {
        if (outcome == Refusal)
            pending->setException(std::make_exception_ptr(StoreError("رقم الغرفة موجود")));
        if (outcome == OtherFailure)
            pending->setException(std::make_exception_ptr(std::runtime_error("disk full")));
        if (outcome == WriteFailure)
            pending->setException(std::make_exception_ptr(WriteError("تعذر حفظ البيانات")));
        pending->finish();
        // Lets the dialog hear of the outcome before the test looks; the second round gives work
        // queued during the first a chance to run.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Declared before the form, so the toast service handed to it is destroyed after it.
    std::unique_ptr<ToastService> toast;
    std::unique_ptr<FormDialogState> form;
    std::shared_ptr<QPromise<void>> pending;
    QStringList submitted;
};

TEST_F(FormDialogTest, OutcomesWhileOpenAndAfterClosing)
{
    const struct {
        Outcome outcome;
        bool closedFirst;
        bool openAfter;
        // The text expected in the dialog. OtherFailure is thrown as "disk full", yet the user
        // gets the general message; a refusal's own words are shown.
        const char *error;
        const char *toast;
    } cases[] = {
        {Success, false, false, "", "تم الحفظ بنجاح"},
        {Refusal, false, true, "رقم الغرفة موجود", ""},
        {OtherFailure, false, true, "تعذر حفظ البيانات", ""},
        // Done in memory but not written: closed, so the same entry is not made twice.
        {WriteFailure, false, false, "", "تعذر حفظ البيانات"},
        // Closed by the backdrop while saving: every outcome is still told.
        {Success, true, false, "", "تم الحفظ بنجاح"},
        {Refusal, true, false, "", "رقم الغرفة موجود"},
        {OtherFailure, true, false, "", "تعذر حفظ البيانات"},
        {WriteFailure, true, false, "", "تعذر حفظ البيانات"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.outcome << " closed first: " << c.closedFirst);
        // A marker: if it is still there afterwards, the outcome raised no toast. An empty `toast`
        // in the table expects just that.
        toast->show("-");
        const QFuture<void> done = openDialog();
        form->submit({"ب"});
        EXPECT_EQ(submitted, QStringList{"ب"});
        EXPECT_TRUE(form->saving());
        form->submit({"ج"});  // buttons are disabled while saving; a second submit is ignored
        EXPECT_EQ(submitted, QStringList{"ب"});
        if (c.closedFirst)
            form->close();
        finish(c.outcome);
        EXPECT_EQ(form->isOpen(), c.openAfter);
        EXPECT_EQ(form->errorText(), QString(c.error));
        EXPECT_EQ(toast->message(), QString(*c.toast ? c.toast : "-"));
        // After a failure the dialog must accept input again. It is closed here because its future
        // would otherwise not complete.
        if (c.openAfter) {
            EXPECT_FALSE(form->saving());
            form->close();
        }
        // Waits for the release, so the next case opens a dialog that is done with this one.
        ASSERT_TRUE(waitFor(done));
    }
}

TEST_F(FormDialogTest, ErrorStaysWhileTheNextAttemptRuns)
{
    openDialog();
    form->submit({"ب"});
    finish(Refusal);
    form->submit({"ب"});
    EXPECT_TRUE(form->saving());
    // The earlier refusal is still readable during the second save; submitting does not clear it.
    EXPECT_EQ(form->errorText(), "رقم الغرفة موجود");
    finish(Success);
    EXPECT_FALSE(form->isOpen());
}

TEST_F(FormDialogTest, EditorsAreReleasedAndTheDialogCompletesAfterTheClose)
{
    for (bool bySave : {false, true}) {
        SCOPED_TRACE(bySave);
        const QFuture<void> done = openDialog();
        ASSERT_EQ(form->fields().size(), 1);
        QElapsedTimer sinceClose;
        if (bySave) {
            form->submit({"ب"});
            finish(Success);
        } else {
            form->close();
        }
        // Started just after the close, so the time measured can fall slightly short of the delay.
        // The 5 ms allowance below covers that.
        sinceClose.start();
        EXPECT_FALSE(form->isOpen());
        EXPECT_EQ(form->fields().size(), 1);  // still there for the closing animation
        ASSERT_TRUE(waitFor(done));
        EXPECT_GE(sinceClose.elapsed(), FormDialogState::kReleaseMs - 5);
        EXPECT_TRUE(form->fields().isEmpty());
    }
}

TEST_F(FormDialogTest, OutcomesAfterTheHomeScreenEndedAreDropped)
{
    openDialog();
    form->submit({"ب"});
    // With the dialog closed, a refusal would normally replace the marker in the toast; ending the
    // toast service must prevent it.
    form->close();
    toast->show("-");
    toast->end();
    finish(Refusal);
    EXPECT_EQ(toast->message(), "-");
}

}  // namespace
}  // namespace rivanta::test
