// A built document on screen, on a printer and handed to another program.

#include "documents/document_records.h"
#include "documents/hotel_documents.h"
#include "support/qt_test_support.h"
#include "support/write_failures.h"
#include "common/futures.h"
#include "ui/shared/desktop_opener.h"
#include "ui/shared/document_output.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace rivanta {
namespace {

// The bytes are built once, on first use, and shared by the tests that follow. Byte-for-byte
// comparisons therefore check the very document that was handed to the printer or the folder.
const QByteArray &receiptPdf()
{
    static const QByteArray bytes = HotelDocumentService::build(test::receiptRecord());
    return bytes;
}

// A PDF whose pages are black from edge to edge, so where a page lands shows on the output.
QByteArray blackPages(int count, const QPageSize &size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and then the writer, both before `bytes` is
        // returned. The closing part of a PDF is written only when painting ends, so returning
        // earlier would give a truncated document.
        QPdfWriter writer(&buffer);
        // No margins, so that the writer's width and height are those of the whole sheet and the
        // black reaches its edges.
        writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (int page = 0; page < count; ++page) {
            // The writer starts on its first page by itself. A new page before the first fill
            // would leave a blank sheet in front.
            if (page > 0)
                writer.newPage();
            painter.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::black);
        }
    }
    return bytes;
}

// The smallest rectangle holding every dark pixel.
QRect inkOf(const QImage &image)
{
    // Starts as a null rectangle, which a union ignores, so the first dark pixel sets the result.
    // An image without dark pixels gives an invalid rectangle, which is how the tests tell a blank
    // page.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The nine owner, group and other bits of `path`. Qt also reports what the current user may do as
// separate flags, and without the mask these would make every comparison with owner-only modes
// fail.
QFile::Permissions modeOf(const QString &path)
{
    constexpr QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                            QFile::ExeOther;
    return QFileInfo(path).permissions() & everyone;
}

// Hidden and system entries are listed too, so a leftover temporary file or a dangling link cannot
// escape a test that names the exact contents. A folder that does not exist gives an empty list.
QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A file that cannot be opened gives the same empty bytes as an empty file, so callers compare
// with text that is not empty.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DocumentOutputPages, ShowsABuiltReceiptFromMemoryOnWhitePaper)
{
    PdfPages pages;
    ASSERT_TRUE(pages.load(receiptPdf()));
    EXPECT_EQ(pages.pageCount(), 1);
    // A4 is 210 by 297 mm. At 72 points to 25.4 mm that makes 595.3 by 841.9 points.
    const QSizeF a4 = pages.pageSizePoints(0);
    EXPECT_NEAR(a4.width(), 595.3, 0.5);
    EXPECT_NEAR(a4.height(), 841.9, 0.5);

    // About half a pixel to the point: 595.3 / 2 and 841.9 / 2, rounded to whole pixels.
    const QImage image = pages.render(0, QSize(298, 421));
    ASSERT_EQ(image.size(), QSize(298, 421));
    EXPECT_FALSE(image.hasAlphaChannel());
    // A pixel in the bottom left corner, away from the text. A PDF page paints no paper of its
    // own, so the white has to come from the renderer.
    EXPECT_EQ(image.pixel(1, image.height() - 2), qRgb(255, 255, 255));
    EXPECT_TRUE(inkOf(image).isValid());  // the text is there

    // One page past the end, and below it a negative page: both are answered with an empty value,
    // not an exception.
    EXPECT_TRUE(pages.render(1, QSize(298, 421)).isNull());
    EXPECT_TRUE(pages.pageSizePoints(-1).isEmpty());
}

TEST(DocumentOutputPages, RefusesBytesThatAreNotAPdfAndCanBeLoadedAgain)
{
    PdfPages pages;
    ASSERT_TRUE(pages.load(receiptPdf()));
    // No bytes, plain text, and a PDF header with an end marker but nothing between them. The
    // first round starts with the receipt still loaded, so it also shows that a failed load drops
    // the earlier document.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("receipt"), QByteArray("%PDF-1.5\n%%EOF\n")}) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_FALSE(pages.load(bytes));
        EXPECT_EQ(pages.pageCount(), 0);
        EXPECT_TRUE(pages.render(0, QSize(10, 10)).isNull());
    }
    EXPECT_TRUE(pages.load(receiptPdf()));
    EXPECT_EQ(pages.pageCount(), 1);
}

