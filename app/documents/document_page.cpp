#include "document_page.h"

#include "hotel_documents.h"
#include "pdf_text.h"
#include "text_layer.h"

#include <QFile>

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <qrcodegen/qrcodegen.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rivanta {

namespace {

// Geometry in points.
constexpr double pageWidth = 595.2756;
constexpr double pageHeight = 841.8898;
constexpr double contentLeft = 38;
constexpr double contentTop = 34;
constexpr double contentRight = pageWidth - 38;
constexpr double contentBottom = pageHeight - 28;
constexpr double contentWidth = contentRight - contentLeft;

struct Rgb {
    double r, g, b;
};

constexpr Rgb rgb(unsigned value)
{
    return {((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0};
}

constexpr Rgb ink = rgb(0x111111);
constexpr Rgb muted = rgb(0x555555);
constexpr Rgb ruleGrey = rgb(0xBDBDBD);
constexpr Rgb qrBlack = rgb(0x000000);

struct Style {
    double size;
    Rgb color;
    PangoWeight weight;
};

Style style(double size, Rgb color = ink, PangoWeight weight = PANGO_WEIGHT_NORMAL)
{
    return {size, color, weight};
}

// RightToLeft for our own Arabic texts; FromText for data (names, numbers, phones): the first
// strong letter decides, and text without any reads left to right, so "0770 123 4567" and dates
// keep their order inside the right-to-left page.
enum class Direction { RightToLeft, LeftToRight, FromText };

struct FcConfigDeleter {
    void operator()(FcConfig *config) const { FcConfigDestroy(config); }
};
struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};
struct CairoDeleter {
    void operator()(cairo_t *cr) const { cairo_destroy(cr); }
};
struct FontDescriptionDeleter {
    void operator()(PangoFontDescription *description) const { pango_font_description_free(description); }
};

// The font file holds the regular weight only; bold text is emboldened from that same face rather
// than taken from a second file.
constexpr const char *syntheticBold = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";

// The page's fonts, in a fontconfig of our own so that the machine's fonts never take part. Every
// text names the main family first, so a fallback face sets only the letters the main one lacks.
class Fonts {
public:
    explicit Fonts(const DocumentFonts &files)
    {
        std::unique_ptr<FcConfig, FcConfigDeleter> config(FcConfigCreate());
        if (!config ||
            !FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8 *>(syntheticBold), FcTrue))
            throw DocumentError("fontconfig could not be set up");
        QByteArrayList families;
        int loaded = 0;
        auto add = [&](const QString &file) {
            const QByteArray path = QFile::encodeName(file);
            // A file that is missing or holds no font adds nothing to the set.
            FcConfigAppFontAddFile(config.get(), reinterpret_cast<const FcChar8 *>(path.constData()));
            const FcFontSet *fonts = FcConfigGetFonts(config.get(), FcSetApplication);
            FcChar8 *family = nullptr;
            if (!fonts || fonts->nfont <= loaded ||
                FcPatternGetString(fonts->fonts[loaded], FC_FAMILY, 0, &family) != FcResultMatch)
                throw DocumentError("cannot read the font " + path.toStdString());
            loaded = fonts->nfont;
            const QByteArray name(reinterpret_cast<const char *>(family));
            if (!families.contains(name))
                families.append(name);
        };
        add(files.main);
        for (const QString &file : files.fallbacks)
            add(file);
        m_families = families.join(',');

        m_map.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
        if (!m_map || !PANGO_IS_FC_FONT_MAP(m_map.get()))
            throw DocumentError("no FreeType font map");
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_map.get()), config.get());
        m_rightToLeft.reset(makeContext(PANGO_DIRECTION_RTL));
        m_leftToRight.reset(makeContext(PANGO_DIRECTION_LTR));
    }

    ~Fonts()
    {
        m_rightToLeft.reset();
        m_leftToRight.reset();
        // The map does not let go of its configuration when it is finalised; without this every
        // document would leak the font's scanned data.
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_map.get()), nullptr);
    }

    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;

    PangoContext *context(bool rightToLeft) const
    {
        return static_cast<PangoContext *>(rightToLeft ? m_rightToLeft.get() : m_leftToRight.get());
    }

    PangoFontDescription *description(const Style &style) const
    {
        PangoFontDescription *description = pango_font_description_new();
        pango_font_description_set_family(description, m_families.constData());
        pango_font_description_set_absolute_size(description, style.size * PANGO_SCALE);
        pango_font_description_set_weight(description, style.weight);
        return description;
    }

