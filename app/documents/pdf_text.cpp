#include "pdf_text.h"

#include "text_layer.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rivanta {

namespace {

using Object = QPDFObjectHandle;

// One operator of a content stream (or of a CMap, which has the same syntax) with the text of its
// operands, read into objects only when asked for: most of a page (paths, colours) passes through
// as it was written.
struct Operation {
    Operation(std::string_view operands, std::string name) : operandText(operands), op(std::move(name)) {}

    std::string_view operandText;  // up to the operator, spaces included
    std::string op;

    // qpdf's accessors are not const.
    std::vector<Object> &operands() const
    {
        if (!m_operands) {
            m_operands.emplace();
            if (operandText.find_first_not_of(" \t\r\n\f") != std::string_view::npos) {
                std::string array;
                array.reserve(operandText.size() + 2);
                array += '[';
                array.append(operandText);
                array += ']';
                *m_operands = Object::parse(array, "content stream").getArrayAsVector();
            }
        }
        return *m_operands;
    }

private:
    mutable std::optional<std::vector<Object>> m_operands;
};

// The operations of a stream, read by qpdf's tokenizer; the text they point into comes with them.
struct Operations {
    std::shared_ptr<Buffer> data;
    std::vector<Operation> list;

    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }
};

Operations parse(Object stream)
{
    Operations operations{stream.getStreamData(qpdf_dl_generalized), {}};
    const std::string_view text(reinterpret_cast<const char *>(operations.data->getBuffer()),
                                operations.data->getSize());
    auto input = std::make_shared<BufferInputSource>("content stream", operations.data.get());
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    std::size_t start = 0;  // where the next operation's operands begin
    for (;;) {
        const QPDFTokenizer::Token token = tokenizer.readToken(input, "content stream", true);
        const auto type = token.getType();
        if (type == QPDFTokenizer::tt_eof)
            break;
        if (type == QPDFTokenizer::tt_bad)
            throw std::runtime_error("unreadable content stream");
        if (type == QPDFTokenizer::tt_inline_image)
            continue;  // passes through with the EI that ends it
        if (type != QPDFTokenizer::tt_word)
            continue;
        const std::size_t at = std::size_t(input->getLastOffset());
        std::string_view operands = text.substr(start, at - start);
        if (token.getValue() != "EI")  // the white space after ID belongs to the image
            operands.remove_prefix(std::min(operands.size(), operands.find_first_not_of(" \t\r\n\f")));
        operations.list.emplace_back(operands, token.getValue());
        start = std::size_t(input->tell());
        if (token.getValue() == "ID") {
            // One white-space character, then the image's bytes up to EI, which pass as they are.
            char space;
            input->read(&space, 1);
            tokenizer.expectInlineImage(input);
        }
    }
    return operations;
}

// The rebuilt content, written as text as it is made: a qpdf object for every operand would cost
// more than the rest of the rebuild. Each operand is followed by a space, each operator by a line
// end, as qpdf itself unparses them.
class Content {
public:
    // At most six decimals, as cairo writes them; finer is below any device's resolution. The
    // same text as qpdf's real numbers with trailing zeros trimmed.
    Content &number(double value)
    {
        char buffer[64];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        std::string_view text(buffer, error == std::errc() ? std::size_t(end - buffer) : 0);
        if (text.find('.') != std::string_view::npos) {
            while (text.size() > 1 && text.back() == '0')
                text.remove_suffix(1);
            if (text.size() > 1 && text.back() == '.')
                text.remove_suffix(1);
        }
        m_text.append(text);
        m_text += ' ';
        return *this;
    }
    Content &object(Object value)
    {
        m_text += value.unparse();
        m_text += ' ';
        return *this;
    }
    // Names and strings as qpdf writes them (escapes, hexadecimal form).
    Content &name(const std::string &value)
    {
        auto it = m_names.find(value);
        if (it == m_names.end())
            it = m_names.emplace(value, Object::newName(value).unparse()).first;
        m_text += it->second;
        m_text += ' ';
        return *this;
    }
    Content &string(const std::string &value) { return object(Object::newString(value)); }
    void op(std::string_view op)
    {
        m_text += op;
        m_text += '\n';
    }
    // An operation of the page as it was.
    void operation(const Operation &operation)
    {
        m_text.append(operation.operandText);
        if (operation.op == "ID")
            m_text += operation.op;  // the image's bytes follow after exactly one white-space character
        else
            op(operation.op);
    }
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
    std::map<std::string, std::string> m_names;
};

// At most six decimals, as cairo writes them; finer is below any device's resolution.
Object number(double value)
{
    // The last argument trims trailing zeros, so 12.5 is written as 12.5 and not as 12.500000.
    return Object::newReal(value, 6, true);
}

// A missing dictionary key reads as a null object, which is not a number, so optional entries end
// up with the fallback.
double numberOf(Object value, double fallback = 0)
{
    return value.isNumber() ? value.getNumericValue() : fallback;
}

// Variant 2 of "/F1" is "/F1-t2". The content stream and the page's font dictionary both take the
// name from here, so the two always agree. Variant 0 is the font itself and keeps its plain name.
std::string variantName(const std::string &font, int variant)
{
    return font + "-t" + std::to_string(variant);
}

