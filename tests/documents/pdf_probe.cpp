/*
 * Turns a finished PDF into values a test can compare: text, positioned lines, fonts, pixels and
 * the parameters of a QR symbol. The functions that take a PDF start an outside tool through
 * run(), which throws if the tool fails, and use its output or the image it leaves in workDir. The
 * lines from pdfLines go to findLine, and the image from pageImage goes to qrSymbol. Image names
 * in workDir are fixed, so a repeated call overwrites the earlier image, and parallel calls need
 * separate directories.
 */
#include "pdf_probe.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace rivanta::test {

namespace {

// These characters steer the order of mixed text but print nothing, and extractors may differ in
// which of them they emit.
bool isDirectionMark(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F;
}

// Works on code points, so an index into the result counts whole characters. It is not an index
// into the text passed in.
std::u32string squeezed(const std::string &text)
{
    std::u32string out;
    for (const char32_t c : QString::fromStdString(text).toStdU32String())
        if (!isDirectionMark(c) && !QChar::isSpace(c))
            out += c;
    return out;
}

// Compares from the given positions and lets two neighbours be swapped: "bac" matches "abc", but
// "bca" does not, as a character can move by one place only. The straight reading is tried first,
// and the swapped one if the rest then fails. The recursion goes as deep as expected is long, so
// it suits short texts.
bool matchesAt(const std::u32string &text, std::size_t at, const std::u32string &expected, std::size_t i)
{
    // Tested before the end of the text, so that a match ending on the last character counts.
    if (i == expected.size())
        return true;
    if (at >= text.size())
        return false;
    if (text[at] == expected[i] && matchesAt(text, at + 1, expected, i + 1))
        return true;
    return i + 1 < expected.size() && at + 1 < text.size() && text[at] == expected[i + 1] &&
           text[at + 1] == expected[i] && matchesAt(text, at + 2, expected, i + 2);
}

QString unescapeHtml(QString text)
{
    // The ampersand comes last. Replaced first, "&amp;lt;" would become "&lt;" and then "<",
    // though the text it stands for is "&lt;".
    return text.replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&apos;", "'")
        .replace("&amp;", "&");
}

}  // namespace

// The first argument must be the program's path, as execv does not search PATH, and the list must
// not be empty. Returns the bytes of standard output unchanged.
std::string run(const std::vector<std::string> &arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        // zbarimg talks about D-Bus on stderr; nothing there is wanted.
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO);
        close(pipeEnds[0]);
        std::vector<char *> argv;
        // execv wants char pointers but does not write through them, and the strings stay alive
        // until the new program replaces the child.
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit ends the child without running the exit handlers or
        // flushing the buffers it copied from the test process, and the code 127 makes the parent
        // throw.
        _exit(127);
    }
    // While the parent holds a write end itself, read would not report the end of the output and
    // the loop below would hang.
    close(pipeEnds[1]);
    std::string output;
    char buffer[8192];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    // Comes after reading: a child with more output than the pipe holds blocks until someone
    // reads, so waiting first could last forever.
    waitpid(child, &status, 0);
    // The message carries the raw wait status, not the exit code; on Linux an exit code of 1
    // appears as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments.front() + " failed with status " + std::to_string(status));
    return output;
}

std::map<std::string, std::string> pdfInfo(const std::string &pdf)
{
    std::map<std::string, std::string> fields;
    const QString output = QString::fromStdString(run({RIVANTA_PDFINFO, pdf}));
    for (const QString &line : output.split('\n')) {
        // Splits at the first colon, so a value with colons of its own, such as a time, stays
        // whole. Lines with no colon or no name before it are skipped.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            fields[line.left(colon).toStdString()] = line.mid(colon + 1).trimmed().toStdString();
    }
    return fields;
}

std::vector<PdfFont> pdfFonts(const std::string &pdf)
{
    // name, type (may hold spaces), encoding, emb, sub, uni, object number, generation
    std::vector<PdfFont> fonts;
    const QStringList rows = QString::fromStdString(run({RIVANTA_PDFFONTS, pdf})).split('\n', Qt::SkipEmptyParts);
    // The first two rows are the table's heading and its rule.
    for (qsizetype i = 2; i < rows.size(); ++i) {
        const QStringList columns = rows[i].split(' ', Qt::SkipEmptyParts);
        // Counted from the end because a type with spaces shifts the columns after it. The last
        // five are emb, sub, uni, object number and generation, so size - 5 is emb.
        if (columns.size() >= 7)
            fonts.push_back({columns.front().toStdString(), columns[columns.size() - 5] == "yes"});
    }
    return fonts;
}

