#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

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
    QString note;          // empty: no note above the footer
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

// Writes the one-page A4 PDF with `fontFile` as its only font. Throws DocumentError.
QByteArray renderDocumentPdf(const DocumentPage &page, const DocumentInfo &info, const QString &fontFile);

}  // namespace rivanta
