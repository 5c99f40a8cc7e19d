// rivanta-render-document RECORD.json OUT.pdf
// Writes the PDF of one document record, as the application would show it.

#include "documents/hotel_documents.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>

int main(int argc, char *argv[])
{
    // Only so that the shipped font is looked for beside this program first.
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: rivanta-render-document RECORD.json OUT.pdf\n";
        return 2;
    }

    rivanta::Json document;
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot open file");
        document = rivanta::Json::parse(in);
    } catch (const std::exception &error) {
        std::cerr << "rivanta-render-document: cannot read " << argv[1] << ": " << error.what() << '\n';
        return 1;
    }
    if (!document.is_object()) {
        std::cerr << "rivanta-render-document: " << argv[1] << " does not hold a JSON object\n";
        return 1;
    }

    QByteArray pdf;
    try {
        pdf = rivanta::HotelDocumentService::build(document);
    } catch (const std::exception &error) {
        std::cerr << "rivanta-render-document: cannot build the document: " << error.what() << '\n';
        return 1;
    }

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(pdf.constData(), pdf.size());
    out.close();
    if (!out) {
        std::cerr << "rivanta-render-document: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
