// The host's "savePdf": which calls it refuses, and what lands on disk for the ones it takes.

#include "documents/document_records.h"
#include "documents/hotel_documents.h"
#include "fake_chooser.h"
#include "save_pdf.h"
#include "support/qt_test_support.h"
#include "support/write_failures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace rivanta {
namespace {

using test::FakeChooser;

const QString kSavePdf = QStringLiteral("savePdf");
const QString kName = QStringLiteral("Rivanta-Guest-Checkin-R-2026-00001.pdf");
// The length is given because the data holds a zero byte: read as a C string it would end after 15
// bytes. The zero, the line endings and the bytes above 0x7f would each show up a save that treats
// the document as text.
const QByteArray kPdf("%PDF-1.5\n%\xe2\xe3\xcf\xd3\n\0\r\n1 0 obj\n%%EOF\n", 31);

QVariantMap saveArguments(const QVariant &fileName = kName, const QVariant &bytes = kPdf)
{
    return {{QStringLiteral("fileName"), fileName}, {QStringLiteral("bytes"), bytes}};
}

// An unreadable file gives a marker instead of nothing, since empty content is a valid result for
// the empty document.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Opening with WriteOnly truncates, so an earlier file at the path is replaced. The asserts leave
// only this helper, not the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Hidden and system entries are listed too, so a temporary file left by a save cannot go
// unnoticed.
QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The method name must match exactly, and a mismatch is "not implemented" even with good
// arguments. For the right name there are two errors: arguments that are not a map at all are
// "missing", while a map with an absent, misnamed or wrongly typed entry is "invalid". No value is
// converted to fit, so a number is not taken as a name nor text as bytes.
TEST(SavePdfRequest, RefusesOtherMethodsAndMalformedArgumentsWithoutAskingTheUser)
{
    const QVariant numbers = QVariantList{37, 80, 68, 70};
    struct Case {
        const char *name;
        QString method;
        QVariant arguments;
        MethodReply::Kind kind;
        // Left empty for the NotImplemented cases, where neither code nor message is compared.
        const char *message;  // of the error reply
    };
    const Case cases[] = {
        {"letter case", QStringLiteral("SavePdf"), saveArguments(), MethodReply::NotImplemented, ""},
        {"upper case", QStringLiteral("savePDF"), saveArguments(), MethodReply::NotImplemented, ""},
        {"trailing space", QStringLiteral("savePdf "), saveArguments(), MethodReply::NotImplemented, ""},
        {"other method", QStringLiteral("printPdf"), saveArguments(), MethodReply::NotImplemented, ""},
        {"no method", QString(), saveArguments(), MethodReply::NotImplemented, ""},
        {"no arguments", kSavePdf, QVariant(), MethodReply::Error, "Missing PDF arguments"},
        {"a list", kSavePdf, QVariantList{kName, kPdf}, MethodReply::Error, "Missing PDF arguments"},
        {"a text", kSavePdf, kName, MethodReply::Error, "Missing PDF arguments"},
        {"empty map", kSavePdf, QVariantMap(), MethodReply::Error, "Invalid PDF file name or bytes"},
        {"no name", kSavePdf, QVariantMap{{QStringLiteral("bytes"), kPdf}}, MethodReply::Error,
         "Invalid PDF file name or bytes"},
        {"no bytes", kSavePdf, QVariantMap{{QStringLiteral("fileName"), kName}}, MethodReply::Error,
         "Invalid PDF file name or bytes"},
        {"null bytes", kSavePdf, saveArguments(kName, QVariant()), MethodReply::Error,
         "Invalid PDF file name or bytes"},
        {"bytes as numbers", kSavePdf, saveArguments(kName, numbers), MethodReply::Error,
         "Invalid PDF file name or bytes"},
        {"bytes as text", kSavePdf, saveArguments(kName, QString::fromLatin1(kPdf)), MethodReply::Error,
         "Invalid PDF file name or bytes"},
        {"name as bytes", kSavePdf, saveArguments(kName.toUtf8()), MethodReply::Error,
         "Invalid PDF file name or bytes"},
        {"name as number", kSavePdf, saveArguments(7), MethodReply::Error, "Invalid PDF file name or bytes"},
        {"keys in another case", kSavePdf,
         QVariantMap{{QStringLiteral("FileName"), kName}, {QStringLiteral("Bytes"), kPdf}}, MethodReply::Error,
         "Invalid PDF file name or bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The chooser would answer with a path, so a refusal cannot be mistaken for the user
        // cancelling.
        FakeChooser chooser(QStringLiteral("/nonexistent/never.pdf"));
        const MethodReply reply = handleSavePdf(c.method, c.arguments, chooser);
        EXPECT_EQ(reply.kind, c.kind);
        if (c.kind == MethodReply::Error) {
            EXPECT_EQ(reply.code, QStringLiteral("INVALID_ARGUMENTS"));
            EXPECT_EQ(reply.message, QString::fromUtf8(c.message));
        }
        // The fake records each name it is offered, so an empty list proves that no dialog would
        // have appeared.
        EXPECT_TRUE(chooser.offered.isEmpty());
    }
}

class SavePdfWrite : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(SavePdfWrite, CancellingRepliesNullAndWritesNothing)
{
    // A chooser can say "nothing chosen" in two ways, with no value or with a null string. Both
    // count as cancelling, which is a success with a null value and not an error.
    for (const std::optional<QString> &choice : {std::optional<QString>(), std::optional<QString>(QString())}) {
        FakeChooser chooser(choice);
        const MethodReply reply = handleSavePdf(kSavePdf, saveArguments(), chooser);
        EXPECT_EQ(reply.kind, MethodReply::Success);
        EXPECT_TRUE(reply.value.isNull());
        EXPECT_EQ(chooser.offered, QStringList{kName});
    }
    EXPECT_TRUE(entriesOf(dir.path()).isEmpty());
}

TEST_F(SavePdfWrite, WritesExactlyTheBytesAndRepliesWithThePath)
{
    struct Case {
        const char *name;
        QString file;
        // Content put at the path before the save; without a value the path starts out free.
        std::optional<QByteArray> existing;
        QByteArray bytes;
    };
    // The empty document is a null QByteArray, yet inside the QVariant it still has the byte array
    // type, so it is accepted where a QVariant without a value is refused. The 5000 old bytes
    // outnumber the 31 new ones, so a save that overwrote without shortening the file would leave
    // a tail of x.
    const Case cases[] = {
        {"new file", QStringLiteral("new.pdf"), std::nullopt, kPdf},
        {"empty document", QStringLiteral("empty.pdf"), std::nullopt, QByteArray()},
        {"replaces a longer file", QStringLiteral("old.pdf"), QByteArray(5000, 'x'), kPdf},
        {"Arabic name", QStringLiteral("إيصال النزيل.pdf"), std::nullopt, kPdf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.file);
        if (c.existing)
            writeFile(path, *c.existing);
        FakeChooser chooser(path);

        const MethodReply reply = handleSavePdf(kSavePdf, saveArguments(kName, c.bytes), chooser);

        EXPECT_EQ(reply.kind, MethodReply::Success);
        // The type is checked on its own because toString() would also convert other types to
        // text.
        EXPECT_EQ(reply.value.typeId(), QMetaType::QString);
        EXPECT_EQ(reply.value.toString(), path);
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(contentsOf(path), c.bytes);
    }
    EXPECT_EQ(entriesOf(dir.path()).size(), qsizetype(std::size(cases)));  // nothing else left beside them
}

TEST_F(SavePdfWrite, OffersAPlainNameForWhateverTheApplicationSent)
{
    // Without a choice the fake cancels each save, but it still records the offered name, which is
    // all this test needs.
    FakeChooser chooser;
    handleSavePdf(kSavePdf, saveArguments(QStringLiteral("../../home/x/.bashrc")), chooser);
    handleSavePdf(kSavePdf, saveArguments(QString()), chooser);
    // The first name comes out as if each slash became an underscore, each run of dots a single
    // dot, and the leading dot was dropped: "../../home/x/.bashrc" gives ".._.._home_x_.bashrc",
    // then "._._home_x_.bashrc", then "_._home_x_.bashrc", and the suffix follows. An empty name
    // falls back to "document.pdf".
    EXPECT_EQ(chooser.offered, (QStringList{QStringLiteral("_._home_x_.bashrc.pdf"), QStringLiteral("document.pdf")}));
}

TEST_F(SavePdfWrite, AFileThatCannotBeCreatedIsReported)
{
    // Neither folder exists. The save must not create them, which the empty listing at the end
    // confirms.
    FakeChooser chooser(dir.filePath(QStringLiteral("missing/folder/a.pdf")));
    const MethodReply reply = handleSavePdf(kSavePdf, saveArguments(), chooser);
    EXPECT_EQ(reply.kind, MethodReply::Error);
    EXPECT_EQ(reply.code, QStringLiteral("SAVE_FAILED"));
    EXPECT_EQ(reply.message, QStringLiteral("Unable to create selected PDF file"));
    EXPECT_TRUE(entriesOf(dir.path()).isEmpty());
}

// Each room is smaller than its document, from nothing up to one byte short: 30 of 31 bytes, or
// 199999 of 200000. A write that is almost complete must therefore fail just like one that never
// began.
TEST_F(SavePdfWrite, AFailedWriteLeavesTheOldFileAndNoPartOfTheNewOne)
{
    const QByteArray old("%PDF-1.4 the guest's earlier receipt");
    const QByteArray large(200000, 'p');
    const struct {
        QByteArray bytes;
        qint64 room;
    } cases[] = {
        {kPdf, 0}, {kPdf, 10}, {kPdf, kPdf.size() - 1}, {large, 0}, {large, 1000}, {large, large.size() - 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes, room for " + std::to_string(c.room));
        const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
        // Written anew in each pass, so that damage done in one case cannot carry over into the
        // next.
        writeFile(path, old);
        FakeChooser chooser(path);

        const MethodReply reply =
            handleSavePdf(kSavePdf, saveArguments(kName, c.bytes), chooser, test::deviceWithRoom(c.room));

        EXPECT_EQ(reply.kind, MethodReply::Error);
        EXPECT_EQ(reply.code, QStringLiteral("SAVE_FAILED"));
        EXPECT_EQ(reply.message, QStringLiteral("Unable to write the complete PDF file"));
        EXPECT_EQ(contentsOf(path), old);
        // The receipt must be the only entry, so whatever the failed save had begun to write has
        // to be gone as well.
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("receipt.pdf")});
    }
}

TEST_F(SavePdfWrite, TheSavedFileIsOwnerOnlyWhateverTheUmask)
{
    // With this umask a file created in the ordinary way gets 0666 without 022, that is 0644. A
    // result of 0600 can therefore only come from the save setting the mode itself.
    const test::ScopedUmask mask(022);
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over a file readable by all" : "a new file");
        if (existing)
            writeFile(path, "readable by all");
        FakeChooser chooser(path);
        EXPECT_EQ(handleSavePdf(kSavePdf, saveArguments(), chooser).kind, MethodReply::Success);
        EXPECT_EQ(test::modeBits(path), 0600u);
    }
}