// Drops only direction marks; spaces and line breaks stay as pdftotext wrote them.
std::string pdfText(const std::string &pdf)
{
    std::u32string text;
    for (const char32_t c :
         QString::fromStdString(run({RIVANTA_PDFTOTEXT, "-enc", "UTF-8", pdf, "-"})).toStdU32String())
        if (!isDirectionMark(c))
            text += c;
    return QString::fromStdU32String(text).toStdString();
}

std::string mutoolText(const std::string &pdf)
{
    return run({RIVANTA_MUTOOL, "draw", "-q", "-F", "txt", pdf});
}

std::string pdfminerText(const std::string &pdf)
{
    return run({RIVANTA_PDF2TXT, pdf});
}

std::string pageRender(const std::string &pdf, const std::string &workDir, int dpi)
{
    const std::string image = workDir + "/colour";
    // With -singlefile only one page is drawn and no page number is added to the name, so the file
    // is exactly image.ppm. The returned string holds its header as well as the pixels, and is
    // empty if the file cannot be opened.
    run({RIVANTA_PDFTOPPM, "-r", std::to_string(dpi), "-singlefile", pdf, image});
    std::ifstream in(image + ".ppm", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Coordinates are in points from the top left of the page. Positions do not include a page number,
// so words at the same height on different pages would fall into one line.
std::vector<PdfLine> pdfLines(const std::string &pdf)
{
    struct Word {
        double left, top, right, bottom;
        QString text;
    };
    static const QRegularExpression wordPattern(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    const QString html = QString::fromStdString(run({RIVANTA_PDFTOTEXT, "-bbox", "-enc", "UTF-8", pdf, "-"}));
    for (auto it = wordPattern.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        words.push_back({match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble(),
                         match.captured(4).toDouble(), unescapeHtml(match.captured(5))});
    }
    // Words of one line share their bottom, but for a letter drawn by the glyph of a combining
    // mark, raised or lowered by less than a third of its height; a label and its value in a
    // different size are different lines. A line reads by the middles of its words, right to left.
    std::stable_sort(words.begin(), words.end(), [](const Word &a, const Word &b) { return a.bottom < b.bottom; });
    std::vector<std::vector<Word>> grouped;
    for (const Word &word : words) {
        const double height = word.bottom - word.top;
        const auto line = std::find_if(grouped.begin(), grouped.end(), [&](const std::vector<Word> &l) {
            // Compared with the line's first word and not its latest, so small shifts cannot add
            // up and pull in a neighbouring line.
            const Word &first = l.front();
            const double delta = std::abs(first.bottom - word.bottom);
            // Two words 12 points high join when their bottoms are 3 apart but not when they are 4
            // apart. With unequal heights only the 0.05 for rounding applies.
            return delta <= 0.05 ||
                   (std::abs(first.bottom - first.top - height) < 0.01 && delta < height / 3);
        });
        if (line == grouped.end())
            grouped.push_back({word});
        else
            line->push_back(word);
    }
    std::vector<PdfLine> lines;
    for (auto &line : grouped) {
        // left + right is twice the middle, which sorts the same without halving.
        std::stable_sort(line.begin(), line.end(),
                         [](const Word &a, const Word &b) { return a.left + a.right > b.left + b.right; });
        PdfLine result{line.front().left, line.front().top, line.front().right, line.front().bottom, {}};
        for (const Word &word : line) {
            result.left = std::min(result.left, word.left);
            result.top = std::min(result.top, word.top);
            result.right = std::max(result.right, word.right);
            result.bottom = std::max(result.bottom, word.bottom);
            // No space is put between words, so the text has to be compared with spaces ignored.
            result.text += word.text.toStdString();
        }
        lines.push_back(result);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const PdfLine &a, const PdfLine &b) { return a.bottom < b.bottom; });
    return lines;
}

// Returns the first match in the order given, or nullptr. The pointer leads into the caller's
// vector and is valid only while that is alive and unchanged.
const PdfLine *findLine(const std::vector<PdfLine> &lines, const std::string &expected)
{
    for (const PdfLine &line : lines)
        if (containsLoosely(line.text, expected))
            return &line;
    return nullptr;
}

std::string qrText(const std::string &pdf, const std::string &workDir, int dpi)
{
    const std::string image = workDir + "/page";
    run({RIVANTA_PDFTOPPM, "-r", std::to_string(dpi), "-png", "-singlefile", pdf, image});
    // zbarimg exits with an error when it finds no symbol, so run() throws then instead of an
    // empty text coming back.
    std::string text = run({RIVANTA_ZBARIMG, "-q", "--raw", image + ".png"});
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

GreyImage pageImage(const std::string &pdf, const std::string &workDir, int dpi)
{
    const std::string image = workDir + "/grey";
    run({RIVANTA_PDFTOPPM, "-r", std::to_string(dpi), "-gray", "-singlefile", pdf, image});
    std::ifstream in(image + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    GreyImage page;
    page.dpi = dpi;
    in >> magic >> page.width >> page.height >> maxValue;
    in.get();  // the one whitespace before the pixels
    // Checked before the buffer is sized from the header. A maximum of 255 means one byte per
    // pixel, which the read below relies on.
    if (!in || magic != "P5" || maxValue != 255 || page.width <= 0 || page.height <= 0)
        throw std::runtime_error("pdftoppm wrote no readable grey image");
    page.pixels.resize(std::size_t(page.width) * std::size_t(page.height));
    if (!in.read(reinterpret_cast<char *>(page.pixels.data()), std::streamsize(page.pixels.size())))
        throw std::runtime_error("grey image is cut short");
    return page;
}

// left, top and side are in points and must frame the symbol itself, without its quiet zone.
// Throws when the pixels there do not fit a symbol.
QrSymbol qrSymbol(const GreyImage &page, double left, double top, double side)
{
    const double scale = page.dpi / 72.0;
    const double x0 = left * scale, y0 = top * scale, size = side * scale;
    auto dark = [&](double x, double y) { return page.at(int(x), int(y)) < 128; };

    // The top left finder pattern is seven modules wide; its top row runs dark from the corner.
    const double y = y0 + 1;
    double run = 0;
    // Counts dark pixels until the light separator that follows the finder pattern.
    while (run < size && dark(x0 + 0.5 + run, y))
        ++run;
    if (run < 7)
        throw std::runtime_error("no finder pattern at the corner of the QR square");
    // 7 * size / run is the side in modules. With a run of 14 pixels in a square of 122 that is
    // 61, and (61 - 17) / 4 gives version 11. Rounding absorbs a run measured slightly too long or
    // short.
    const int version = int(std::lround((7 * size / run - 17) / 4));
    if (version < 1 || version > 40)
        throw std::runtime_error("QR square does not hold a symbol");
    const int modules = 17 + 4 * version;
    const double module = size / modules;
    auto bit = [&](int column, int row) {
        // The half steps aim at the middle of a module, away from its blurred edges.
        return dark(x0 + (column + 0.5) * module, y0 + (row + 0.5) * module) ? 1 : 0;
    };

    // The format information, bit 0 first, in its two places (ISO/IEC 18004, 7.9).
    int first = 0, second = 0;
    for (int i = 0; i < 15; ++i) {
        // The first copy bends around the top left finder pattern and steps over the timing lines
        // in row 6 and column 6, which is why bits 6 and 8 have their own cases. With 61 modules
        // the second copy has bits 0 to 7 in row 8 from column 60 down to 53, and bits 8 to 14 in
        // column 8 from row 54 to 60.
        const int row = i <= 5 ? i : i == 6 ? 7 : 8;
        const int column = i <= 7 ? 8 : i == 8 ? 7 : 14 - i;
        first |= bit(column, row) << i;
        second |= (i < 8 ? bit(modules - 1 - i, 8) : bit(8, modules - 15 + i)) << i;
    }
    if (first != second)
        throw std::runtime_error("the two copies of the QR format information differ");
    // Takes off the standard's fixed mask and drops the ten error correction bits, leaving two
    // bits of level and three of mask pattern. For example 0x77C4 becomes 0x23D6, shifted 8: level
    // index 1, which is L, and mask 0.
    const int format = (first ^ 0x5412) >> 10;
    static constexpr char levels[] = {'M', 'L', 'H', 'Q'};
    return {version, levels[format >> 3], format & 7};
}

// Both from and the result count characters of the squeezed text, so a result can serve as the
// start of the next search but not as an index into text. An empty expected is found at from,
// unless that lies past the end.
std::size_t findLoosely(const std::string &text, const std::string &expected, std::size_t from)
{
    const std::u32string haystack = squeezed(text);
    const std::u32string needle = squeezed(expected);
    // Written as a sum because the unsigned difference would wrap when the needle is longer than
    // the haystack. A swap uses two characters for two, so a match is exactly as long as the
    // needle and no later start can succeed.
    for (std::size_t at = from; at + needle.size() <= haystack.size(); ++at)
        if (matchesAt(haystack, at, needle, 0))
            return at;
    return std::string::npos;
}

}  // namespace rivanta::test
