#include "document_output.h"

#include "common/atomic_file.h"
#include "common/futures.h"
#include "desktop_opener.h"
#include "documents/hotel_documents.h"
#include "documents/pdf_file_name.h"
#include "file_dialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>
#include <QtConcurrent>

#if RIVANTA_HAVE_CUPS
#include <cups/cups.h>
#endif

#include <cstdio>

#include <algorithm>

namespace rivanta {

namespace {

// A printer's own resolution, up to where an A4 page's image (140 MB at 600 dpi) still fits in
// memory comfortably; a PDF file printer claims 1200.
constexpr int kMaxPrintDpi = 600;

void printPages(QPrinter &printer, const PdfPages &pages)
{
    int first = 0;
    int last = pages.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        if (printer.fromPage() > 0)
            first = printer.fromPage() - 1;
        if (printer.toPage() > 0)
            last = std::min(last, printer.toPage() - 1);
    }
    if (first > last)
        return;

    QPainter painter;
    if (!painter.begin(&printer))
        throw DocumentError("the printer cannot be drawn on");
    // A code's squares must stay sharp: a PDF file printer would otherwise store JPEG, and mark
    // the image for smoothing.
    painter.setRenderHint(QPainter::LosslessImageRendering);

    // The painter's origin is the corner of the printable area unless the printer draws on the
    // whole sheet.
    QRectF area = printer.pageRect(QPrinter::DevicePixel);
    if (!printer.fullPage())
        area.moveTopLeft(QPointF(0, 0));
    // The image has a pixel for each of the printer's dots, or fewer beyond the limit.
    const double scale = std::min(1.0, double(kMaxPrintDpi) / std::max(1, printer.resolution()));

    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage())
            throw DocumentError("the printer refused a new page");
        const QSizeF points = pages.pageSizePoints(page);
        const QSizeF fitted = points.scaled(area.size(), Qt::KeepAspectRatio);
        const QSize pixels = (fitted * scale).toSize().expandedTo(QSize(1, 1));
        const QRectF target(area.topLeft() +
                                QPointF((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2),
                            fitted);
        painter.drawImage(target, pages.render(page, pixels));
    }
    if (!painter.end())
        throw DocumentError("the printer did not take the pages");
}

constexpr QFile::Permissions kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

bool makeOwnerOnlyFolder(const QString &dir)
{
    // mkpath() also succeeds for an existing folder, so its permissions are set again too. The
    // execute bit is what lets the owner enter the folder.
    return QDir().mkpath(dir) && QFile::setPermissions(dir, kOwnerOnlyFolder);
}

}  // namespace

PdfPages::PdfPages() : m_document(std::make_unique<QPdfDocument>())
{
}

PdfPages::~PdfPages()
{
    // The document reads from the buffer until it is closed.
    m_document->close();
}

bool PdfPages::load(const QByteArray &bytes)
{
    // The order matters: the document lets go of the buffer first, and QBuffer accepts new data
    // only while closed. The buffer points at m_bytes rather than copying it, so the bytes must
    // stay there as long as the document is in use.
    m_document->close();
    m_buffer.close();
    m_bytes = bytes;
    m_buffer.setBuffer(&m_bytes);
    if (!m_buffer.open(QIODevice::ReadOnly))
        return false;
    m_document->load(&m_buffer);
    // A PDF without pages counts as unreadable, so after a successful load page 0 exists.
    if (m_document->status() == QPdfDocument::Status::Ready && m_document->pageCount() > 0)
        return true;
    m_document->close();
    return false;
}

int PdfPages::pageCount() const
{
    return m_document->status() == QPdfDocument::Status::Ready ? m_document->pageCount() : 0;
}

QSizeF PdfPages::pageSizePoints(int page) const
{
    if (page < 0 || page >= pageCount())
        return {};
    return m_document->pagePointSize(page);
}

QImage PdfPages::render(int page, QSize pixels) const
{
    if (page < 0 || page >= pageCount() || pixels.isEmpty())
        return {};
    // The renderer leaves unpainted paper transparent; paper is white.
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, m_document->render(page, pixels));
    painter.end();
    return image;
}

void printPdf(QPrinter &printer, const QByteArray &bytes)
{
    PdfPages pages;
    if (!pages.load(bytes))
        throw DocumentError("the document to print is not a readable PDF");
    printPages(printer, pages);
}

