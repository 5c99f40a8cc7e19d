#pragma once

// The PDF's text rebuilt so that programs which extract text get the words back as written.
//
// Cairo maps each glyph to text once per font: a ligature gets the presentation form the font's
// cmap names, or both letters in one mapping, and the glyphs of a right-to-left run come in the
// order the runs were drawn. Extractors then disagree: poppler reverses the letters of a
// many-letter glyph and breaks words wherever kerning leaves a gap between glyph boxes; mutool
// and pdfminer take the mapping as it is and read glyphs in stream order. The rebuilt text gives
// every character its own glyph (an invisible one where a ligature drew several letters), in
// logical order, with a single-character ActualText whose box meets its neighbours'. The glyphs,
// their fonts and their positions stay exactly as cairo wrote them, so the page looks the same.

#include <QByteArray>
#include <QString>

#include <string>

namespace rivanta {

class TextLayer;

// Cairo's PDF with its text rebuilt from `layer`, the catalog's language set and `figureText`
// as the alternative text of the Figure structure elements; its version and metadata kept.
// Throws std::exception (qpdf's among them) when the file is not what cairo writes.
QByteArray completePdf(const QByteArray &cairoPdf, const TextLayer &layer, const std::string &language,
                       const QString &figureText);

}  // namespace rivanta
