#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace rivanta {

// What goes on a receipt or invoice page, already turned into the texts that are printed.
struct DocumentPage {
    using Row = std::pair<QString, QString>;  // label, value

    QString hotelName;
    QString hotelAddress;  // empty: no address line
    QString hotelPhone;    // empty: no phone line
    QString hotelEmail;    // empty: no e-mail line
    QString note;          // empty: no note above the footer; its typed line breaks are kept
    std::string qrText;
    QString title;
    QString numberLine;
    QString detailsHeading;
    std::vector<Row> detailRows;
    QString amountHeading;  // empty together with amountRows on a receipt
    std::vector<Row> amountRows;
};

struct DocumentInfo {
    QString title;
    QString author;
    QString creator;
    QDateTime created;
};

// The page's font files: the face that sets every text, then the faces that supply only the letters
// it lacks.
struct DocumentFonts {
    QString main;
    QStringList fallbacks;
};

// The densest verification code printed: 61 x 61 modules in the 60-point square, about 0.35 mm a
// module, four printer dots at 300 dpi. zbar still reads it from a 150 dpi image of the page, which
// leaves room for ink spread and a phone's camera; a version 12 code it no longer reads there.
constexpr int largestQrVersion = 11;

// How many bytes of link text fit a code of at most largestQrVersion at level L.
std::size_t qrByteCapacity();

// Rebuilt: the text as extractors should read it, with the document's language and the QR code's
// description (see text_layer.h). AsDrawn: the file exactly as cairo wrote it, which looks the same.
enum class PdfText { Rebuilt, AsDrawn };

// Writes the one-page A4 PDF. Throws DocumentError.
QByteArray renderDocumentPdf(const DocumentPage &page, const DocumentInfo &info, const DocumentFonts &fonts,
                             PdfText text = PdfText::Rebuilt);

}  // namespace rivanta