// A font of the page as the text layer needs it: glyph widths, code size and cairo's mapping.
struct Font {
    Object dict;
    // Set for /Type0 fonts: shown strings are then cut into codes of two bytes, and CMaps are
    // written with four hex digits to a code.
    bool twoByte = false;
    std::map<int, double> widths;  // glyph space, thousandths of the text size
    // Width of codes that have no entry in widths. It stays 0 for simple fonts.
    double defaultWidth = 0;
    std::vector<int> codes;  // every code the font has a glyph for
    // The mapping as read from the file. It is not changed later, unlike variants, and serves
    // glyphs that have no note.
    std::map<int, QString> original;
    std::vector<std::map<int, QString>> variants;  // ToUnicode of the font and of its copies
    // Taken from the descendant for a composite font, from the font dictionary itself otherwise.
    // It may be null.
    Object descriptor;
    std::optional<std::pair<double, double>> faceMetrics;  // ascent, descent of the glyphs' face

    // Advance for a text size of 1: an entry of 500 gives 0.5. The caller multiplies by the size.
    double width(int code) const
    {
        const auto it = widths.find(code);
        return (it == widths.end() ? defaultWidth : it->second) / 1000.0;
    }
};

// Reads big-endian pairs, so the bytes 06 27 give U+0627. An odd byte at the end is ignored, and a
// surrogate pair arrives as two QChars.
QString utf16Text(const std::string &bytes)
{
    QString text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
    return text;
}

// The leading bytes FE FF mark a PDF text string as big-endian UTF-16. They are there for an empty
// text too.
std::string utf16Bytes(const QString &text)
{
    std::string bytes("\xFE\xFF");
    for (const QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xff);
    }
    return bytes;
}

// The first byte is the highest: 01 02 gives 258, and no bytes give 0. The cast to uchar keeps
// bytes from 0x80 upwards from counting as negative.
int codeOf(const std::string &bytes)
{
    int code = 0;
    for (const char c : bytes)
        code = code * 256 + uchar(c);
    return code;
}

std::map<int, QString> readToUnicode(Object cmap)
{
    std::map<int, QString> map;
    for (const Operation &operation : parse(cmap)) {
        auto &operands = operation.operands();
        if (operation.op == "endbfchar") {
            for (std::size_t i = 0; i + 1 < operands.size(); i += 2)
                if (operands[i].isString() && operands[i + 1].isString())
                    map[codeOf(operands[i].getStringValue())] = utf16Text(operands[i + 1].getStringValue());
        } else if (operation.op == "endbfrange") {
            for (std::size_t i = 0; i + 2 < operands.size(); i += 3) {
                if (!operands[i].isString() || !operands[i + 1].isString())
                    continue;
                const int first = codeOf(operands[i].getStringValue());
                const int last = codeOf(operands[i + 1].getStringValue());
                Object target = operands[i + 2];
                for (int code = first; code <= last && code - first < 0x10000; ++code) {
                    if (target.isString()) {
                        QString text = utf16Text(target.getStringValue());
                        if (!text.isEmpty())
                            text.back() = QChar(char16_t(text.back().unicode() + (code - first)));
                        map[code] = text;
                    } else if (target.isArray() && code - first < target.getArrayNItems()) {
                        if (Object item = target.getArrayItem(code - first); item.isString())
                            map[code] = utf16Text(item.getStringValue());
                    }
                }
            }
        }
    }
    return map;
}

