#include "document_page.h"

#include "hotel_documents.h"

#include <QFile>

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <qrcodegen/qrcodegen.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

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

// The one font of the page, in a fontconfig of our own so that the machine's fonts never take part.
class Fonts {
public:
    explicit Fonts(const QString &fontFile)
    {
        const QByteArray path = QFile::encodeName(fontFile);
        std::unique_ptr<FcConfig, FcConfigDeleter> config(FcConfigCreate());
        if (!config ||
            !FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8 *>(syntheticBold), FcTrue))
            throw DocumentError("fontconfig could not be set up");
        // A file that is missing or holds no font leaves the set empty.
        FcConfigAppFontAddFile(config.get(), reinterpret_cast<const FcChar8 *>(path.constData()));
        const FcFontSet *fonts = FcConfigGetFonts(config.get(), FcSetApplication);
        FcChar8 *family = nullptr;
        if (!fonts || fonts->nfont < 1 || FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &family) != FcResultMatch)
            throw DocumentError("cannot read the font " + path.toStdString());
        m_family = reinterpret_cast<const char *>(family);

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
        pango_font_description_set_family(description, m_family.constData());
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

    QByteArray m_family;
    std::unique_ptr<void, GObjectDeleter> m_map;
    std::unique_ptr<void, GObjectDeleter> m_rightToLeft;
    std::unique_ptr<void, GObjectDeleter> m_leftToRight;
};

// One paragraph of plain text (never markup: names print as typed), set in a box of given width.
class Text {
public:
    Text(const Fonts &fonts, QString text, const Style &style, std::optional<double> width, PangoAlignment alignment,
         Direction direction, int maxLines = 0)
        : m_color(style.color)
    {
        // Line breaks and tabs in stored data would open paragraphs the line limit does not cover.
        for (QChar &c : text)
            if (c.category() == QChar::Other_Control)
                c = u' ';
        const bool rightToLeft =
            direction == Direction::RightToLeft || (direction == Direction::FromText && text.isRightToLeft());
        m_layout.reset(pango_layout_new(fonts.context(rightToLeft)), GObjectDeleter());
        PangoLayout *layout = this->layout();
        // The direction is ours to choose, so alignment is never mirrored behind our back.
        pango_layout_set_auto_dir(layout, FALSE);
        std::unique_ptr<PangoFontDescription, FontDescriptionDeleter> description(fonts.description(style));
        pango_layout_set_font_description(layout, description.get());
        if (width) {
            pango_layout_set_width(layout, pango_units_from_double(*width));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            if (maxLines > 0) {
                pango_layout_set_height(layout, -maxLines);
                pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            }
        }
        pango_layout_set_alignment(layout, alignment);
        const QByteArray utf8 = text.toUtf8();
        pango_layout_set_text(layout, utf8.constData(), int(utf8.size()));

        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        m_width = width ? *width : pango_units_to_double(logical.width);
        m_height = pango_units_to_double(logical.height);
        m_baseline = pango_units_to_double(pango_layout_get_baseline(layout));
    }

    double width() const { return m_width; }
    double height() const { return m_height; }
    double baseline() const { return m_baseline; }

    void paint(cairo_t *cr, double x, double y) const
    {
        cairo_set_source_rgb(cr, m_color.r, m_color.g, m_color.b);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout());
    }

private:
    PangoLayout *layout() const { return static_cast<PangoLayout *>(m_layout.get()); }

    std::shared_ptr<void> m_layout;
    Rgb m_color;
    double m_width = 0;
    double m_height = 0;
    double m_baseline = 0;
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

