#pragma once

// Where a built document goes besides a file: on screen, to a printer, to another program.

#include "common/atomic_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

class QPdfDocument;
class QPrinter;
class QWindow;

namespace rivanta {

// The pages of a PDF held in memory; nothing is written to disk.
class PdfPages {
public:
    PdfPages();
    ~PdfPages();
    PdfPages(const PdfPages &) = delete;
    PdfPages &operator=(const PdfPages &) = delete;

    // False when the bytes are not a readable PDF; the pages are then empty.
    bool load(const QByteArray &bytes);
    int pageCount() const;
    QSizeF pageSizePoints(int page) const;
    // The page scaled to exactly `pixels`, on white. A null image for a page that does not exist.
    QImage render(int page, QSize pixels) const;

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QPdfDocument> m_document;
};

// Every page in the printer's range, as a lossless image at the printer's resolution (600 dpi at
// most), as large as the printable area allows with its shape kept, centred. Throws
// DocumentError when the bytes are not a PDF or the printer cannot be drawn on.
void printPdf(QPrinter &printer, const QByteArray &bytes);

// The print dialog's choices as the options of a CUPS job, named as Qt's own CUPS printing names
// them: media, copies, Collate, sides, landscape, print-color-mode, then what the dialog's own
// options page set (pages per sheet, page ranges, banners...).
QList<QPair<QByteArray, QByteArray>> cupsJobOptions(QPrinter &printer);

// Where the platform takes a PDF the PDF itself goes: to a file it is written as it is, to a CUPS
// printer it is sent as a job with the dialog's options (from a thread of its own, so a slow
// spooler never holds the window). Any other printer gets printPdf's images. Throws
// DocumentError when the bytes are not a PDF or the file or the job cannot be made.
void printDocument(QPrinter &printer, const QByteArray &bytes);

// The system print dialog (A4 proposed, the job named `jobName`), modal over `parent`, then the
// pages. True when something was sent to the printer.
bool printWithDialog(const QByteArray &bytes, const QString &jobName, QWindow *parent);

class FileOpener {
public:
    virtual ~FileOpener();
    // Hands the file to the program the desktop associates with it; whether one took it.
    virtual QFuture<bool> open(const QString &path) = 0;
};

class DesktopFileOpener : public FileOpener {
public:
    QFuture<bool> open(const QString &path) override;
};

// A private folder (0700) that shared files are written into under their own names. Another
// program reads them after we hand them over, so the folder is emptied at the next start, not at
// exit. `makeFile` opens the device each file is written through.
class ShareFolder {
public:
    explicit ShareFolder(QString dir, SaveFileFactory makeFile = {});
    // "share" in the application's cache folder, or in its local data folder when there is no cache.
    static QString defaultDir();

    const QString &dir() const { return m_dir; }
    // Empties the folder. A link in its place or in place of the folder holding it is replaced by
    // a real folder, and nothing is deleted through it.
    void clear();
    // The path of the file written (0600), named by `fileName` made plain. Throws DocumentError.
    QString write(const QByteArray &bytes, const QString &fileName);

private:
    QString m_dir;
    SaveFileFactory m_makeFile;
};

// Writes the document into the folder and opens it with the desktop's handler, from where the
// user mails or copies it. False when either step failed.
QFuture<bool> shareDocument(const QByteArray &bytes, const QString &fileName, ShareFolder &folder, FileOpener &opener);

}  // namespace rivanta