QList<QPair<QByteArray, QByteArray>> cupsJobOptions(QPrinter &printer)
{
    QList<QPair<QByteArray, QByteArray>> options;
    const auto add = [&options](const QByteArray &name, const QByteArray &value) { options.append({name, value}); };
    const QPageLayout layout = printer.pageLayout();
    add("media", layout.pageSize().key().toLocal8Bit());
    if (printer.copyCount() > 1) {
        add("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies())
            add("Collate", "True");
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        add("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        add("sides", layout.orientation() == QPageLayout::Portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        add("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        add("sides", "two-sided-short-edge");
        break;
    }
    if (layout.orientation() == QPageLayout::Landscape)
        add("landscape", "");
    if (printer.colorMode() == QPrinter::GrayScale)
        add("print-color-mode", "monochrome");
    // What the dialog's options page set, kept by Qt's CUPS engine under this key (its
    // PPK_CupsOptions) as name, value, name, value...
    if (QPrintEngine *engine = printer.printEngine()) {
        const QStringList more = engine->property(QPrintEngine::PrintEnginePropertyKey(0xfe00)).toStringList();
        for (qsizetype i = 0; i + 1 < more.size(); i += 2)
            add(more[i].toLocal8Bit(), more[i + 1].toLocal8Bit());
    }
    return options;
}

#if RIVANTA_HAVE_CUPS
namespace {

// One job holding the PDF; its outcome only goes to the log, as no one waits for it.
void sendToCups(const QByteArray &printerName, const QByteArray &title,
                const QList<QPair<QByteArray, QByteArray>> &options, const QByteArray &bytes)
{
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    for (const auto &[name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printerName.constData(), title.constData(), count, cupsOptions);
    bool sent = job > 0 && cupsStartDocument(CUPS_HTTP_DEFAULT, printerName.constData(), job, title.constData(),
                                             CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    sent = sent &&
           cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
    sent = job > 0 && cupsFinishDocument(CUPS_HTTP_DEFAULT, printerName.constData()) == IPP_STATUS_OK && sent;
    cupsFreeOptions(count, cupsOptions);
    if (!sent)
        std::fprintf(stderr, "Rivanta: the printer %s did not take the job: %s\n", printerName.constData(),
                     cupsLastErrorString());
}

}  // namespace
#endif

void printDocument(QPrinter &printer, const QByteArray &bytes)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        if (!PdfPages().load(bytes))
            throw DocumentError("the document to print is not a readable PDF");
        if (!writeFileAtomically(printer.outputFileName(), bytes))
            throw DocumentError("the file to print to cannot be written");
        return;
    }
#if RIVANTA_HAVE_CUPS
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty()) {
        if (!PdfPages().load(bytes))
            throw DocumentError("the document to print is not a readable PDF");
        // CUPS names the printer without the instance ("office/duplex" is a setting of "office").
        const QByteArray name = printer.printerName().section(u'/', 0, 0).toLocal8Bit();
        (void)QtConcurrent::run(sendToCups, name, printer.docName().toUtf8(), cupsJobOptions(printer), bytes);
        return;
    }
#endif
    printPdf(printer, bytes);
}

bool printWithDialog(const QByteArray &bytes, const QString &jobName, QWindow *parent)
{
    PdfPages pages;
    if (!pages.load(bytes))
        return false;

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(jobName);
    QPrintDialog dialog(&printer);
    dialog.setMinMax(1, pages.pageCount());
    if (execOverWindow(dialog, parent) != QDialog::Accepted)
        return false;
    try {
        printDocument(printer, bytes);
    } catch (const DocumentError &) {
        return false;
    }
    return true;
}

FileOpener::~FileOpener() = default;

QFuture<bool> DesktopFileOpener::open(const QString &path)
{
    return openOnDesktop(QUrl::fromLocalFile(path));
}

ShareFolder::ShareFolder(QString dir, SaveFileFactory makeFile) : m_dir(std::move(dir)), m_makeFile(std::move(makeFile))
{
}

QString ShareFolder::defaultDir()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Never a folder at the root of the file system.
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("share"));
}

void ShareFolder::clear()
{
    if (m_dir.isEmpty())
        return;
    // A link where the application's folder or this one belongs is removed, never followed
    // (emptying through it would delete somebody else's files), and a real folder takes its place.
    bool replaced = false;
    // The parent comes first, so that m_dir is then looked up inside the real parent and not
    // through a link.
    for (const QString &place : {QFileInfo(m_dir).absolutePath(), m_dir}) {
        if (!QFileInfo(place).isSymLink())
            continue;
        // Removing a link deletes the link itself, not its target. If that fails, nothing further
        // is touched.
        if (!QFile::remove(place))
            return;
        QDir().mkdir(place, kOwnerOnlyFolder);
        replaced = true;
    }
    // A folder just put in place of a link is already empty. Otherwise the folder goes together
    // with its contents, and write() makes it again when needed.
    if (!replaced && QFileInfo(m_dir).isDir())
        QDir(m_dir).removeRecursively();
}

QString ShareFolder::write(const QByteArray &bytes, const QString &fileName)
{
    if (m_dir.isEmpty())
        throw DocumentError("there is no folder for shared files");
    // A link would send the file, and the permissions below, somewhere else.
    if (QFileInfo(m_dir).isSymLink() || QFileInfo(QFileInfo(m_dir).absolutePath()).isSymLink())
        throw DocumentError("the folder for shared files is a link");
    if (!makeOwnerOnlyFolder(m_dir))
        throw DocumentError("the folder for shared files cannot be made");

    const QString path = QDir(m_dir).filePath(plainPdfName(fileName));
    AtomicFile file(path, m_makeFile);
    if (!file.open())
        throw DocumentError("a file for sharing cannot be created");
    // commit() is not attempted after a failed write, and the path is returned only once both have
    // succeeded.
    if (!file.write(bytes) || !file.commit())
        throw DocumentError("a file for sharing cannot be written");
    return path;
}

QFuture<bool> shareDocument(const QByteArray &bytes, const QString &fileName, ShareFolder &folder, FileOpener &opener)
{
    QString path;
    try {
        path = folder.write(bytes, fileName);
    } catch (const DocumentError &) {
        return readyFuture(false);
    }
    return opener.open(path);
}

}  // namespace rivanta