class DocumentOutputPrint : public ::testing::Test {
protected:
    // A printer that writes its pages to a PDF file, for reading them back.
    std::unique_ptr<QPrinter> filePrinter(const QPageLayout &layout) const
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(output());
        printer->setPageLayout(layout);
        return printer;
    }
    QString output() const { return dir.filePath(QStringLiteral("printed.pdf")); }

    // Each test gets a fixture of its own and so an empty directory. A file found at `output()`
    // can only come from the test that is running.
    QTemporaryDir dir;
};

TEST_F(DocumentOutputPrint, AReceiptPrintsAsOneA4PageWithItsText)
{
    {
        // The printer is gone before its file is read back, so nothing is read while it may still
        // be writing.
        auto printer = filePrinter(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5)));
        printPdf(*printer, receiptPdf());
    }
    const QByteArray printed = contentsOf(output());
    ASSERT_TRUE(printed.startsWith("%PDF"));

    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // An outside opinion on page count and paper size, taken only where the tool is installed. The
    // checks through `PdfPages` below run in either case.
    if (!pdfinfo.isEmpty()) {
        QProcess info;
        info.start(pdfinfo, {output()});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("(A4)"))) << text.toStdString();
    }

    PdfPages pages;
    ASSERT_TRUE(pages.load(printed));
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_TRUE(inkOf(pages.render(0, QSize(298, 421))).isValid());
}

TEST_F(DocumentOutputPrint, APageIsFittedToThePrintableAreaCentredWithItsShapeKept)
{
    // A4 portrait onto A5 landscape with 10 mm margins: the page is as high as the area allows.
    const QPageLayout layout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
    {
        auto printer = filePrinter(layout);
        printPdf(*printer, blackPages(1, QPageSize(QPageSize::A4)));
    }
    PdfPages pages;
    ASSERT_TRUE(pages.load(contentsOf(output())));
    ASSERT_EQ(pages.pageCount(), 1);
    const QSizeF sheet = pages.pageSizePoints(0);
    // The sheet is A5 on its side, 210 by 148 mm, which is 595.3 by 419.5 points.
    ASSERT_NEAR(sheet.width(), 595.3, 0.5);
    ASSERT_NEAR(sheet.height(), 419.5, 0.5);

    // Two pixels a point; the renderers' soft edges add up to about a point.
    const QRectF ink = inkOf(pages.render(0, (sheet * 2).toSize()));
    // Halved to get from pixels back to points, the unit of the sheet and of the expected values
    // below.
    const QRectF printed(ink.topLeft() / 2, ink.size() / 2);
    // Worked through: the margin is 28.3 points, which leaves a height of 419.5 - 56.7 = 362.8. An
    // A4 page that high is 362.8 * 210 / 297 = 256.5 wide, well within the area's width, so height
    // is the limit. Centred, it starts at (595.3 - 256.5) / 2 = 169.4.
    const double margin = 10 / 25.4 * 72;
    const double height = sheet.height() - 2 * margin;
    const double width = height * 210 / 297;
    EXPECT_NEAR(printed.top(), margin, 1.5);
    EXPECT_NEAR(printed.height(), height, 1.5);
    EXPECT_NEAR(printed.width(), width, 1.5);
    EXPECT_NEAR(printed.left(), (sheet.width() - width) / 2, 1.5);
}

