// Saving a document through the host: what goes out on the channel and how each answer is read.

#include "document_records.h"
#include "documents/hotel_documents.h"
#include "documents/method_channel.h"
#include "support/qt_test_support.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace rivanta {
namespace {

using test::receiptRecord;
using test::waitFor;

// Taken from the service's own constant, so a handler registered here is on the channel that
// save() calls.
const QString kChannel = QString::fromLatin1(HotelDocumentService::documentsChannel);

// Saved (with its path), cancelled, or failed with a DocumentError.
struct SaveOutcome {
    enum Kind { Saved, Cancelled, Failed } kind;
    // Filled only for Saved; outcomeOf leaves it empty for the other two kinds.
    QString path;
};

// Folds the three endings of a save into one value that a test can compare. Only DocumentError is
// caught: an exception of an unrelated type leaves this function and fails the test instead of
// counting as Failed.
SaveOutcome outcomeOf(const QFuture<std::optional<QString>> &future)
{
    // The ASSERT macros need a function that returns void, so a failed wait is only recorded here,
    // and result() then blocks for as long as the future has no result.
    EXPECT_TRUE(waitFor(future));
    try {
        const std::optional<QString> path = future.result();
        return path ? SaveOutcome{SaveOutcome::Saved, *path} : SaveOutcome{SaveOutcome::Cancelled, {}};
    } catch (const DocumentError &) {
        return {SaveOutcome::Failed, {}};
    }
}

// Apart from the service's channel, for the tests that call MethodChannel directly.
const QString kOtherChannel = QStringLiteral("test/other");

// Handlers capture the test's locals: none may outlive it.
class ChannelTest : public ::testing::Test {
protected:
    // GoogleTest also runs this after a failed ASSERT has left the test body early, so the
    // captured locals are not called once they are gone. Both channels are cleared whether or not
    // the test used them.
    void TearDown() override
    {
        MethodChannel::setHandler(kChannel, {});
        MethodChannel::setHandler(kOtherChannel, {});
    }