// Writes each entry as a single bfchar line, even where the source had ranges. An entry with empty
// text gets the empty target "<>", which keeps the code listed but without a character.
std::string toUnicodeCMap(const std::map<int, QString> &map, bool twoByte)
{
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n";
    out += twoByte ? "<0000> <ffff>\n" : "<00> <ff>\n";
    out += "endcodespacerange\n";
    // Pads with zeros to the digits asked for: 10 with two digits is "0a". Longer values are not
    // cut.
    const auto hex = [](int value, int digits) {
        return QByteArray::number(value, 16).rightJustified(digits, '0').toStdString();
    };
    // Copied into a vector because the blocks below need access by index, which a map lacks. The
    // order by code is kept.
    std::vector<std::pair<int, QString>> entries(map.begin(), map.end());
    // A block holds at most 100 entries.
    for (std::size_t i = 0; i < entries.size(); i += 100) {
        // With 250 entries the blocks hold 100, 100 and 50.
        const std::size_t end = std::min(entries.size(), i + 100);
        out += std::to_string(end - i) + " beginbfchar\n";
        for (std::size_t j = i; j < end; ++j) {
            std::string target;
            for (const QChar c : entries[j].second)
                target += hex(c.unicode(), 4);
            out += '<' + hex(entries[j].first, twoByte ? 4 : 2) + "> <" + target + ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

// Gathers widths, usable codes and the ToUnicode mapping from either kind of font. A composite
// font without a usable descendant throws, since its widths and with them the glyph positions
// would be unknown.
Font readFont(Object dict)
{
    if (!dict.isDictionary())
        throw std::runtime_error("font is not a dictionary");
    Font font;
    font.dict = dict;
    if (Object toUnicode = dict.getKey("/ToUnicode"); toUnicode.isStream())
        font.original = readToUnicode(toUnicode);

    if (dict.getKey("/Subtype").isNameAndEquals("/Type0")) {
        font.twoByte = true;
        Object descendants = dict.getKey("/DescendantFonts");
        if (!descendants.isArray() || descendants.getArrayNItems() == 0)
            throw std::runtime_error("composite font without a descendant");
        Object descendant = descendants.getArrayItem(0);
        if (!descendant.isDictionary())
            throw std::runtime_error("descendant font is not a dictionary");
        font.descriptor = descendant.getKey("/FontDescriptor");
        font.defaultWidth = numberOf(descendant.getKey("/DW"), 1000);
        // [first [w w ...]] or [first last w], repeated
        std::vector<Object> items =
            descendant.getKey("/W").isArray() ? descendant.getKey("/W").getArrayAsVector() : std::vector<Object>();
        for (std::size_t i = 0; i + 1 < items.size();) {
            // For example [3 [500 600] 10 12 250] gives code 3 the width 500, code 4 the width
            // 600, and codes 10 to 12 the width 250.
            const int first = int(numberOf(items[i]));
            if (items[i + 1].isArray()) {
                const std::vector<Object> run = items[i + 1].getArrayAsVector();
                for (std::size_t k = 0; k < run.size(); ++k)
                    font.widths[first + int(k)] = numberOf(run[k]);
                i += 2;
            } else if (i + 2 < items.size()) {
                const int last = int(numberOf(items[i + 1]));
                for (int code = first; code <= last && code - first < 0x10000; ++code)
                    font.widths[code] = numberOf(items[i + 2]);
                i += 3;
            } else {
                // Two items are left and the second is no array, so the last width is missing; the
                // list ends here.
                break;
            }
        }
        // Code 0 is listed first whether or not /W names it, and the loop skips it so that it does
        // not appear twice. Other codes that have only the default width are not listed.
        font.codes.push_back(0);
        for (const auto &[code, width] : font.widths)
            if (code != 0)
                font.codes.push_back(code);
    } else {
        font.descriptor = dict.getKey("/FontDescriptor");
        const int firstChar = int(numberOf(dict.getKey("/FirstChar")));
        if (Object widths = dict.getKey("/Widths"); widths.isArray()) {
            const std::vector<Object> items = widths.getArrayAsVector();
            for (std::size_t k = 0; k < items.size(); ++k) {
                // The array has no codes of its own: item k belongs to /FirstChar + k.
                font.widths[firstChar + int(k)] = numberOf(items[k]);
                // Code 32 is moved by word spacing as well; an invisible carrier keeps clear of it.
                if (firstChar + int(k) != 32)
                    font.codes.push_back(firstChar + int(k));
            }
        }
    }
    // Variant 0 stands for the font itself and starts with cairo's mapping. Copies are appended
    // behind it, so an index stays valid once it has been handed out.
    font.variants.push_back(font.original);
    return font;
}

// The six numbers in PDF order, identity by default. A point (x, y) goes to (a·x + c·y + e, b·x +
// d·y + f).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // Fewer than six operands throw; an operand that is not a number counts as 0.
    static Matrix from(const std::vector<Object> &operands)
    {
        if (operands.size() < 6)
            throw std::runtime_error("matrix needs six numbers");
        Matrix m;
        double *fields[] = {&m.a, &m.b, &m.c, &m.d, &m.e, &m.f};
        for (std::size_t i = 0; i < 6; ++i)
            *fields[i] = numberOf(operands[i]);
        return m;
    }
    // translate(tx, ty) × this
    Matrix translated(double tx, double ty) const
    {
        // The shift is in the matrix's own units: with a = 2, a shift of 3 along x moves e by 6.
        // The other four numbers stay as they are.
        Matrix m = *this;
        m.e += tx * a + ty * c;
        m.f += tx * b + ty * d;
        return m;
    }
};

// The text parameters that stay in force between text objects, unlike the text matrices, which BT
// resets. rewrite saves and restores them with q and Q.
struct TextState {
    // Resource name with its leading slash; empty until the first Tf.
    std::string font;
    double size = 1;
    // scale is the Tz operand divided by 100, so 1 means unstretched.
    double charSpacing = 0, wordSpacing = 0, scale = 1, leading = 0, rise = 0;
    int render = 0;
};

// A glyph as the content stream shows it.
struct ShownGlyph {
    std::string font;
    double size = 1;
    int code = 0;
    Matrix matrix;  // text matrix at the glyph's origin
    // The origin with the text rise added, which matrix.e and matrix.f lack. pair compares it
    // directly with the noted positions, so both must be in the same coordinates.
    double x = 0, y = 0;
    int recorded = -1;  // index into TextLayer::glyphs()
};

// The operators that rewrite takes over inside a text object. Others found there are passed on and
// end the current segment.
bool isTextOperator(const std::string &op)
{
    static const std::set<std::string> operators{"Tf", "Tm", "Td", "TD", "T*", "TJ", "Tj", "'",
                                                 "\"", "Tc", "Tw", "Tz", "TL", "Ts", "Tr"};
    return operators.count(op) > 0;
}

bool isActualTextSpan(const Operation &operation)
{
    if (operation.op != "BDC")
        return false;
    std::vector<Object> &operands = operation.operands();
    return operands.size() >= 2 && operands[0].isNameAndEquals("/Span") && operands[1].isDictionary() &&
           operands[1].hasKey("/ActualText");
}

class Rewriter {
public:
    // Only a reference is kept, so the layer has to outlive the rewriter.
    explicit Rewriter(const TextLayer &layer) : m_layer(layer) {}

    // The page's content with every text object's glyphs re-emitted; fonts gain their copies.
    std::string rewrite(QPDFObjectHandle contents, std::map<std::string, Font> &fonts)
    {
        m_fonts = &fonts;
        m_used.assign(m_layer.glyphs().size(), false);
        const Operations operations = parse(contents);
        Content out;
        std::vector<TextState> saved;
        TextState state;
        bool inText = false;
        Matrix tm, tlm;
        std::vector<bool> spans;  // open marked content: true for cairo's ActualText spans
        std::vector<ShownGlyph> segment;

        auto flush = [&](bool moreTextFollows) {
            if (segment.empty())
                return;
            emitSegment(segment, out);
            segment.clear();
            // Leave the text state as the original operators would have, for what follows.
            if (!state.font.empty())
                out.name(state.font).number(state.size).op("Tf");
            out.number(state.charSpacing).op("Tc");
            out.number(state.scale * 100).op("Tz");
            out.number(state.render).op("Tr");
            if (moreTextFollows)
                out.number(tlm.a).number(tlm.b).number(tlm.c).number(tlm.d).number(tlm.e).number(tlm.f).op("Tm");
        };

        for (const Operation &operation : operations) {
            const std::string &op = operation.op;
            if (op == "BT") {
                inText = true;
                tm = tlm = Matrix{};
                out.operation(operation);
                continue;
            }
            if (op == "ET") {
                flush(false);
                inText = false;
                out.operation(operation);
                continue;
            }
            if (inText && op == "BDC" && isActualTextSpan(operation)) {
                spans.push_back(true);
                continue;
            }
            if (op == "BDC" || op == "BMC") {
                spans.push_back(false);
            } else if (op == "EMC" && !spans.empty()) {
                const bool actualText = spans.back();
                spans.pop_back();
                if (actualText)
                    continue;
            }
            if (!inText || !isTextOperator(op)) {
                if (inText)
                    flush(true);
                if (op == "q")
                    saved.push_back(state);
                if (op == "Q" && !saved.empty()) {
                    state = saved.back();
                    saved.pop_back();
                }
                if (!inText && isTextOperator(op))
                    applyState(state, operation);
                out.operation(operation);
                continue;
            }

            // Text operators are replaced; the state they set is followed.
            auto &args = operation.operands();
            if (op == "Tm") {
                tm = tlm = Matrix::from(args);
            } else if (op == "Td" || op == "TD") {
                if (args.size() < 2)
                    throw std::runtime_error("Td needs two numbers");
                if (op == "TD")
                    state.leading = -numberOf(args[1]);
                tm = tlm = tlm.translated(numberOf(args[0]), numberOf(args[1]));
            } else if (op == "T*") {
                tm = tlm = tlm.translated(0, -state.leading);
            } else if (op == "Tj" || op == "'" || op == "\"") {
                if (op != "Tj")
                    tm = tlm = tlm.translated(0, -state.leading);
                if (op == "\"" && args.size() == 3) {
                    state.wordSpacing = numberOf(args[0]);
                    state.charSpacing = numberOf(args[1]);
                }
                if (!args.empty() && args.back().isString())
                    show(args.back().getStringValue(), state, tm, segment);
            } else if (op == "TJ") {
                if (args.empty() || !args[0].isArray())
                    throw std::runtime_error("TJ needs an array");
                for (Object item : args[0].aitems()) {
                    if (item.isString())
                        show(item.getStringValue(), state, tm, segment);
                    else
                        tm = tm.translated(-numberOf(item) / 1000 * state.size * state.scale, 0);
                }
            } else {
                applyState(state, operation);
            }
        }
        return out.take();
    }

private:
    static void applyState(TextState &state, const Operation &operation)
    {
        auto &args = operation.operands();
        const double first = args.empty() ? 0 : numberOf(args.back());
        if (operation.op == "Tf" && args.size() == 2 && args[0].isName()) {
            state.font = args[0].getName();
            state.size = numberOf(args[1]);
        } else if (operation.op == "Tc") {
            state.charSpacing = first;
        } else if (operation.op == "Tw") {
            state.wordSpacing = first;
        } else if (operation.op == "Tz") {
            state.scale = first / 100;
        } else if (operation.op == "TL") {
            state.leading = first;
        } else if (operation.op == "Ts") {
            state.rise = first;
        } else if (operation.op == "Tr") {
            state.render = int(first);
        }
    }

    // Throws rather than guess: without the font's widths the positions of all glyphs after this
    // one would be wrong. Text shown before any Tf ends here too, as its font name is empty.
    const Font &font(const std::string &name) const
    {
        const auto it = m_fonts->find(name);
        if (it == m_fonts->end())
            throw std::runtime_error("text in a font the page does not list: " + name);
        return it->second;
    }

    // Cuts the string into codes, adds a glyph to the segment for each and moves tm past it, so
    // the caller's matrix ends behind the last glyph. Half a code at the end of a two-byte string
    // is ignored.
    void show(const std::string &bytes, const TextState &state, Matrix &tm, std::vector<ShownGlyph> &segment)
    {
        const Font &f = font(state.font);
        const std::size_t step = f.twoByte ? 2 : 1;
        for (std::size_t i = 0; i + step <= bytes.size(); i += step) {
            const int code = codeOf(bytes.substr(i, step));
            ShownGlyph glyph{state.font, state.size, code, tm, tm.c * state.rise + tm.e, tm.d * state.rise + tm.f, -1};
            glyph.recorded = pair(glyph);
            // The first paired glyph of a font decides its face metrics; later ones do not replace
            // them. A font without paired glyphs has none, and completePdf then leaves its
            // descriptor alone.
            if (glyph.recorded >= 0 && !m_fonts->at(state.font).faceMetrics) {
                const TextLayer::Cluster &cluster =
                    m_layer.clusters()[std::size_t(m_layer.glyphs()[std::size_t(glyph.recorded)].cluster)];
                m_fonts->at(state.font).faceMetrics = std::make_pair(cluster.ascent, cluster.descent);
            }
            segment.push_back(glyph);
            // Word spacing applies to the one-byte code 32 only, as PDF defines it; two-byte codes
            // never get it.
            const double spacing = state.charSpacing + (!f.twoByte && code == 32 ? state.wordSpacing : 0);
            // The horizontal scale applies to width and spacing together. A width of 0.5 at size
            // 12 with a spacing of 1 moves by 7, or by 3.5 at half scale.
            tm = tm.translated((f.width(code) * state.size + spacing) * state.scale, 0);
        }
    }

    // The text size as it appears after the text matrix: size 10 with a = 1.2 gives 12. Taking the
    // length of (a, b) makes it hold for rotated text too. Tolerances are measured against it.
    static double em(const ShownGlyph &glyph) { return std::hypot(glyph.matrix.a, glyph.matrix.b) * glyph.size; }

    // The noted glyph drawn here. Cairo rounds positions to thousandths of the text size.
    int pair(const ShownGlyph &glyph)
    {
        // At a size of 12 this allows 0.08 units in each direction.
        const double tolerance = 0.005 * em(glyph) + 0.02;
        int best = -1;
        double bestDistance = 0;
        const auto &recorded = m_layer.glyphs();
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            // A note serves one glyph only, so two glyphs drawn on the same spot find two
            // different notes.
            if (m_used[i])
                continue;
            const double dx = std::abs(recorded[i].x - glyph.x), dy = std::abs(recorded[i].y - glyph.y);
            if (dx > tolerance || dy > tolerance)
                continue;
            // The closest note wins, and the earlier one when two are equally near.
            if (best < 0 || dx + dy < bestDistance) {
                best = int(i);
                bestDistance = dx + dy;
            }
        }
        if (best >= 0)
            m_used[std::size_t(best)] = true;
        // Still -1 when nothing lies near enough; emitSegment then falls back to cairo's mapping.
        return best;
    }

    // A font copy whose ToUnicode maps `code` to `text`.
    int variantFor(const std::string &fontName, int code, const QString &text)
    {
        // Takes the first variant in which the code is free or already has this text. If code 5
        // means "a" in the font and "b" is wanted, variant 0 is passed over and "b" goes into a
        // copy. Entries are never overwritten with another text, since glyphs already written rely
        // on them.
        Font &f = m_fonts->at(fontName);
        for (std::size_t i = 0; i < f.variants.size(); ++i) {
            const auto it = f.variants[i].find(code);
            if (it == f.variants[i].end() || it->second == text) {
                f.variants[i][code] = text;
                return int(i);
            }
        }
        // The new copy knows this one code only; later calls fill it up.
        f.variants.push_back({{code, text}});
        return int(f.variants.size()) - 1;
    }

    // Any code of the font, in a copy where it can stand for `text`.
    std::pair<int, int> invisibleCode(const std::string &fontName, const QString &text)
    {
        // First looks for a copy that already has the text, then for a free code in a copy, and
        // last makes a new copy. Variant 0 is left out, so the font itself gains no mapping from
        // characters that are not drawn.
        Font &f = m_fonts->at(fontName);
        // Stretched to its box, it needs a glyph with some width.
        for (std::size_t i = 1; i < f.variants.size(); ++i)
            for (const auto &[code, mapped] : f.variants[i])
                if (mapped == text && f.width(code) > 0)
                    return {code, int(i)};
        for (std::size_t i = 1; i < f.variants.size(); ++i)
            for (const int code : f.codes)
                if (!f.variants[i].count(code) && f.width(code) > 0) {
                    f.variants[i][code] = text;
                    return {code, int(i)};
                }
        // No copy has room, so a new one starts with the first code that has a width. put divides
        // by the width, which is why codes without one cannot serve.
        const auto wide = std::find_if(f.codes.begin(), f.codes.end(), [&](int code) { return f.width(code) > 0; });
        if (wide == f.codes.end())
            throw std::runtime_error("font without a glyph of any width");
        f.variants.push_back({{*wide, text}});
        return {*wide, int(f.variants.size()) - 1};
    }

    // One glyph together with the text it stands for and the box that text should fill. The text
    // is one UTF-16 unit, or empty for a glyph that says nothing.
    struct Carrier {
        std::string font;
        // Index into Font::variants; 0 is the font under its own name.
        int variant = 0;
        int code = 0;
        double size = 1;
        Matrix matrix;  // at the origin
        double origin = 0;
        double left = 0, right = 0;  // the box its character is read from; the origin is one end
        bool invisible = false;
        QString text;
        bool mark = false;  // overlaps its letters' boxes on purpose

        // Tells which end of the box the origin lies on. A box without width counts as starting at
        // the left.
        bool originAtLeft() const { return std::abs(origin - left) <= std::abs(origin - right); }
    };

    void put(const Carrier &carrier, Content &out)
    {
        const Font &f = font(carrier.font);
        const std::string fontName = carrier.variant == 0 ? carrier.font : variantName(carrier.font, carrier.variant);
        // ActualText boxes reach from the first glyph's origin to the last one's advance, which
        // includes character spacing; poppler takes the spacing in force at EMC off again, so
        // it is reset first.
        const double scale = carrier.matrix.a != 0 ? carrier.matrix.a : 1;
        const double advance = carrier.originAtLeft() ? carrier.right - carrier.origin : carrier.left - carrier.origin;
        const double width = f.width(carrier.code) * carrier.size;
        // An invisible glyph is stretched to its box, for extractors that go by glyph widths: a
        // hair short of it, since mutool drops a letter that ends exactly where the same letter
        // before it ended (a drawn ligature does), and not to almost nothing, which mutool reads
        // as a tiny font. Character spacing then gives poppler's box exactly; a drawn glyph keeps
        // its shape and reaches its box through character spacing alone.
        const double stretch =
            carrier.invisible ? std::clamp((std::abs(advance) - 0.01) / (width * std::abs(scale)), 0.1, 10.0) : 1;
        const double spacing = advance / (scale * stretch) - width;
        Object properties = Object::newDictionary();
        properties.replaceKey("/ActualText", Object::newString(utf16Bytes(carrier.text)));
        out.name("/Span").object(properties).op("BDC");
        const Matrix &m = carrier.matrix;
        out.number(m.a).number(m.b).number(m.c).number(m.d).number(m.e).number(m.f).op("Tm");
        out.name(fontName).number(carrier.size).op("Tf");
        out.number(spacing).op("Tc");
        out.number(stretch * 100).op("Tz");
        out.number(carrier.invisible ? 3 : 0).op("Tr");
        std::string code;
        if (f.twoByte)
            code += char(carrier.code >> 8);
        code += char(carrier.code & 0xff);
        out.string(code).op("Tj");
        out.number(0).op("Tc");
        out.op("EMC");
    }

    // Keeps the glyph's own matrix, size and code, so it is drawn where it was. Only the font
    // variant and the box differ.
    Carrier visibleCarrier(const ShownGlyph &glyph, const QString &text, double left, double right)
    {
        return {glyph.font,   variantFor(glyph.font, glyph.code, text),
                glyph.code,   glyph.size,
                glyph.matrix, glyph.x,
                left,         right,
                false,        text};
    }

    // Borrows font, size and direction from a glyph nearby and moves the matrix to the left end of
    // the box on the given baseline. Its origin is thus at the left, in right-to-left text too.
    Carrier invisibleCarrier(const ShownGlyph &like, const QString &text, double left, double right, double baseline)
    {
        const auto [code, variant] = invisibleCode(like.font, text);
        Matrix m = like.matrix;
        m.e = left;
        m.f = baseline;
        return {like.font, variant, code, like.size, m, left, left, right, true, text};
    }

    void emitSegment(const std::vector<ShownGlyph> &segment, Content &out)
    {
        const auto &clusters = m_layer.clusters();
        // The segment's noted clusters, line by line in order of appearance.
        std::map<int, std::vector<std::size_t>> glyphsOfCluster;
        std::vector<int> lines;
        for (std::size_t i = 0; i < segment.size(); ++i) {
            if (segment[i].recorded < 0)
                continue;
            const int cluster = m_layer.glyphs()[std::size_t(segment[i].recorded)].cluster;
            glyphsOfCluster[cluster].push_back(i);
            if (std::find(lines.begin(), lines.end(), clusters[std::size_t(cluster)].line) == lines.end())
                lines.push_back(clusters[std::size_t(cluster)].line);
        }
        std::vector<bool> lineDone(lines.size(), false);
        for (const ShownGlyph &glyph : segment) {
            if (glyph.recorded < 0) {
                // Drawn without a note (a box for an unknown character): cairo's own mapping.
                const Font &f = font(glyph.font);
                const auto it = f.original.find(glyph.code);
                const QString text = it == f.original.end() ? QString() : it->second;
                put(visibleCarrier(glyph, text, glyph.x, glyph.x + f.width(glyph.code) * glyph.size * glyph.matrix.a),
                    out);
                continue;
            }
            const int line = clusters[std::size_t(m_layer.glyphs()[std::size_t(glyph.recorded)].cluster)].line;
            const std::size_t lineIndex = std::size_t(std::find(lines.begin(), lines.end(), line) - lines.begin());
            if (lineDone[lineIndex])
                continue;
            lineDone[lineIndex] = true;
            emitLine(line, segment, glyphsOfCluster, out);
        }
    }

    void emitLine(int line, const std::vector<ShownGlyph> &segment,
                  const std::map<int, std::vector<std::size_t>> &glyphsOfCluster, Content &out)
    {
        const auto &clusters = m_layer.clusters();
        std::vector<int> inLine;
        for (const auto &[cluster, glyphs] : glyphsOfCluster)
            if (clusters[std::size_t(cluster)].line == line)
                inLine.push_back(cluster);
        std::sort(inLine.begin(), inLine.end(), [&](int a, int b) {
            return clusters[std::size_t(a)].logicalIndex < clusters[std::size_t(b)].logicalIndex;
        });
        // Cairo rounds glyph positions a little; boundaries that a glyph's origin lies on move to
        // it, for the cluster on either side, so that neighbouring boxes meet exactly. (With
        // tiny gaps left between all of them, poppler would take the larger ones for spaces.)
        std::vector<std::pair<double, double>> edges;
        for (const int index : inLine)
            edges.emplace_back(clusters[std::size_t(index)].left, clusters[std::size_t(index)].right);
        auto snap = [&](double from, double to) {
            for (auto &[left, right] : edges) {
                if (left == from)
                    left = to;
                if (right == from)
                    right = to;
            }
        };
        for (std::size_t k = 0; k < inLine.size(); ++k) {
            for (const std::size_t i : glyphsOfCluster.at(inLine[k])) {
                if (m_layer.glyphs()[std::size_t(segment[i].recorded)].mark)
                    continue;
                const double origin = segment[i].x;
                const double tolerance = 0.004 * em(segment[i]) + 0.005;
                if (std::abs(origin - edges[k].first) < tolerance)
                    snap(edges[k].first, origin);
                else if (std::abs(origin - edges[k].second) < tolerance)
                    snap(edges[k].second, origin);
            }
        }

        std::vector<Carrier> carriers;
        std::vector<double> baselines;
        for (std::size_t k = 0; k < inLine.size(); ++k) {
            const TextLayer::Cluster &cluster = clusters[std::size_t(inLine[k])];
            const std::vector<std::size_t> &drawn = glyphsOfCluster.at(inLine[k]);
            std::vector<std::size_t> letterGlyphs, markGlyphs;
            for (const std::size_t i : drawn)
                (m_layer.glyphs()[std::size_t(segment[i].recorded)].mark ? markGlyphs : letterGlyphs).push_back(i);
            qsizetype letters = cluster.letters;
            if (letterGlyphs.empty()) {
                letterGlyphs.swap(markGlyphs);
                letters = cluster.text.size();
            }
            const auto [left, right] = edges[k];

            // Invisible carriers sit on the line as cairo drew it, which is within its rounding of
            // Pango's baseline.
            const ShownGlyph &like = segment[letterGlyphs.front()];
            double baseline = cluster.baseline;
            double nearest = 0.004 * em(like) + 0.005;
            for (const std::size_t i : letterGlyphs) {
                if (std::abs(segment[i].y - cluster.baseline) < nearest) {
                    nearest = std::abs(segment[i].y - cluster.baseline);
                    baseline = segment[i].y;
                }
            }
            baselines.push_back(baseline);

            std::vector<double> origins;
            for (const std::size_t i : letterGlyphs)
                origins.push_back(segment[i].x);
            const auto boxes = characterBoxes(left, right, cluster.rightToLeft, int(letters), origins);
            std::vector<bool> carries(letterGlyphs.size(), false);
            for (std::size_t c = 0; c < boxes.size(); ++c) {
                const QString text = cluster.text.mid(qsizetype(c), 1);
                if (boxes[c].glyph >= 0) {
                    carries[std::size_t(boxes[c].glyph)] = true;
                    carriers.push_back(visibleCarrier(segment[letterGlyphs[std::size_t(boxes[c].glyph)]], text,
                                                      boxes[c].left, boxes[c].right));
                } else {
                    carriers.push_back(invisibleCarrier(like, text, boxes[c].left, boxes[c].right, baseline));
                }
            }
            // Glyphs left without a character still need a mapping; they say nothing.
            for (std::size_t g = 0; g < letterGlyphs.size(); ++g)
                if (!carries[g])
                    carriers.push_back(visibleCarrier(segment[letterGlyphs[g]], QString(), segment[letterGlyphs[g]].x,
                                                      segment[letterGlyphs[g]].x));

            // Each mark rides on its own glyph, drawn over the letter: its box reaches from its
            // origin to just past the letters' edge in reading direction, so it is read right after
            // them however high it sits. (Poppler orders boxes by their near edge; pdfminer and
            // mutool go by the stream, where the marks follow the letters.) A mark that shares a
            // glyph with the one before it gets an invisible carrier reaching back to that glyph,
            // so that no extractor sees a gap between them.
            const qsizetype marks = cluster.text.size() - letters;
            const double step = 0.002 * em(like);
            double reach = cluster.rightToLeft ? left : right;
            for (qsizetype i = 0; i < marks; ++i) {
                const double past = cluster.rightToLeft ? left - step * double(i + 1) : right + step * double(i + 1);
                const QString text = cluster.text.mid(letters + i, 1);
                Carrier carrier;
                if (std::size_t(i) < markGlyphs.size()) {
                    carrier = visibleCarrier(segment[markGlyphs[std::size_t(i)]], text, 0, 0);
                    carrier.left = std::min(carrier.origin, past);
                    carrier.right = std::max(carrier.origin, past);
                    reach = carrier.origin;
                } else {
                    carrier = invisibleCarrier(like, text, std::min(past, reach), std::max(past, reach), baseline);
                }
                carrier.mark = true;
                carriers.push_back(carrier);
            }
            for (std::size_t g = std::size_t(marks); g < markGlyphs.size(); ++g) {
                Carrier carrier = visibleCarrier(segment[markGlyphs[g]], QString(), segment[markGlyphs[g]].x,
                                                 segment[markGlyphs[g]].x);
                carrier.mark = true;
                carriers.push_back(carrier);
            }
        }
        if (carriers.empty())
            return;

        // A glyph drawn away from its cluster's edge (kerning) leaves a gap that the box on its
        // other side grows over, where that box's origin allows.
        std::vector<std::size_t> byX;
        for (std::size_t i = 0; i < carriers.size(); ++i)
            if (!carriers[i].mark)
                byX.push_back(i);
        std::stable_sort(byX.begin(), byX.end(),
                         [&](std::size_t a, std::size_t b) { return carriers[a].left < carriers[b].left; });
        for (std::size_t i = 0; i + 1 < byX.size(); ++i) {
            Carrier &a = carriers[byX[i]];
            Carrier &b = carriers[byX[i + 1]];
            if (b.left <= a.right)
                continue;
            if (a.originAtLeft())
                a.right = b.left;
            else if (!b.originAtLeft())
                b.left = a.right;
        }

        // Texts side by side on one baseline (a label and its value) are separate words to every
        // extractor: an invisible space closes each line.
        const TextLayer::Cluster &end = clusters[std::size_t(inLine.back())];
        if (!end.text.endsWith(u' ') && !byX.empty()) {
            const double at = clusters[std::size_t(inLine.front())].rightToLeft ? carriers[byX.front()].left
                                                                                : carriers[byX.back()].right;
            carriers.push_back(invisibleCarrier(segment[glyphsOfCluster.at(inLine.back()).front()], QStringLiteral(" "),
                                                at, at, baselines.back()));
        }
        for (const Carrier &carrier : carriers)
            put(carrier, out);
    }

    const TextLayer &m_layer;
    // Points to the caller's map, set by rewrite. Variants added through it are still there when
    // completePdf writes the copies.
    std::map<std::string, Font> *m_fonts = nullptr;
    // Parallel to the layer's glyphs: true once a shown glyph has claimed the note.
    std::vector<bool> m_used;
};

// Cairo describes the fonts it makes for emboldened text by their glyphs' bounding box; extractors
// that stand characters on the font's descent then lift a bold space off its line. They get the
// metrics of the face their glyphs come from.
void describeFace(Object descriptor, std::pair<double, double> metrics)
{
    if (!descriptor.isDictionary())
        return;
    const double ascent = std::round(metrics.first), descent = std::round(metrics.second);
    // Values within 50 thousandths of the face's own are left as they are: 760 against 740 stays.
    // Both have to be that close, and a missing entry counts as 0.
    if (std::abs(numberOf(descriptor.getKey("/Ascent")) - ascent) <= 50 &&
        std::abs(numberOf(descriptor.getKey("/Descent")) - descent) <= 50)
        return;
    descriptor.replaceKey("/Ascent", number(ascent));
    descriptor.replaceKey("/Descent", number(descent));
}

// Walks down the structure tree through /K, which may be an array, a single element or a plain
// number, and sets the same alternative text on each figure it meets. The text must already be in
// PDF string form, as utf16Bytes makes it.
void describeFigures(Object element, const std::string &text, int depth)
{
    // Bounds the recursion if the tree is very deep or leads back to itself. Arrays count as a
    // level too.
    if (depth > 64)
        return;
    if (element.isArray()) {
        for (Object kid : element.aitems())
            describeFigures(kid, text, depth + 1);
        return;
    }
    // Content numbers and missing children end the walk here.
    if (!element.isDictionary())
        return;
    if (element.getKey("/S").isNameAndEquals("/Figure"))
        element.replaceKey("/Alt", Object::newString(text));
    describeFigures(element.getKey("/K"), text, depth + 1);
}

}  // namespace