TEST_F(DocumentOutputPrint, PrintsThePagesInThePrintersRange)
{
    struct Case {
        QPrinter::PrintRange range;
        int from, to;
        int printed;
    };
    // The source has three pages. A range of 2 to 9 is cut at the last page and prints pages 2 and
    // 3, while "all pages" comes with 0 and 0, which must not be taken for an empty range.
    const Case cases[] = {
        {QPrinter::AllPages, 0, 0, 3},
        {QPrinter::PageRange, 2, 2, 1},
        {QPrinter::PageRange, 2, 9, 2},
    };
    const QByteArray source = blackPages(3, QPageSize(QPageSize::A4));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        {
            // The printer is made anew for each case, and its file is complete once it goes out of
            // scope. Every case writes to the same path, so the file must be read before the next
            // one starts.
            auto printer = filePrinter(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            printer->setPrintRange(c.range);
            printer->setFromTo(c.from, c.to);
            printPdf(*printer, source);
        }
        PdfPages pages;
        ASSERT_TRUE(pages.load(contentsOf(output())));
        EXPECT_EQ(pages.pageCount(), c.printed);
    }
}

// Standard output of a poppler or zbar tool; empty when it fails.
QString toolOutput(const char *tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value. The call then
    // goes on with an empty program name, fails to start and returns an empty string.
    EXPECT_FALSE(program.isEmpty()) << tool << " is not installed";
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What the printout's code says, read from a 150-dpi scan of its page.
QString codeAt150Dpi(const QString &pdf, const QTemporaryDir &dir)
{
    // The tool adds the ending itself: with one file asked for there is no page number in the
    // name, and grey output ends in ".pgm". Hence `scan` here and `scan.pgm` for the reader.
    const QString scan = dir.filePath(QStringLiteral("scan"));
    toolOutput("pdftoppm", {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                            QStringLiteral("-singlefile"), pdf, scan});
    // In raw mode the reader prints the code's content without naming the kind of code. Trimming
    // takes off the line end that follows it.
    return toolOutput("zbarimg", {QStringLiteral("--quiet"), QStringLiteral("--raw"), scan + QStringLiteral(".pgm")})
        .trimmed();
}

TEST_F(DocumentOutputPrint, PrintingToAFileWritesThePdfItselfWhoseCodeScans)
{
    {
        auto printer = filePrinter(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5)));
        printDocument(*printer, receiptPdf());
    }
    // Equal bytes show that the document was not drawn again: the 5 mm margins set on the printer
    // would have changed it.
    EXPECT_EQ(contentsOf(output()), receiptPdf());
    // Only the owner may read or write the file, as a receipt holds a guest's details.
    EXPECT_EQ(modeOf(output()), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(codeAt150Dpi(output(), dir), HotelDocumentService::verificationUri(test::receiptRecord()));

    auto printer = filePrinter(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // A second name, because the first half of the test has already left a file at `output()`.
    // Only an unused path can show that a refused document creates nothing.
    printer->setOutputFileName(dir.filePath(QStringLiteral("not-a-pdf.pdf")));
    EXPECT_THROW(printDocument(*printer, "receipt"), DocumentError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("not-a-pdf.pdf"))));
}