private:
    PangoContext *makeContext(PangoDirection direction) const
    {
        PangoContext *context = pango_font_map_create_context(static_cast<PangoFontMap *>(m_map.get()));
        pango_context_set_base_dir(context, direction);
        pango_context_set_language(context, pango_language_from_string("ar"));
        // Exact outline positions: the page is vector output, never a pixel grid.
        pango_context_set_round_glyph_positions(context, FALSE);
        cairo_font_options_t *options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context, 72);
        return context;
    }

    QByteArray m_families;  // "Main,Fallback"
    std::unique_ptr<void, GObjectDeleter> m_map;
    std::unique_ptr<void, GObjectDeleter> m_rightToLeft;
    std::unique_ptr<void, GObjectDeleter> m_leftToRight;
};

struct Rect {
    double left, top, width, height;
};

// Everything painted by `paint` is cut to `clip`: whatever a text holds, nothing of it shows outside
// the box it was given.
void clipped(cairo_t *cr, const Rect &clip, const std::function<void()> &paint)
{
    cairo_save(cr);
    cairo_rectangle(cr, clip.left, clip.top, clip.width, clip.height);
    cairo_clip(cr);
    paint();
    cairo_restore(cr);
}

// The page's text layer rides on the cairo context, so every text painted notes its glyphs.
cairo_user_data_key_t textLayerKey;

// Structure tags: what a block is, for readers of a tagged PDF.
void tagged(cairo_t *cr, const char *tag, const std::function<void()> &paint)
{
    cairo_tag_begin(cr, tag, "");
    paint();
    cairo_tag_end(cr, tag);
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// A text's lines as typed, trimmed, blank ones left out.
QStringList typedLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        const QString line = text.mid(start, i - start).trimmed();
        if (!line.isEmpty())
            lines.append(line);
        start = i + 1;
    }
    return lines;
}

// One text keeps to the lines it is given: a line break in data, with the blanks around it, is one
// space, and other control characters are spaces too.
QString flattened(QString text)
{
    if (std::any_of(text.cbegin(), text.cend(), isLineBreak))
        text = typedLines(text).join(u' ');
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return text;
}

// The mark that gives an ellipsis the direction of the last strong letter before it, so that it
// stands where the cut text went on, beside that letter.
QChar directionMarkAfter(const QString &text, bool rightToLeft)
{
    const QList<uint> codePoints = text.toUcs4();
    for (auto it = codePoints.crbegin(); it != codePoints.crend(); ++it) {
        switch (QChar::direction(char32_t(*it))) {
        case QChar::DirL:
            return QChar(0x200E);
        case QChar::DirR:
        case QChar::DirAL:
            return QChar(0x200F);
        default:
            break;
        }
    }
    return QChar(rightToLeft ? 0x200F : 0x200E);
}

