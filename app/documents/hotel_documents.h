#pragma once

#include "documents/document_page.h"
#include "store/json.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace rivanta {

// Building a document failed (font unreadable, PDF writer error). The caller shows its own
// fallback text; the message is for developers.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A message for the host's document channel.
struct ChannelRequest {
    QString channel;
    QString method;
    QVariantMap arguments;
};

// Receipts and invoices: the one-page PDF of an issued document and what is needed to hand it on.
// Everything here is a pure function of its arguments and safe to call from any thread, so the
// caller may build on a worker and keep the window responsive.
class HotelDocumentService {
public:
    static constexpr const char *documentsChannel = "rivanta/documents";
    static constexpr const char *savePdfMethod = "savePdf";

    // The complete PDF file of `document` (a DocumentRecord). Throws DocumentError.
    static QByteArray build(const Json &document);
    // As above with another font file; the shipped one is assets/fonts/Cairo.ttf. The faces for the
    // letters it lacks, NotoSansArabic-Regular.ttf and -Bold.ttf, are used when they sit beside it.
    // `text` AsDrawn gives the file as cairo wrote it (see document_page.h).
    static QByteArray build(const Json &document, const QString &fontFile, PdfText text = PdfText::Rebuilt);

    static QString titleFor(const QString &type);
    static QString fileName(const Json &document);
    static QString shareSubject(const Json &document);
    // The link printed as the QR code. When the whole link would make the code too dense to scan
    // on paper, the guest's name in it is shortened (between characters); the other keys stay whole.
    static QString verificationUri(const Json &document);

    // The request that `save` sends; the host answers with the written path or nothing.
    static ChannelRequest saveRequest(const QByteArray &bytes, const Json &document);
    // Asks the host to save the PDF under a file the user picks: the path written, or nothing when
    // the user cancelled. Fails with DocumentError when the host refuses, reports an error or does
    // not listen. UI thread only, unlike the functions above; completes on a later turn of the loop.
    static QFuture<std::optional<QString>> save(const QByteArray &bytes, const Json &document);

    // Texts as the page prints them.
    static QString _formattedDate(const Json &value);
    static QString _money(const Json &value);
};

}  // namespace rivanta