// Opens cairo's PDF in memory, sets the language and the figures' text, rewrites page after page
// and returns the result as a new PDF. Errors leave as exceptions, so the caller gets either a
// whole document or none.
QByteArray completePdf(const QByteArray &cairoPdf, const TextLayer &layer, const std::string &language,
                       const QString &figureText)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // qpdf reads from this memory for as long as pdf is in use, so cairoPdf must stay unchanged
    // until the writer is done. The name only appears in qpdf's messages.
    pdf.processMemoryFile("document.pdf", cairoPdf.constData(), std::size_t(cairoPdf.size()));

    Object catalog = pdf.getRoot();
    catalog.replaceKey("/Lang", Object::newString(language));
    describeFigures(catalog.getKey("/StructTreeRoot").getKey("/K"), utf16Bytes(figureText), 0);

    for (Object page : pdf.getAllPages()) {
        // The contents are replaced as one stream, so a page that has an array of streams is
        // refused.
        Object contents = page.getKey("/Contents");
        if (!contents.isStream())
            throw std::runtime_error("page without a single content stream");
        Object fontDict = page.getKey("/Resources").getKey("/Font");
        // A page without fonts has no text to rewrite and keeps its content as it is.
        if (!fontDict.isDictionary())
            continue;
        std::map<std::string, Font> fonts;
        for (const std::string &name : fontDict.getKeys())
            fonts.emplace(name, readFont(fontDict.getKey(name)));

        // A new rewriter for each page, so notes claimed on one page do not count as used on the
        // next.
        Rewriter rewriter(layer);
        const std::string content = rewriter.rewrite(contents, fonts);
        // The new data is not encoded, so the old stream's filter and its parameters must go; a
        // reader would otherwise try to decode plain text.
        contents.replaceStreamData(content, Object::newNull(), Object::newNull());

        // Several fonts of a page may share one descriptor. It is described once, by the first
        // font in name order that has face metrics.
        std::set<QPDFObjGen> describedFaces;
        for (auto &[name, font] : fonts) {
            if (font.descriptor.isDictionary() && font.faceMetrics &&
                describedFaces.insert(font.descriptor.getObjGen()).second)
                describeFace(font.descriptor, *font.faceMetrics);
            // Copies first: they start from the font as cairo wrote it.
            for (std::size_t i = 1; i < font.variants.size(); ++i) {
                // A shallow copy shares the glyph program, widths and descriptor with the font;
                // only /ToUnicode is replaced, so the copy draws the same glyphs but reads
                // differently.
                Object copy = font.dict.shallowCopy();
                copy.replaceKey("/ToUnicode", Object::newStream(&pdf, toUnicodeCMap(font.variants[i], font.twoByte)));
                fontDict.replaceKey(variantName(name, int(i)), pdf.makeIndirectObject(copy));
            }
            // Variant 0 holds cairo's mapping plus the codes that variantFor added to it.
            font.dict.replaceKey("/ToUnicode", Object::newStream(&pdf, toUnicodeCMap(font.variants[0], font.twoByte)));
        }
    }

    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // Keeps the version of the file that came in, whatever the writer would choose by itself.
    writer.forcePDFVersion(pdf.getPDFVersion());
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    // This constructor copies the bytes, so the result does not depend on the buffer, which is
    // released on return.
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

}  // namespace rivanta