// A printer that takes no PDF gets the page as an image: lossless, at the printer's resolution.
TEST_F(DocumentOutputPrint, ThePageAsAnImageIsLosslessAtThePrintersResolution)
{
    // The image follows the printer up to 600 dpi and stays there: a 1200 dpi printer still gets
    // 600.
    const struct {
        int resolution, expected;
    } cases[] = {{300, 300}, {600, 600}, {1200, 600}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.resolution);
        {
            auto printer =
                filePrinter(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            printer->setResolution(c.resolution);
            printPdf(*printer, receiptPdf());
        }
        // pdfimages: page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
        const QStringList rows = toolOutput("pdfimages", {QStringLiteral("-list"), output()}).split(u'\n');
        // The list opens with a line of titles and a line of dashes, so the first image is in row
        // 2.
        ASSERT_GE(rows.size(), 3);
        const QStringList image = rows[2].simplified().split(u' ');
        ASSERT_GE(image.size(), 14) << rows[2].toStdString();
        EXPECT_EQ(image[2], "image");
        // Column 8 is the encoding and column 12 the horizontal resolution, counted from zero in
        // the titles above. JPEG would blur the edges of the code, and the tolerance of 2 allows
        // for a page size rounded to whole pixels.
        EXPECT_NE(image[8], "jpeg") << rows[2].toStdString();
        EXPECT_NEAR(image[12].toDouble(), c.expected, 2);
        EXPECT_EQ(codeAt150Dpi(output(), dir), HotelDocumentService::verificationUri(test::receiptRecord()));
    }
}

TEST(DocumentOutputCups, TheDialogsChoicesBecomeTheJobsOptions)
{
    using Options = QList<QPair<QByteArray, QByteArray>>;
    QPrinter printer(QPrinter::HighResolution);
    // As a PDF printer it holds the settings without needing a real one to be installed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Choices left at their defaults add no option: no copies for a single one, no orientation for
    // portrait and no colour mode.
    EXPECT_EQ(cupsJobOptions(printer), (Options{{"media", "A4"}, {"sides", "one-sided"}}));

    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF()));
    printer.setCopyCount(3);
    printer.setCollateCopies(true);
    printer.setColorMode(QPrinter::GrayScale);
    // Lists are compared, so the order of the options counts as well. The medium stays "A5" for a
    // landscape page, because the turn is an option of its own, with an empty value.
    EXPECT_EQ(cupsJobOptions(printer), (Options{{"media", "A5"},
                                                {"copies", "3"},
                                                {"Collate", "True"},
                                                {"sides", "one-sided"},  // a file printer has one side
                                                {"landscape", ""},
                                                {"print-color-mode", "monochrome"}}));
}

TEST_F(DocumentOutputPrint, BytesThatAreNotAPdfPrintNothing)
{
    auto printer = filePrinter(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    EXPECT_THROW(printPdf(*printer, "receipt"), DocumentError);
    // The printer is destroyed before the check, so a file that it wrote only on closing would be
    // noticed too.
    printer.reset();
    EXPECT_FALSE(QFile::exists(output()));
}

// The print dialog proposes A4 under the document's name; closing it prints nothing.
TEST_F(DocumentOutputPrint, TheDialogProposesA4UnderTheJobNameAndCancelPrintsNothing)
{
    QString docName;
    QPageSize::PageSizeId pageSize = QPageSize::Custom;
    Qt::WindowModality modality = Qt::NonModal;
    int lastPage = 0;
    QTimer poll;
    poll.setInterval(20);
    // `printWithDialog` returns only when the dialog has closed, so the test can reach the dialog
    // only from a timer that fires while it is up. Until then there is no active modal widget and
    // the poll tries again.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        // Everything is copied out before the rejection, since the dialog and its printer need not
        // outlive it.
        docName = dialog->printer()->docName();
        pageSize = dialog->printer()->pageLayout().pageSize().id();
        modality = dialog->windowModality();
        lastPage = dialog->maxPage();
        dialog->reject();
    });
    poll.start();

    EXPECT_FALSE(printWithDialog(receiptPdf(), QStringLiteral("Rivanta-Guest-Checkin-R-2026-00001.pdf"), nullptr));
    EXPECT_EQ(docName, QStringLiteral("Rivanta-Guest-Checkin-R-2026-00001.pdf"));
    EXPECT_EQ(pageSize, QPageSize::A4);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    // The dialog's page range ends at the number of pages in the document, one for the receipt.
    EXPECT_EQ(lastPage, 1);
}