// One paragraph of plain text (never markup: names print as typed), set in a box of given width.
class Text {
public:
    Text(const Fonts &fonts, const QString &text, const Style &style, std::optional<double> width,
         PangoAlignment alignment, Direction direction, int maxLines = 0)
        : m_color(style.color)
    {
        const QString flat = flattened(text);
        const bool rightToLeft =
            direction == Direction::RightToLeft || (direction == Direction::FromText && flat.isRightToLeft());
        m_layout.reset(pango_layout_new(fonts.context(rightToLeft)), GObjectDeleter());
        PangoLayout *layout = this->layout();
        // The direction is ours to choose, so alignment is never mirrored behind our back.
        pango_layout_set_auto_dir(layout, FALSE);
        std::unique_ptr<PangoFontDescription, FontDescriptionDeleter> description(fonts.description(style));
        pango_layout_set_font_description(layout, description.get());
        // A word broken at the edge of its box gets no hyphen: every character printed is in the data.
        PangoAttrList *attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
        if (width) {
            pango_layout_set_width(layout, pango_units_from_double(*width));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        }
        pango_layout_set_alignment(layout, alignment);
        const QByteArray utf8 = flat.toUtf8();
        setText(utf8);
        if (width && maxLines > 0)
            limitLines(utf8, maxLines, rightToLeft);

        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        m_width = width ? *width : pango_units_to_double(logical.width);
        m_height = pango_units_to_double(logical.height);
        m_baseline = pango_units_to_double(pango_layout_get_baseline(layout));
        m_lines = pango_layout_get_line_count(layout);
    }

    double width() const { return m_width; }
    double height() const { return m_height; }
    double baseline() const { return m_baseline; }
    int lineCount() const { return m_lines; }

    void paint(cairo_t *cr, double x, double y) const { paint(cr, x, y, {x, y, m_width, m_height}); }

    void paint(cairo_t *cr, double x, double y, const Rect &clip) const
    {
        clipped(cr, clip, [&] {
            cairo_set_source_rgb(cr, m_color.r, m_color.g, m_color.b);
            cairo_move_to(cr, x, y);
            if (auto *layer = static_cast<TextLayer *>(cairo_get_user_data(cr, &textLayerKey)))
                layer->addLayout(layout(), x, y);
            pango_cairo_show_layout(cr, layout());
        });
    }

private:
    PangoLayout *layout() const { return static_cast<PangoLayout *>(m_layout.get()); }

    void setText(const QByteArray &utf8) { pango_layout_set_text(layout(), utf8.constData(), int(utf8.size())); }

