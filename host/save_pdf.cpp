#include "save_pdf.h"

#include "documents/hotel_documents.h"
#include "ui/shared/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QVariantHash>
#include <QVariantMap>

namespace rivanta {

namespace {

const QString kInvalidArguments = QStringLiteral("INVALID_ARGUMENTS");
const QString kSaveFailed = QStringLiteral("SAVE_FAILED");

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
    // No folder: the system's default, as the desktop's own Save As has it.
    prepareFileDialog(dialog, QFileDialog::AcceptSave,
                      {QStringLiteral("ملفات PDF (*.pdf)"), QStringLiteral("كل الملفات (*)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggestedName);
}

std::optional<QString> QtFileChooser::chooseSaveFile(const QString &suggestedName)
{
    QFileDialog dialog;
    prepareSaveDialog(dialog, suggestedName);
    return runFileDialog(dialog, m_mainWindow);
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
    if (name.typeId() != QMetaType::QString || bytes.typeId() != QMetaType::QByteArray)
        return MethodReply::error(kInvalidArguments, QStringLiteral("Invalid PDF file name or bytes"));

    const std::optional<QString> path = chooser.chooseSaveFile(plainPdfName(name.toString()));
    if (!path || path->isEmpty())
        return MethodReply::success();

    AtomicFile file(*path, openFile);
    if (!file.open())
        return MethodReply::error(kSaveFailed, QStringLiteral("Unable to create selected PDF file"));
    if (!file.write(bytes.toByteArray()) || !file.commit())
        return MethodReply::error(kSaveFailed, QStringLiteral("Unable to write the complete PDF file"));
    return MethodReply::success(QFileInfo(*path).absoluteFilePath());
}

void registerSavePdfChannel(FileChooser &chooser)
{
    MethodChannel::setHandler(
        QString::fromLatin1(HotelDocumentService::documentsChannel),
        [&chooser](const QString &method, const QVariant &arguments, const MethodChannel::Reply &reply) {
            reply(handleSavePdf(method, arguments, chooser));
        });
}

}  // namespace rivanta