// Notes the paths it is asked to open, starts no program and answers with `result`. An empty
// `opened` proves that nothing was handed over.
class FakeOpener : public FileOpener {
public:
    QFuture<bool> open(const QString &path) override
    {
        opened << path;
        return readyFuture(result);
    }
    QStringList opened;
    bool result = true;
};

class DocumentOutputShare : public ::testing::Test {
protected:
    // Neither `cache` nor `share` exists at first, so a write has to make both unless the test has
    // done so.
    QString folderPath() const { return dir.filePath(QStringLiteral("cache/share")); }

    QTemporaryDir dir;
};

TEST_F(DocumentOutputShare, WritesAPrivateCopyUnderAPlainNameInsideTheFolder)
{
    // With this mask new files would be readable by everyone (0644) and new folders open to them
    // (0755). The private modes checked below must therefore be set on purpose.
    const test::ScopedUmask mask(022);
    ASSERT_TRUE(QDir().mkpath(folderPath()));
    // The folder already exists with mode 0755, so writing has to tighten it to 0700, not just
    // create new folders that way.
    ASSERT_TRUE(QFile::setPermissions(folderPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther));
    ShareFolder folder(folderPath());

    const QString path = folder.write(receiptPdf(), QStringLiteral("Rivanta-Guest-Checkin-R-2026-00001.pdf"));
    EXPECT_EQ(path, QDir(folderPath()).filePath(QStringLiteral("Rivanta-Guest-Checkin-R-2026-00001.pdf")));
    EXPECT_EQ(contentsOf(path), receiptPdf());
    EXPECT_EQ(modeOf(folderPath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(modeOf(path), QFile::ReadOwner | QFile::WriteOwner);

    const QString again = folder.write("%PDF second", QStringLiteral("Rivanta-Guest-Checkin-R-2026-00001.pdf"));
    EXPECT_EQ(again, path);
    EXPECT_EQ(contentsOf(path), QByteArray("%PDF second"));

    // Joined to the folder's path as it stands, this name would land beside `cache`, two levels
    // up. The two listings below show that nothing was left at either level.
    const QString escaped = folder.write("%PDF", QStringLiteral("../../escape"));
    EXPECT_EQ(QFileInfo(escaped).absolutePath(), QFileInfo(folderPath()).absoluteFilePath());
    EXPECT_EQ(entriesOf(dir.filePath(QStringLiteral("cache"))), QStringList{QStringLiteral("share")});
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("cache")});
}