Block textBlock(Text text, double left)
{
    const double height = text.height();
    return {height, [text = std::move(text), left](cairo_t *cr, double top) { text.paint(cr, left, top); }};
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
    PageComposer(const Fonts &fonts, const DocumentPage &page, const qrcodegen::QrCode &qr, const LineLimits &limits)
        : m_fonts(fonts), m_page(page), m_qr(qr), m_limits(limits)
    {
        m_body.push_back(header());
        m_body.push_back(gap(17));
        m_body.push_back(rule(1, ink));
        m_body.push_back(gap(18));
        m_body.push_back(
            line(page.title, style(19, ink, PANGO_WEIGHT_BOLD), PANGO_ALIGN_CENTER, Direction::RightToLeft));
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

        if (!page.note.isEmpty()) {
            m_footer.push_back(line(page.note, style(9, muted), PANGO_ALIGN_CENTER, Direction::FromText, limits.note));
            m_footer.push_back(gap(8));
        }
        m_footer.push_back(rule(0.6, ruleGrey));
        m_footer.push_back(gap(8));
        m_footer.push_back(line(QStringLiteral("Rivanta - From Qorvix"), style(7.5, muted), PANGO_ALIGN_CENTER,
                                Direction::LeftToRight));
    }

    bool fits() const { return heightOf(m_body) + minimumFreeSpace + heightOf(m_footer) <= contentBottom - contentTop; }

    // The footer is pinned to the bottom margin; the space between takes what is left.
    void paint(cairo_t *cr) const
    {
        paintColumn(cr, m_body, contentTop);
        paintColumn(cr, m_footer, contentBottom - heightOf(m_footer));
    }

private:
    Block line(const QString &text, const Style &style, PangoAlignment alignment, Direction direction,
               int maxLines = 0) const
    {
        return textBlock(Text(m_fonts, text, style, contentWidth, alignment, direction, maxLines), contentLeft);
    }

    Block heading(const QString &text) const
    {
        return line(text, style(11.5, ink, PANGO_WEIGHT_BOLD), PANGO_ALIGN_RIGHT, Direction::RightToLeft);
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
                    qrBox(cr, contentLeft, top, qrBoxSize);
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
                    labelText.paint(cr, left + width - labelText.width(), top);
                    valueText.paint(cr, left, top);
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
        return {height, [=](cairo_t *cr, double top) {
                    labelText.paint(cr, left + width - paddingX - labelWidth, top + paddingY + labelTop);
                    valueText.paint(cr, left + paddingX, top + paddingY + valueTop);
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
                    paintColumn(cr, column, top + border);
                }};
    }

    void qrBox(cairo_t *cr, double left, double top, double size) const
    {
        constexpr double border = 0.8;
        constexpr double padding = 5;
        outlineRect(cr, left, top, size, size, border, ink);
        const double inset = border + padding;
        const int modules = m_qr.getSize();
        const double module = (size - 2 * inset) / modules;
        // Runs of dark modules become one rectangle each, so no hairline seams show between them.
        cairo_set_source_rgb(cr, qrBlack.r, qrBlack.g, qrBlack.b);
        for (int y = 0; y < modules; ++y) {
            for (int x = 0; x < modules;) {
                if (!m_qr.getModule(x, y)) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < modules && m_qr.getModule(x, y))
                    ++x;
                cairo_rectangle(cr, left + inset + start * module, top + inset + y * module, (x - start) * module,
                                module);
            }
        }
        cairo_fill(cr);
    }

    const Fonts &m_fonts;
    const DocumentPage &m_page;
    const qrcodegen::QrCode &m_qr;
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

}  // namespace

QByteArray renderDocumentPdf(const DocumentPage &page, const DocumentInfo &info, const QString &fontFile)
{
    const Fonts fonts(fontFile);
    std::optional<qrcodegen::QrCode> qr;
    try {
        qr = qrcodegen::QrCode::encodeText(page.qrText.c_str(), qrcodegen::QrCode::Ecc::LOW);
    } catch (const std::exception &error) {
        throw DocumentError(std::string("verification link does not fit a QR code: ") + error.what());
    }

    QByteArray bytes;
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
        std::optional<PageComposer> composer;
        for (const LineLimits &limits : lineLimitSteps) {
            composer.emplace(fonts, page, *qr, limits);
            if (composer->fits())
                break;
        }
        composer->paint(cr.get());
        cairo_show_page(cr.get());
        check(cairo_status(cr.get()), "PDF drawing");
    }
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()), "PDF writing");
    return bytes;
}

}  // namespace rivanta
