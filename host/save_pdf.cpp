/*
 * Answers a method call carrying a PDF's name and bytes by asking the user for a path and writing
 * the file there. registerSavePdfChannel ties a chooser to the channel; each call then runs
 * through handleSavePdf, which checks the arguments before a dialog can open, asks the chooser,
 * and writes through an AtomicFile. A cancelled dialog is answered as a success without a path, so
 * the caller can tell it from a failure.
 */
#include "save_pdf.h"

#include "documents/hotel_documents.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QVariantHash>
#include <QVariantMap>
#include <QWindow>

namespace rivanta {

namespace {

const QString kInvalidArguments = QStringLiteral("INVALID_ARGUMENTS");
const QString kSaveFailed = QStringLiteral("SAVE_FAILED");

// Accepts either Qt map type, copying a hash entry by entry, so the handler has one type to look
// names up in. Any other type, an invalid variant included, gives nothing.
std::optional<QVariantMap> argumentMap(const QVariant &arguments)
{
    switch (arguments.typeId()) {
    case QMetaType::QVariantMap:
        return arguments.toMap();
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = arguments.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    default:
        return std::nullopt;
    }
}

}  // namespace

FileChooser::~FileChooser() = default;

QtFileChooser::QtFileChooser(QWindow *mainWindow) : m_mainWindow(mainWindow)
{
}

void prepareSaveDialog(QFileDialog &dialog, const QString &suggestedName)
{
    // Options first: the toolkit picks its own or the native dialog from them.
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // Qt's own dialog asks before replacing a file also when the name got ".pdf" appended; the
    // desktop portals do not promise that.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
#endif
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters{QStringLiteral("ملفات PDF (*.pdf)"), QStringLiteral("كل الملفات (*)")};
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    // Added only to a name typed without a suffix: "bill" becomes "bill.pdf", while "bill.txt"
    // stays.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggestedName);
}

std::optional<QString> QtFileChooser::chooseSaveFile(const QString &suggestedName)
{
    QFileDialog dialog;
    prepareSaveDialog(dialog, suggestedName);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (m_mainWindow) {
        // The main window is a Quick window, not a widget: the dialog's window is tied to it.
        dialog.winId();
        // windowHandle() is null until winId() has created the native window, so the two calls
        // must keep this order.
        if (QWindow *handle = dialog.windowHandle())
            handle->setTransientParent(m_mainWindow);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

MethodReply handleSavePdf(const QString &method, const QVariant &arguments, FileChooser &chooser)
{
    return handleSavePdf(method, arguments, chooser, {});
}

MethodReply handleSavePdf(const QString &method, const QVariant &arguments, FileChooser &chooser,
                          const SaveFileFactory &openFile)
{
    if (method != QLatin1String(HotelDocumentService::savePdfMethod))
        return MethodReply::notImplemented();

    const std::optional<QVariantMap> map = argumentMap(arguments);
    if (!map)
        return MethodReply::error(kInvalidArguments, QStringLiteral("Missing PDF arguments"));
    const QVariant name = map->value(QStringLiteral("fileName"));
    const QVariant bytes = map->value(QStringLiteral("bytes"));
    // The stored types are compared, with no conversion: text given for the bytes is refused, and
    // so is a missing key, whose value is an invalid variant.
    if (name.typeId() != QMetaType::QString || bytes.typeId() != QMetaType::QByteArray)
        return MethodReply::error(kInvalidArguments, QStringLiteral("Invalid PDF file name or bytes"));

    const std::optional<QString> path = chooser.chooseSaveFile(plainPdfName(name.toString()));
    if (!path || path->isEmpty())
        return MethodReply::success();

    AtomicFile file(*path, openFile);
    if (!file.open())
        return MethodReply::error(kSaveFailed, QStringLiteral("Unable to create selected PDF file"));
    // A failed write ends the condition before commit(), so incomplete bytes are never committed.
    if (!file.write(bytes.toByteArray()) || !file.commit())
        return MethodReply::error(kSaveFailed, QStringLiteral("Unable to write the complete PDF file"));
    return MethodReply::success(QFileInfo(*path).absoluteFilePath());
}

// The handler holds a reference to the chooser, not a copy, so the chooser must outlive the
// registration.
void registerSavePdfChannel(FileChooser &chooser)
{
    MethodChannel::setHandler(
        QString::fromLatin1(HotelDocumentService::documentsChannel),
        [&chooser](const QString &method, const QVariant &arguments, const MethodChannel::Reply &reply) {
            reply(handleSavePdf(method, arguments, chooser));
        });
}

}  // namespace rivanta