TEST_F(DocumentOutputShare, ClearingEmptiesTheFolderAndAFolderMadeAgainIsPrivate)
{
    ShareFolder folder(folderPath());
    folder.clear();  // nothing there yet
    folder.write("%PDF a", QStringLiteral("a.pdf"));
    folder.write("%PDF b", QStringLiteral("b.pdf"));
    ASSERT_EQ(entriesOf(folderPath()).size(), 2);

    folder.clear();
    // This holds whether clearing empties the folder or removes it, as a missing folder lists
    // nothing as well.
    EXPECT_TRUE(entriesOf(folderPath()).isEmpty());

    const QString path = folder.write("%PDF c", QStringLiteral("c.pdf"));
    EXPECT_EQ(entriesOf(folderPath()), QStringList{QStringLiteral("c.pdf")});
    EXPECT_EQ(modeOf(folderPath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(modeOf(path), QFile::ReadOwner | QFile::WriteOwner);
}

// Somebody's link in place of the folder, or of the application's folder holding it: neither
// emptied through nor written through, and a real private folder takes its place.
TEST_F(DocumentOutputShare, ALinkInPlaceOfTheFolderOrItsParentIsNotFollowed)
{
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    // With `cache` as the link, the share folder's path leads here, to `keep.pdf`. With `share` as
    // the link it leads to `elsewhere` itself, where `keep.txt` lies. Each case thus has a file
    // that following the link would put at risk.
    const QString theirs = QDir(elsewhere).filePath(QStringLiteral("share"));
    const struct {
        const char *name;
        QString link;
    } cases[] = {
        {"the application's folder", dir.filePath(QStringLiteral("cache"))},
        {"the share folder", folderPath()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Files of somebody else's, laid out as ours would be.
        ASSERT_TRUE(QDir().mkpath(theirs));
        ASSERT_TRUE(QFile(QDir(elsewhere).filePath(QStringLiteral("keep.txt"))).open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile(QDir(theirs).filePath(QStringLiteral("keep.pdf"))).open(QIODevice::WriteOnly));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.link).absolutePath()));
        ASSERT_TRUE(QFile::link(elsewhere, c.link));
        ShareFolder folder(folderPath());

        // The order matters: a write refuses while the link is there, clearing then puts a real
        // folder in its place, and only after that does the same write succeed.
        EXPECT_THROW(folder.write("%PDF", QStringLiteral("a.pdf")), DocumentError);
        folder.clear();

        EXPECT_EQ(entriesOf(elsewhere), (QStringList{QStringLiteral("keep.txt"), QStringLiteral("share")}));
        EXPECT_EQ(entriesOf(theirs), QStringList{QStringLiteral("keep.pdf")});
        // `isDir` follows links and would be true for the link as well, so this check has to go
        // with it.
        EXPECT_FALSE(QFileInfo(c.link).isSymLink());
        EXPECT_TRUE(QFileInfo(c.link).isDir());
        EXPECT_EQ(modeOf(c.link), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        EXPECT_EQ(folder.write("%PDF", QStringLiteral("a.pdf")), QDir(folderPath()).filePath(QStringLiteral("a.pdf")));
        EXPECT_EQ(entriesOf(theirs), QStringList{QStringLiteral("keep.pdf")});
        EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("cache"))).isSymLink());
        // Both trees go, so that the next case can put its own link where this one left a real
        // folder.
        ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("cache"))).removeRecursively());
        ASSERT_TRUE(QDir(elsewhere).removeRecursively());
    }
}