    // Replies at once with the same answer, whatever the method and arguments. The answer is
    // captured by value because the handler outlives this call, and with it possibly the object
    // behind the reference.
    void answerWith(const MethodReply &answer)
    {
        MethodChannel::setHandler(kChannel, [answer](const QString &, const QVariant &,
                                                     const MethodChannel::Reply &reply) { reply(answer); });
    }
};

using DocumentSave = ChannelTest;
using MethodChannelCall = ChannelTest;

TEST_F(DocumentSave, SendsTheNameAndTheBytesAsSavePdf)
{
    QString method;
    QVariant arguments;
    MethodChannel::setHandler(kChannel, [&](const QString &m, const QVariant &a, const MethodChannel::Reply &reply) {
        method = m;
        arguments = a;
        // A success without a value ends the save as a cancel. The outcome is of no interest here;
        // the reply only lets the future finish so that outcomeOf returns.
        reply(MethodReply::success());
    });
    // The length is given because the text holds a zero byte, where QByteArray would otherwise
    // stop: 9 bytes up to the line break, the zero, 6 letters and 0xff make 17. The last byte is
    // not valid UTF-8, so a detour through text would show.
    const QByteArray bytes("%PDF-1.5\n\0binary\xff", 17);

    outcomeOf(HotelDocumentService::save(bytes, receiptRecord()));

    EXPECT_EQ(method, QStringLiteral("savePdf"));
    ASSERT_EQ(arguments.typeId(), QMetaType::QVariantMap);
    const QVariantMap map = arguments.toMap();
    EXPECT_EQ(map.size(), 2);
    // toString() and toByteArray() convert between text and bytes without complaint, so the stored
    // type is checked separately from the value.
    EXPECT_EQ(map.value(QStringLiteral("fileName")).typeId(), QMetaType::QString);
    EXPECT_EQ(map.value(QStringLiteral("fileName")).toString(),
              QStringLiteral("Rivanta-Guest-Checkin-R-2026-00001.pdf"));
    EXPECT_EQ(map.value(QStringLiteral("bytes")).typeId(), QMetaType::QByteArray);
    EXPECT_EQ(map.value(QStringLiteral("bytes")).toByteArray(), bytes);
}

TEST_F(DocumentSave, OnlyATextPathIsSavedNothingIsACancelAnythingElseFails)
{
    struct Case {
        const char *name;
        MethodReply answer;
        SaveOutcome::Kind expected;
    };
    // The type of the answer decides, not whether it could be turned into text: a byte array that
    // spells a path still fails, while an empty string counts as a cancel like a missing value.
    const Case cases[] = {
        {"path", MethodReply::success(QStringLiteral("/home/hotel/إيصال.pdf")), SaveOutcome::Saved},
        {"no value", MethodReply::success(), SaveOutcome::Cancelled},
        {"null", MethodReply::success(QVariant::fromValue(nullptr)), SaveOutcome::Cancelled},
        {"empty text", MethodReply::success(QString()), SaveOutcome::Cancelled},
        {"number", MethodReply::success(42), SaveOutcome::Failed},
        {"bytes", MethodReply::success(QByteArray("/home/hotel/a.pdf")), SaveOutcome::Failed},
        {"map", MethodReply::success(QVariantMap{{QStringLiteral("path"), QStringLiteral("/a.pdf")}}),
         SaveOutcome::Failed},
        {"error",
         MethodReply::error(QStringLiteral("SAVE_FAILED"), QStringLiteral("Unable to create selected PDF file")),
         SaveOutcome::Failed},
        {"not implemented", MethodReply::notImplemented(), SaveOutcome::Failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answerWith(c.answer);
        const SaveOutcome outcome = outcomeOf(HotelDocumentService::save("%PDF", receiptRecord()));
        EXPECT_EQ(outcome.kind, c.expected);
        if (c.expected == SaveOutcome::Saved) {
            EXPECT_EQ(outcome.path, c.answer.value.toString());
        }
    }
}

TEST_F(DocumentSave, FailsWhenTheHostDoesNotListen)
{
    // An answer that would lead to Saved is registered first, so the failure can only come from
    // its removal.
    answerWith(MethodReply::success(QStringLiteral("/a.pdf")));
    MethodChannel::setHandler(kChannel, {});
    EXPECT_EQ(outcomeOf(HotelDocumentService::save("%PDF", receiptRecord())).kind, SaveOutcome::Failed);
}

TEST_F(DocumentSave, FailsWhenTheHostDropsTheCallOrThrows)
{
    // The handler neither replies nor keeps a copy of reply, so no answer can come later. The save
    // has to end as Failed and not stay pending.
    MethodChannel::setHandler(kChannel, [](const QString &, const QVariant &, const MethodChannel::Reply &) {});
    EXPECT_EQ(outcomeOf(HotelDocumentService::save("%PDF", receiptRecord())).kind, SaveOutcome::Failed);

    // The handler's exception must reach the caller as a DocumentError; a plain runtime_error
    // would pass through outcomeOf uncaught.
    MethodChannel::setHandler(kChannel, [](const QString &, const QVariant &, const MethodChannel::Reply &) {
        throw std::runtime_error("host broke");
    });
    EXPECT_EQ(outcomeOf(HotelDocumentService::save("%PDF", receiptRecord())).kind, SaveOutcome::Failed);
}

// The host's dialog runs its own event loop, so it must not run inside the button's click.
TEST_F(MethodChannelCall, DeliversOnALaterTurnOfTheLoopAndKeepsTheFirstAnswer)
{
    const QString &channel = kOtherChannel;
    int calls = 0;
    MethodChannel::setHandler(channel, [&calls](const QString &, const QVariant &, const MethodChannel::Reply &reply) {
        ++calls;
        reply(MethodReply::success(1));
        reply(MethodReply::success(2));
    });

    const QFuture<MethodReply> future = MethodChannel::invoke(channel, QStringLiteral("m"), {});
    // The event loop has not run since invoke, so a handler called directly would already have
    // raised the count to 1.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(future.isFinished());
    ASSERT_TRUE(waitFor(future));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(future.result().kind, MethodReply::Success);
    EXPECT_EQ(future.result().value.toInt(), 1);
}

TEST_F(MethodChannelCall, AnAnswerMayComeLaterAndStopsWhenUnregistered)
{
    const QString &channel = kOtherChannel;
    MethodChannel::setHandler(channel, [](const QString &method, const QVariant &, const MethodChannel::Reply &reply) {
        // The lambda holds its own copy of reply, which keeps it usable after the handler has
        // returned.
        QTimer::singleShot(30, [reply, method] { reply(MethodReply::success(method)); });
    });

    const QFuture<MethodReply> future = MethodChannel::invoke(channel, QStringLiteral("later"), {});
    ASSERT_TRUE(waitFor(future));
    EXPECT_EQ(future.result().value.toString(), QStringLiteral("later"));
    MethodChannel::setHandler(channel, {});

    // waitForFinished() rethrows the exception a future holds, but it blocks without running the
    // event loop, so the error must not depend on a later turn of this thread's loop. Here a
    // missing handler shows as ChannelError, while outcomeOf sees the same condition as a
    // DocumentError.
    EXPECT_THROW(MethodChannel::invoke(channel, QStringLiteral("later"), {}).waitForFinished(), ChannelError);
}

}  // namespace
}  // namespace rivanta