TEST(SavePdfOnAFullDisk, TheSaveFailsAndTheEarlierFileStaysByteForByte)
{
    test::TinyDisk disk;
    // Where the small disk cannot be mounted the test is skipped, giving the reason, instead of
    // failing.
    if (!disk.mounted())
        GTEST_SKIP() << disk.refusal();
    const QString path = disk.filePath(QStringLiteral("receipt.pdf"));
    const QByteArray old("%PDF-1.4 the guest's earlier receipt");
    // The earlier file has to be written before the disk is filled, as there would be no room for
    // it afterwards.
    writeFile(path, old);
    disk.fill();
    FakeChooser chooser(path);

    const MethodReply reply = handleSavePdf(kSavePdf, saveArguments(), chooser);

    EXPECT_EQ(reply.kind, MethodReply::Error);
    // Only the code is compared, not the message: a full disk may stop the save when the file is
    // created or when it is written, and those have different messages.
    EXPECT_EQ(reply.code, QStringLiteral("SAVE_FAILED"));
    EXPECT_EQ(contentsOf(path), old);
}

TEST(PlainPdfName, KeepsLettersAndDropsWhatCouldLeaveTheFolderOrHideTheName)
{
    struct Case {
        QString suggested;
        QString plain;
    };
    // Separators and reserved characters turn into one underscore each, while control characters
    // vanish. A PDF suffix in any letter case ends up as ".pdf", and any other ending is kept in
    // front of it. The name ".pdf" gives "document.pdf" and not "pdf.pdf", so the suffix has to
    // come off before leading dots are trimmed. Character 0x202e reverses the display of what
    // follows, so "fdp.exe" would be shown as "exe.pdf"; it is dropped.
    const Case cases[] = {
        {kName, kName},
        {QStringLiteral("report"), QStringLiteral("report.pdf")},
        {QStringLiteral("Report.PDF"), QStringLiteral("Report.pdf")},
        {QStringLiteral("إيصال النزيل.pdf"), QStringLiteral("إيصال النزيل.pdf")},
        {QStringLiteral("a/b\\c.pdf"), QStringLiteral("a_b_c.pdf")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("_._etc_passwd.pdf")},
        {QStringLiteral("a..b...pdf"), QStringLiteral("a.b.pdf")},
        {QStringLiteral("<>:\"|?*.pdf"), QStringLiteral("_______.pdf")},
        {QStringLiteral("tab\there\r\nnul") + QChar(0) + QStringLiteral(".pdf"), QStringLiteral("tabherenul.pdf")},
        {QChar(0x202e) + QStringLiteral("fdp.exe"), QStringLiteral("fdp.exe.pdf")},
        {QStringLiteral("  .hidden . "), QStringLiteral("hidden.pdf")},
        {QString(), QStringLiteral("document.pdf")},
        {QStringLiteral("..."), QStringLiteral("document.pdf")},
        {QStringLiteral(".pdf"), QStringLiteral("document.pdf")},
        {QStringLiteral("/"), QStringLiteral("_.pdf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.suggested.toStdString());
        EXPECT_EQ(plainPdfName(c.suggested), c.plain);
    }
}

TEST(PlainPdfName, CutsLongNamesBetweenCharacters)
{
    // The letters take two, four and one bytes in UTF-8, so 400 of them are always too long. The
    // limit counts bytes and includes the suffix: 156 bytes remain for at most 78, 39 or 156
    // letters.
    for (const QString &letter : {QStringLiteral("ع"), QString::fromUcs4(U"😀", 1), QStringLiteral("a")}) {
        SCOPED_TRACE(letter.toStdString());
        const QString plain = plainPdfName(letter.repeated(400) + QStringLiteral(".pdf"));
        EXPECT_TRUE(plain.endsWith(QStringLiteral(".pdf")));
        EXPECT_LE(plain.toUtf8().size(), 160);
        // The lower bound catches a cut that throws away far more than the limit demands.
        EXPECT_GE(plain.toUtf8().size(), 150);
        const QString base = plain.chopped(4);
        // The emoji is two QString units. Half of one left at the end would be lost in the
        // division, and the rebuilt text would then differ from the base.
        EXPECT_EQ(base, letter.repeated(base.size() / letter.size()));
    }
}

// Goes the whole way: the service builds the name from the record and sends the call over the
// channel, the host's handler asks the chooser and writes the file, and the reply comes back
// through the future.
TEST(SavePdfChannel, TheApplicationsSaveIsAnsweredByTheHost)
{
    const QString channel = QString::fromLatin1(HotelDocumentService::documentsChannel);
    QTemporaryDir dir;
    FakeChooser chooser(dir.filePath(QStringLiteral("saved.pdf")));
    registerSavePdfChannel(chooser);

    const QFuture<std::optional<QString>> saved = HotelDocumentService::save(kPdf, test::invoiceRecord());
    ASSERT_TRUE(test::waitFor(saved));
    EXPECT_EQ(saved.result(), dir.filePath(QStringLiteral("saved.pdf")));
    EXPECT_EQ(contentsOf(dir.filePath(QStringLiteral("saved.pdf"))), kPdf);
    EXPECT_EQ(chooser.offered, QStringList{QStringLiteral("Rivanta-Guest-Checkout-I-2026-00007.pdf")});

    // The handler keeps using this same chooser, so changing its choice redirects the next save
    // without registering again.
    chooser.choice = dir.filePath(QStringLiteral("missing/saved.pdf"));
    const QFuture<std::optional<QString>> failed = HotelDocumentService::save(kPdf, test::invoiceRecord());
    ASSERT_TRUE(test::waitFor(failed));
    // The host's error reply does not surface in save() itself; it is thrown when the future's
    // result is read.
    EXPECT_THROW(failed.result(), DocumentError);

    // The handler is set through a static function and so outlives this test, while the chooser it
    // uses is a local. It must be removed before the chooser goes away.
    MethodChannel::setHandler(channel, {});
}

}  // namespace
}  // namespace rivanta