TEST_F(DocumentOutputShare, AFileNotWrittenWholeIsNotHandedOverAndTheEarlierCopyStays)
{
    const QString name = QStringLiteral("Rivanta-Guest-Checkin-R-2026-00001.pdf");
    const QString path = ShareFolder(folderPath()).write("%PDF earlier", name);
    // `room` is how many bytes the device takes: none, 3 of 10, none of the receipt, and all but
    // its last byte. A short text may sit whole in a write buffer, so its failure can show as late
    // as the flush.
    const struct {
        QByteArray bytes;
        qint64 room;
    } cases[] = {
        {"%PDF small", 0},
        {"%PDF small", 3},
        {receiptPdf(), 0},
        {receiptPdf(), receiptPdf().size() - 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes, room for " + std::to_string(c.room));
        ShareFolder folder(folderPath(), test::deviceWithRoom(c.room));
        EXPECT_THROW(folder.write(c.bytes, name), DocumentError);
        FakeOpener opener;
        // The same failure that `write` throws comes back from `shareDocument` as a plain false,
        // without the opener being called.
        EXPECT_FALSE(shareDocument(c.bytes, name, folder, opener).result());
        EXPECT_TRUE(opener.opened.isEmpty());
        EXPECT_EQ(contentsOf(path), QByteArray("%PDF earlier"));
        // The one name also rules out a half-written temporary file left beside the earlier copy.
        EXPECT_EQ(entriesOf(folderPath()), QStringList{name});
    }
}

TEST(DocumentOutputShareOnAFullDisk, ASharedFileFailsAndTheEarlierCopyStays)
{
    test::TinyDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.refusal();
    ShareFolder folder(disk.filePath(QStringLiteral("share")));
    const QString path = folder.write("%PDF earlier", QStringLiteral("a.pdf"));
    // Filled only after the earlier copy is written, which needs the space. Here the disk itself
    // is full, so the failure comes from the system.
    disk.fill();
    FakeOpener opener;
    EXPECT_FALSE(shareDocument("%PDF later", QStringLiteral("a.pdf"), folder, opener).result());
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(contentsOf(path), QByteArray("%PDF earlier"));
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// The desktop's own opener, a script first on the PATH: what it answers is what the user is told.
TEST(DesktopOpener, TheOpenersExitStatusTellsWhetherItOpened)
{
    QTemporaryDir bin;
    const QString script = bin.filePath(QStringLiteral("xdg-open"));
    // The PATH as it was comes back however the test ends.
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([path] { qputenv("PATH", path); });
    // The script's folder goes in front and the old PATH stays behind it, so other programs are
    // still found.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    // A local file has to arrive as a plain path, not as a file URL with "%20" in it, and as one
    // argument. Split at the space, the script would note only "/tmp/a".
    const struct {
        const char *name;
        int status;
        QUrl link;
        QString argument;
    } cases[] = {
        {"a link opened", 0, QUrl(QStringLiteral("https://wa.me/9647700000000")),
         QStringLiteral("https://wa.me/9647700000000")},
        {"no method available", 3, QUrl(QStringLiteral("https://www.instagram.com/qorvix")),
         QStringLiteral("https://www.instagram.com/qorvix")},
        {"no program for PDF files", 4, QUrl::fromLocalFile(QStringLiteral("/tmp/a b.pdf")),
         QStringLiteral("/tmp/a b.pdf")},
        {"a file opened", 0, QUrl::fromLocalFile(QStringLiteral("/tmp/a b.pdf")), QStringLiteral("/tmp/a b.pdf")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script writes its first argument to a file beside itself, without a line end so that
        // the comparison is exact, and leaves with the case's status. Only %1 is filled in here;
        // the %s is left for the shell's printf.
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.argument\"\nexit %1\n").arg(c.status).toUtf8());
        // Closed before it is run: the text must have left the buffer, and Linux does not execute
        // a file that is open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The last two cases expect the same argument, so a file left by the first would let the
        // second pass even if the script never ran.
        QFile::remove(script + QStringLiteral(".argument"));

        const QFuture<bool> opened = openOnDesktop(c.link);
        // `result()` blocks on an unfinished future, so the wait comes first and a failure ends
        // the test here.
        ASSERT_TRUE(test::waitUntil([&] { return opened.isFinished(); }));
        EXPECT_EQ(opened.result(), c.status == 0);
        EXPECT_EQ(QString::fromUtf8(contentsOf(script + QStringLiteral(".argument"))), c.argument);
    }
}
#endif

TEST_F(DocumentOutputShare, SharingOpensTheWrittenFileOrReportsThatItCouldNot)
{
    ShareFolder folder(folderPath());
    for (const bool opens : {true, false}) {
        // A new opener each round, so that exactly one path is expected. The folder is shared, and
        // the second round replaces the first one's file.
        FakeOpener opener;
        opener.result = opens;
        EXPECT_EQ(
            shareDocument(receiptPdf(), QStringLiteral("Rivanta-Guest-Checkin-R-2026-00001.pdf"), folder, opener).result(),
            opens);
        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_EQ(contentsOf(opener.opened.first()), receiptPdf());
    }

    // The folder cannot be made: a file holds its place.
    ASSERT_TRUE(QFile(dir.filePath(QStringLiteral("taken"))).open(QIODevice::WriteOnly));
    // A folder cannot be made below a plain file, whatever rights the user has, so this fails for
    // an administrator too.
    ShareFolder blocked(dir.filePath(QStringLiteral("taken/share")));
    FakeOpener opener;
    EXPECT_FALSE(shareDocument(receiptPdf(), QStringLiteral("a.pdf"), blocked, opener).result());
    EXPECT_TRUE(opener.opened.isEmpty());
}

}  // namespace
}  // namespace rivanta