    // Ends the text after `maxLines` lines with an ellipsis right after the last letter kept.
    // (Pango's own ellipsis may leave a space before it, or land on the far side of a run in the
    // other direction.)
    void limitLines(const QByteArray &utf8, int maxLines, bool rightToLeft)
    {
        PangoLayout *layout = this->layout();
        if (pango_layout_get_line_count(layout) <= maxLines)
            return;
        const int first = pango_layout_get_line_readonly(layout, maxLines - 1)->start_index;
        const int end = pango_layout_get_line_readonly(layout, maxLines)->start_index;

        // The last line may end at any grapheme boundary, so no letter loses its marks.
        std::vector<int> cuts;
        int attributeCount = 0;
        const PangoLogAttr *attributes = pango_layout_get_log_attrs_readonly(layout, &attributeCount);
        const char *text = utf8.constData();
        const char *at = text;
        for (int i = 0; i < attributeCount && at - text <= end; ++i, at = g_utf8_next_char(at))
            if (at - text >= first && attributes[i].is_cursor_position)
                cuts.push_back(int(at - text));
        if (cuts.empty())
            cuts.push_back(first);

        auto shortened = [&](int cut) {
            QString kept = QString::fromUtf8(text, cut);
            while (!kept.isEmpty() && kept.back().isSpace())
                kept.chop(1);
            return (kept + QChar(0x2026) + directionMarkAfter(kept, rightToLeft)).toUtf8();
        };
        std::size_t best = 0;
        for (std::size_t low = 1, high = cuts.size(); low < high;) {
            const std::size_t middle = (low + high) / 2;
            setText(shortened(cuts[middle]));
            if (pango_layout_get_line_count(layout) <= maxLines) {
                best = middle;
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        setText(shortened(cuts[best]));
    }

    std::shared_ptr<void> m_layout;
    Rgb m_color;
    double m_width = 0;
    double m_height = 0;
    double m_baseline = 0;
    int m_lines = 0;
};

void fillRect(cairo_t *cr, double x, double y, double width, double height, Rgb color)
{
    cairo_set_source_rgb(cr, color.r, color.g, color.b);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

// The outline lies inside the box, so a box is exactly as large as its layout says.
void outlineRect(cairo_t *cr, double x, double y, double width, double height, double thickness, Rgb color)
{
    cairo_set_source_rgb(cr, color.r, color.g, color.b);
    cairo_set_line_width(cr, thickness);
    cairo_rectangle(cr, x + thickness / 2, y + thickness / 2, width - thickness, height - thickness);
    cairo_stroke(cr);
}

// A piece of the page's single column: its height, and how to paint it at a given top.
struct Block {
    double height = 0;
    std::function<void(cairo_t *, double top)> paint;
};

using Column = std::vector<Block>;

double heightOf(const Column &column)
{
    double height = 0;
    for (const Block &block : column)
        height += block.height;
    return height;
}

void paintColumn(cairo_t *cr, const Column &column, double top)
{
    for (const Block &block : column) {
        if (block.paint)
            block.paint(cr, top);
        top += block.height;
    }
}

Block gap(double height)
{
    return {height, {}};
}

Block rule(double thickness, Rgb color)
{
    return {thickness,
            [=](cairo_t *cr, double top) { fillRect(cr, contentLeft, top, contentWidth, thickness, color); }};
}

Block textBlock(Text text, double left, const char *tag = "P")
{
    const double height = text.height();
    return {height, [text = std::move(text), left, tag](cairo_t *cr, double top) {
                tagged(cr, tag, [&] { text.paint(cr, left, top); });
            }};
}

// How many lines the data texts may take. Ample room first; a page crowded by very long texts
// falls back to single lines so that everything stays on the one page.
struct LineLimits {
    int hotelName;
    int address;
    int value;
    int numberLine;
    int note;
};

constexpr LineLimits lineLimitSteps[] = {
    {2, 2, 2, 2, 3},
    {1, 1, 2, 1, 3},
    {1, 1, 1, 1, 3},
    {1, 1, 1, 1, 1},
};

// Smallest free space left between the content and the footer.
constexpr double minimumFreeSpace = 12;

class PageComposer {
public:
    PageComposer(const Fonts &fonts, const DocumentPage &page, const std::optional<qrcodegen::QrCode> &qr,
                 const LineLimits &limits)
        : m_fonts(fonts), m_page(page), m_qr(qr), m_limits(limits)
    {
        m_body.push_back(header());
        m_body.push_back(gap(17));
        m_body.push_back(rule(1, ink));
        m_body.push_back(gap(18));
        m_body.push_back(line(page.title, style(19, ink, PANGO_WEIGHT_BOLD), PANGO_ALIGN_CENTER,
                              Direction::RightToLeft, 0, "H1"));
        m_body.push_back(gap(5));
        m_body.push_back(
            line(page.numberLine, style(9, muted), PANGO_ALIGN_CENTER, Direction::RightToLeft, limits.numberLine));
        m_body.push_back(gap(20));
        m_body.push_back(heading(page.detailsHeading));
        m_body.push_back(gap(7));
        m_body.push_back(box(page.detailRows));
        if (!page.amountRows.empty()) {
            m_body.push_back(gap(20));
            m_body.push_back(heading(page.amountHeading));
            m_body.push_back(gap(7));
            m_body.push_back(box(page.amountRows));
        }

        if (addNote(page.note, limits.note))
            m_footer.push_back(gap(8));
        m_footer.push_back(rule(0.6, ruleGrey));
        m_footer.push_back(gap(8));
        m_footer.push_back(line(QStringLiteral("Rivanta - From Qorvix"), style(7.5, muted), PANGO_ALIGN_CENTER,
                                Direction::LeftToRight));
    }

    bool fits() const { return heightOf(m_body) + minimumFreeSpace + heightOf(m_footer) <= contentBottom - contentTop; }

    // The footer is pinned to the bottom margin; the space between takes what is left. Should the
    // body still be too tall, it is cut off above the footer rather than run into it.
    void paint(cairo_t *cr) const
    {
        const double footerTop = contentBottom - heightOf(m_footer);
        tagged(cr, "Document", [&] {
            clipped(cr, {contentLeft, contentTop, contentWidth, footerTop - contentTop},
                    [&] { paintColumn(cr, m_body, contentTop); });
            paintColumn(cr, m_footer, footerTop);
        });
    }

private:
    Block line(const QString &text, const Style &style, PangoAlignment alignment, Direction direction,
               int maxLines = 0, const char *tag = "P") const
    {
        return textBlock(Text(m_fonts, text, style, contentWidth, alignment, direction, maxLines), contentLeft, tag);
    }

    // The note keeps the lines it was typed on, blank ones aside, within `maxLines` in all: when the
    // lines run out, the last one takes the rest of the note. False when there is nothing to print.
    bool addNote(const QString &note, int maxLines)
    {
        const QStringList lines = typedLines(note);
        int linesLeft = maxLines;
        for (qsizetype i = 0; i < lines.size() && linesLeft > 0; ++i) {
            auto noteText = [&](const QString &text) {
                return Text(m_fonts, text, style(9, muted), contentWidth, PANGO_ALIGN_CENTER, Direction::FromText,
                            linesLeft);
            };
            const QString rest = lines.sliced(i).join(u' ');
            bool last = linesLeft == 1 || i + 1 == lines.size();
            Text text = noteText(last ? rest : lines[i]);
            if (!last && text.lineCount() >= linesLeft) {
                text = noteText(rest);
                last = true;
            }
            linesLeft -= text.lineCount();
            m_footer.push_back(textBlock(std::move(text), contentLeft));
            if (last)
                break;
        }
        return !lines.isEmpty();
    }

    Block heading(const QString &text) const
    {
        return line(text, style(11.5, ink, PANGO_WEIGHT_BOLD), PANGO_ALIGN_RIGHT, Direction::RightToLeft, 0, "H2");
    }

    // Hotel block at the right, QR box at the left, both from the top of the row.
    Block header() const
    {
        constexpr double hotelWidth = 330;
        constexpr double hotelLeft = contentRight - hotelWidth;
        Column hotel;
        hotel.push_back(textBlock(Text(m_fonts, m_page.hotelName, style(17, ink, PANGO_WEIGHT_BOLD), hotelWidth,
                                       PANGO_ALIGN_RIGHT, Direction::FromText, m_limits.hotelName),
                                  hotelLeft));
        if (!m_page.hotelAddress.isEmpty())
            hotel.push_back(textBlock(Text(m_fonts, m_page.hotelAddress, style(8.5, muted), hotelWidth,
                                           PANGO_ALIGN_RIGHT, Direction::FromText, m_limits.address),
                                      hotelLeft));
        hotel.push_back(gap(4));
        if (!m_page.hotelPhone.isEmpty())
            hotel.push_back(contact(QStringLiteral("الهاتف"), m_page.hotelPhone, hotelLeft, hotelWidth));
        if (!m_page.hotelPhone.isEmpty() && !m_page.hotelEmail.isEmpty())
            hotel.push_back(gap(2));
        if (!m_page.hotelEmail.isEmpty())
            hotel.push_back(contact(QStringLiteral("البريد"), m_page.hotelEmail, hotelLeft, hotelWidth));

        constexpr double qrBoxSize = 72;
        const double height = std::max(heightOf(hotel), qrBoxSize);
        return {height, [hotel = std::move(hotel), this](cairo_t *cr, double top) {
                    paintColumn(cr, hotel, top);
                    tagged(cr, "Figure", [&] { qrBox(cr, contentLeft, top, qrBoxSize); });
                }};
    }

    // "label:" at the right edge, then the value written left to right so phones and e-mail
    // addresses read as typed.
    Block contact(const QString &label, const QString &value, double left, double width) const
    {
        constexpr double labelGap = 4;
        Text labelText(m_fonts, label + u':', style(8.5, muted), std::nullopt, PANGO_ALIGN_RIGHT,
                       Direction::RightToLeft);
        const double valueWidth = std::max(0.0, width - labelText.width() - labelGap);
        Text valueText(m_fonts, value, style(8.5, muted), valueWidth, PANGO_ALIGN_RIGHT, Direction::LeftToRight, 1);
        const double height = std::max(labelText.height(), valueText.height());
        return {height, [=](cairo_t *cr, double top) {
                    tagged(cr, "P", [&] {
                        labelText.paint(cr, left + width - labelText.width(), top);
                        valueText.paint(cr, left, top);
                    });
                }};
    }

    // Label cell at the right, value beside it; the first lines share a baseline.
    Block valueRow(const QString &label, const QString &value, bool last, double left, double width) const
    {
        constexpr double paddingX = 12;
        constexpr double paddingY = 10;
        constexpr double labelWidth = 108;
        constexpr double cellGap = 12;
        constexpr double separator = 0.55;
        Text labelText(m_fonts, label, style(9.5, muted), labelWidth, PANGO_ALIGN_RIGHT, Direction::RightToLeft);
        Text valueText(m_fonts, value, style(10.5), width - 2 * paddingX - labelWidth - cellGap, PANGO_ALIGN_RIGHT,
                       Direction::FromText, m_limits.value);
        const double baseline = std::max(labelText.baseline(), valueText.baseline());
        const double labelTop = baseline - labelText.baseline();
        const double valueTop = baseline - valueText.baseline();
        const double content = std::max(labelTop + labelText.height(), valueTop + valueText.height());
        const double height = 2 * paddingY + content + (last ? 0 : separator);
        // The value may use the row's padding, never the label's cell or a neighbouring row.
        const double valueCell = paddingX + valueText.width() + cellGap / 2;
        return {height, [=](cairo_t *cr, double top) {
                    tagged(cr, "TR", [&] {
                        tagged(cr, "TH", [&] {
                            labelText.paint(cr, left + width - paddingX - labelWidth, top + paddingY + labelTop);
                        });
                        tagged(cr, "TD", [&] {
                            valueText.paint(cr, left + paddingX, top + paddingY + valueTop,
                                            {left, top, valueCell, height - (last ? 0 : separator)});
                        });
                    });
                    if (!last)
                        fillRect(cr, left, top + height - separator, width, separator, ruleGrey);
                }};
    }

    Block box(const std::vector<DocumentPage::Row> &rows) const
    {
        constexpr double border = 0.7;
        Column column;
        for (std::size_t i = 0; i < rows.size(); ++i)
            column.push_back(valueRow(rows[i].first, rows[i].second, i + 1 == rows.size(), contentLeft + border,
                                      contentWidth - 2 * border));
        const double height = heightOf(column) + 2 * border;
        return {height, [column = std::move(column), height](cairo_t *cr, double top) {
                    outlineRect(cr, contentLeft, top, contentWidth, height, border, ruleGrey);
                    tagged(cr, "Table", [&] { paintColumn(cr, column, top + border); });
                }};
    }

    void qrBox(cairo_t *cr, double left, double top, double size) const
    {
        constexpr double border = 0.8;
        constexpr double padding = 5;
        outlineRect(cr, left, top, size, size, border, ink);
        if (!m_qr)
            return;
        const qrcodegen::QrCode &qr = *m_qr;
        const double inset = border + padding;
        const int modules = qr.getSize();
        const double module = (size - 2 * inset) / modules;
        // Runs of dark modules become one rectangle each, so no hairline seams show between them.
        cairo_set_source_rgb(cr, qrBlack.r, qrBlack.g, qrBlack.b);
        for (int y = 0; y < modules; ++y) {
            for (int x = 0; x < modules;) {
                if (!qr.getModule(x, y)) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < modules && qr.getModule(x, y))
                    ++x;
                cairo_rectangle(cr, left + inset + start * module, top + inset + y * module, (x - start) * module,
                                module);
            }
        }
        cairo_fill(cr);
    }

    const Fonts &m_fonts;
    const DocumentPage &m_page;
    const std::optional<qrcodegen::QrCode> &m_qr;
    LineLimits m_limits;
    Column m_body;
    Column m_footer;
};

cairo_status_t appendToBytes(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// PDF dates as cairo takes them: local time with its offset from UTC.
QByteArray isoDate(const QDateTime &moment)
{
    const int offset = moment.offsetFromUtc() / 60;
    const QByteArray zone =
        QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60)
            .toLatin1();
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + zone;
}

void check(cairo_status_t status, const char *what)
{
    if (status != CAIRO_STATUS_SUCCESS)
        throw DocumentError(std::string(what) + ": " + cairo_status_to_string(status));
}

std::vector<qrcodegen::QrSegment> qrSegments(const std::string &text)
{
    return {qrcodegen::QrSegment::makeBytes(std::vector<std::uint8_t>(text.begin(), text.end()))};
}

// Level L as it is, never raised to a stronger level the symbol happens to have room for. A link
// that fits no symbol at all (only possible with absurd document or booking numbers) leaves the
// box empty rather than the document unbuilt.
std::optional<qrcodegen::QrCode> verificationCode(const std::string &text)
{
    try {
        return qrcodegen::QrCode::encodeSegments(qrSegments(text), qrcodegen::QrCode::Ecc::LOW, 1, 40, -1, false);
    } catch (const qrcodegen::data_too_long &) {
        return std::nullopt;
    }
}

}  // namespace

std::size_t qrByteCapacity()
{
    static const std::size_t capacity = [] {
        std::size_t fits = 0;
        std::size_t tooLong = 2954;  // more than version 40 holds
        while (tooLong - fits > 1) {
            const std::size_t size = (fits + tooLong) / 2;
            try {
                qrcodegen::QrCode::encodeSegments(qrSegments(std::string(size, 'a')), qrcodegen::QrCode::Ecc::LOW,
                                                  largestQrVersion, largestQrVersion, 0, false);
                fits = size;
            } catch (const qrcodegen::data_too_long &) {
                tooLong = size;
            }
        }
        return fits;
    }();
    return capacity;
}

QByteArray renderDocumentPdf(const DocumentPage &page, const DocumentInfo &info, const DocumentFonts &files,
                             PdfText text)
{
    const Fonts fonts(files);
    const std::optional<qrcodegen::QrCode> qr = verificationCode(page.qrText);

    QByteArray bytes;
    TextLayer layer;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(appendToBytes, &bytes, pageWidth, pageHeight));
    check(cairo_surface_status(surface.get()), "PDF surface");
    cairo_pdf_surface_restrict_to_version(surface.get(), CAIRO_PDF_VERSION_1_5);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, info.title.toUtf8().constData());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_AUTHOR, info.author.toUtf8().constData());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, info.creator.toUtf8().constData());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, isoDate(info.created).constData());

    {
        std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
        check(cairo_status(cr.get()), "PDF drawing");
        cairo_set_user_data(cr.get(), &textLayerKey, &layer, nullptr);
        std::optional<PageComposer> composer;
        for (const LineLimits &limits : lineLimitSteps) {
            composer.emplace(fonts, page, qr, limits);
            if (composer->fits())
                break;
        }
        composer->paint(cr.get());
        cairo_show_page(cr.get());
        check(cairo_status(cr.get()), "PDF drawing");
    }
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()), "PDF writing");
    if (text == PdfText::AsDrawn)
        return bytes;
    try {
        return completePdf(bytes, layer, "ar", QStringLiteral("رمز التحقق"));
    } catch (const std::exception &error) {
        throw DocumentError(std::string("cannot complete the PDF: ") + error.what());
    }
}

}  // namespace rivanta
