#pragma once

// Reads a written PDF back with poppler and zbar.

#include <map>
#include <string>
#include <vector>

namespace rivanta::test {

// Standard output of a program; throws when it cannot run or exits with a failure.
std::string run(const std::vector<std::string> &arguments);

// pdfinfo's fields by name ("Pages", "Title", ...).
std::map<std::string, std::string> pdfInfo(const std::string &pdf);

// pdffonts' rows: the font's name and whether it is embedded.
struct PdfFont {
    std::string name;
    bool embedded = false;
};
std::vector<PdfFont> pdfFonts(const std::string &pdf);

// pdftotext's text with the direction marks it adds removed.
std::string pdfText(const std::string &pdf);

// The text mutool ("draw -F txt") and pdfminer ("pdf2txt") extract.
std::string mutoolText(const std::string &pdf);
std::string pdfminerText(const std::string &pdf);

// The page rendered by pdftoppm in colour (PPM), as bytes.
std::string pageRender(const std::string &pdf, const std::string &workDir, int dpi);

// A line of text as placed on the page, in points from the top left; lines come top to bottom.
// Its text is the words from right to left without spaces, which is reading order for the Arabic.
struct PdfLine {
    double left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
};
std::vector<PdfLine> pdfLines(const std::string &pdf);

// The first line whose text contains `expected` (loosely), or nullptr.
const PdfLine *findLine(const std::vector<PdfLine> &lines, const std::string &expected);

// What the page's QR code says, after rendering the page to an image at `dpi` in `workDir`.
std::string qrText(const std::string &pdf, const std::string &workDir, int dpi = 150);

// The page rendered by pdftoppm in shades of grey, 0 black to 255 white.
struct GreyImage {
    int width = 0, height = 0;
    int dpi = 0;
    std::vector<unsigned char> pixels;
    unsigned char at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};
GreyImage pageImage(const std::string &pdf, const std::string &workDir, int dpi);

// A QR symbol read module by module from the square of `side` points at (left, top) of the page:
// its version, and the error-correction level ('L', 'M', 'Q', 'H') and mask of its format
// information. Throws when the two copies of the format information disagree.
struct QrSymbol {
    int version = 0;
    char level = '?';
    int mask = -1;
};
QrSymbol qrSymbol(const GreyImage &page, double left, double top, double side);

// Poppler writes some two-letter Arabic ligatures in reverse order and puts spaces in odd places,
// so Arabic is compared with whitespace dropped and adjacent letter pairs allowed to be swapped.
// Returns the position in the whitespace-free text, or npos.
std::size_t findLoosely(const std::string &text, const std::string &expected, std::size_t from = 0);
inline bool containsLoosely(const std::string &text, const std::string &expected)
{
    return findLoosely(text, expected) != std::string::npos;
}

}  // namespace rivanta::test
