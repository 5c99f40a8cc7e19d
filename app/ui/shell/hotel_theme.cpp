/*
 * Holds the colours, gradients and a few related values of the interface for a light and a dark
 * mode. forMode hands out one shared object per mode; its constructor fills the plain colours, and
 * the remaining methods work out colours from an index, a status or a name, mostly by table lookup
 * and a change of opacity. palette() translates the same colours into Qt's palette roles for
 * whatever draws with those. Lookups have a result for unexpected input too: indexes wrap or are
 * clamped, and unknown names or statuses get a fallback colour.
 */
#include "hotel_theme.h"

#include "store/record_views.h"

#include <algorithm>

namespace rivanta {

namespace {
// Tones of the seed colour #6378FF: same hue, lightness chosen per brightness.
QColor seedTone(int lightness)
{
    // Qt's HSL lightness runs from 0 to 255. The seed's own is (255 + 99) / 2 = 177, so 200 gives
    // a lighter tone and 110 a darker one.
    const QColor seed(0x63, 0x78, 0xFF);
    return QColor::fromHsl(seed.hslHue(), seed.hslSaturation(), lightness);
}
}  // namespace

// Both branches assign the same set of fields, so a new colour needs a line in each. What follows
// them is either shared by the two modes or differs only in opacity.
HotelTheme::HotelTheme(bool dark) : m_dark(dark)
{
    if (dark) {
        m_accent = seedTone(200);
        m_accentContainer = seedTone(60);
        m_onAccent = QColor(0x10, 0x11, 0x14);
        m_surface = QColor(0x10, 0x11, 0x14);
        m_onSurface = QColor(0xEE, 0xEE, 0xF2);
        m_pageBackground = QColor(0x08, 0x09, 0x0B);
        m_divider = QColor(0x2A, 0x2C, 0x33);
        m_inputFill = QColor(0x15, 0x16, 0x1A);
        m_inputBorder = QColor(0x36, 0x36, 0x3D);
        m_inputFocusedBorder = QColor(0x89, 0x95, 0xFF);
        m_hint = QColor(0x9B, 0x9B, 0xA5);
        m_text = QColor(0xEE, 0xEE, 0xF2);
        m_muted = QColor(0x99, 0x9C, 0xA6);
        m_label = QColor(0xC4, 0xC4, 0xCC);
        m_card = QColor(0x10, 0x11, 0x14);
        m_cardBorder = QColor(0x2A, 0x2C, 0x33);
        m_secondaryFill = QColor(0x18, 0x19, 0x1E);
        m_secondaryText = QColor(0xE2, 0xE8, 0xF0);
        m_linkText = QColor(0xAA, 0xB4, 0xFF);
        m_warning = QColor(0xFC, 0xD3, 0x4D);
        m_selectFill = QColor(0x17, 0x17, 0x1B);
        m_selectBorder = QColor(0x36, 0x36, 0x3D);
        m_selectBorderOpen = QColor(0x68, 0x71, 0xC7);
        m_selectText = QColor(0xEE, 0xEE, 0xF2);
        m_selectList = QColor(0x17, 0x17, 0x1B);
        m_selectListBorder = QColor(0x36, 0x36, 0x3D);
        m_optionSelected = QColor(0x20, 0x25, 0x4A);
        m_optionSelectedText = QColor(0xAA, 0xB4, 0xFF);
        m_optionText = QColor(0xCB, 0xD5, 0xE1);
        m_sidebar = QColor(0x0B, 0x0C, 0x0F);
        m_neutralHover = QColor(0x1C, 0x1D, 0x23);
        m_navIdle = QColor(0x9C, 0xA3, 0xAF);
        // fromRgba reads the top byte as opacity: 0xB8 is 184 / 255, about 72%. fromRgb would drop
        // that byte and paint the backdrop solid.
        m_backdrop = QColor::fromRgba(0xB8020617);
        m_dialogTitle = QColor(Qt::white);
        m_toast = QColor(0x1F, 0x20, 0x26);
        m_tableHeader = QColor(0x1A, 0x1C, 0x22);
        // The table header's colour at about half opacity, so a change to one usually means a
        // change to the other.
        m_tableStripe = QColor::fromRgba(0x801A1C22);
        // A veil of white at 16 / 255, about 6%, which lightens whatever lies under it; the light
        // theme darkens with black at about 3%.
        m_rowHover = QColor::fromRgba(0x10FFFFFF);
        m_tileFill = QColor(0x15, 0x16, 0x1A);
        m_statusTile = QColor(0x18, 0x19, 0x1E);
        m_statusTileBorder = QColor(0x22, 0x24, 0x2A);
        m_menuEntry = QColor(0x23, 0x23, 0x29);
        m_menuEntryHover = QColor(0x2B, 0x2B, 0x32);
        m_checkBorder = QColor(0x4B, 0x4E, 0x58);
        m_dangerText = QColor(0xFF, 0x91, 0x8B);
        m_floorCardHover = QColor(0x17, 0x18, 0x1C);
        m_accentText = QColor(0xAA, 0xB4, 0xFF);
        m_heading = QColor(Qt::white);
        m_contactHover = QColor(0x20, 0x25, 0x4A);
        m_listShadowStrength = 0.35;
        // Names the opposite mode, the one a switch would lead to.
        m_themeSwitchIcon = QStringLiteral("light_mode");
    } else {
        m_accent = seedTone(110);
        m_accentContainer = seedTone(232);
        m_onAccent = QColor(0xFF, 0xFF, 0xFF);
        m_surface = QColor(0xFF, 0xFF, 0xFF);
        m_onSurface = QColor(0x11, 0x18, 0x27);
        m_pageBackground = QColor(0xF5, 0xF6, 0xF8);
        m_divider = QColor(0xE3, 0xE6, 0xEB);
        m_inputFill = QColor(0xF1, 0xF3, 0xF6);
        m_inputBorder = QColor(0xD5, 0xDA, 0xE0);
        m_inputFocusedBorder = QColor(0xAA, 0xB2, 0xFF);
        m_hint = QColor(0x75, 0x75, 0x75);
        m_text = QColor(0x11, 0x18, 0x27);
        m_muted = QColor(0x8A, 0x90, 0x9B);
        m_label = QColor(0x6B, 0x72, 0x80);
        m_card = QColor(Qt::white);
        m_cardBorder = QColor(0xE3, 0xE6, 0xEB);
        m_secondaryFill = QColor(0xF3, 0xF4, 0xF6);
        m_secondaryText = QColor(0x37, 0x41, 0x51);
        m_linkText = QColor(0x63, 0x78, 0xFF);
        m_warning = QColor(0xB4, 0x53, 0x09);
        m_selectFill = QColor(0xF1, 0xF4, 0xF7);
        m_selectBorder = QColor(0xD5, 0xDA, 0xE0);
        m_selectBorderOpen = QColor(0xAA, 0xB2, 0xFF);
        m_selectText = QColor(0x37, 0x41, 0x51);
        m_selectList = QColor(Qt::white);
        m_selectListBorder = QColor(0xE1, 0xE5, 0xEA);
        m_optionSelected = QColor(0xEE, 0xF0, 0xFF);
        m_optionSelectedText = QColor(0x63, 0x78, 0xFF);
        m_optionText = QColor(0x4B, 0x55, 0x63);
        m_sidebar = QColor(Qt::white);
        m_neutralHover = QColor(0xF1, 0xF3, 0xF6);
        m_navIdle = QColor(0x6B, 0x72, 0x80);
        // 0x55 is 85 / 255, a third: lighter than the dark theme's backdrop.
        m_backdrop = QColor::fromRgba(0x55111827);
        m_dialogTitle = QColor(0x11, 0x18, 0x27);
        m_toast = QColor(0x11, 0x12, 0x16);
        m_tableHeader = QColor(0xF4, 0xF6, 0xFB);
        // Again the header's colour at about half opacity.
        m_tableStripe = QColor::fromRgba(0x80F4F6FB);
        m_rowHover = QColor::fromRgba(0x08000000);
        m_tileFill = QColor(0xF8, 0xF9, 0xFB);
        m_statusTile = QColor(0xF8, 0xF9, 0xFB);
        m_statusTileBorder = QColor(0xEE, 0xF0, 0xF3);
        m_menuEntry = QColor(0xF2, 0xF3, 0xF6);
        m_menuEntryHover = QColor(0xE8, 0xEA, 0xF0);
        m_checkBorder = QColor(0xC3, 0xC8, 0xD0);
        m_dangerText = QColor(0xDC, 0x3F, 0x38);
        m_floorCardHover = QColor(0xFA, 0xFB, 0xFF);
        m_accentText = QColor(0x63, 0x78, 0xFF);
        m_heading = QColor(0x11, 0x18, 0x27);
        m_contactHover = QColor(0xEE, 0xF0, 0xFF);
        m_listShadowStrength = 0.15;
        m_themeSwitchIcon = QStringLiteral("dark_mode");
    }
    // Green, and the light red of the reset card, at the theme's strength.
    m_paidFill = QColor::fromRgbF(0.18f, 0.74f, 0.52f, dark ? 0.12f : 0.07f);
    m_paidBorder = QColor::fromRgbF(0.18f, 0.74f, 0.52f, dark ? 0.35f : 0.30f);
    m_paidMark = QColor(0x2F, 0xBD, 0x84);
    // One red whose opacity alone depends on the mode. fromRgbF wants channels from 0 to 1, hence
    // the divisions: 0x5A / 255 is about 0.35.
    const auto red = [dark](float darkAlpha, float lightAlpha) {
        return QColor::fromRgbF(1.0f, 0x5A / 255.0f, 0x52 / 255.0f, dark ? darkAlpha : lightAlpha);
    };
    m_dangerSurface = red(0.15f, 0.09f);
    m_dangerFill = red(0.16f, 0.10f);
    m_dangerFillHover = red(0.23f, 0.15f);
    m_danger = QColor(0xEF, 0x44, 0x44);
    // Black at 102 / 255, 40%, in both modes.
    m_modalShade = QColor::fromRgba(0x66000000);
    m_chartValue = QColor(0x6B, 0x72, 0x80);
    m_chartDay = QColor(0x9C, 0xA3, 0xAF);
}

// Builds a fresh palette on each call. HotelApp installs it on the application at start and again
// after a theme change.
QPalette HotelTheme::palette() const
{
    QPalette palette;
    // Sets the role for the active, inactive and disabled groups together.
    const auto set = [&palette](QPalette::ColorRole role, const QColor &colour) {
        palette.setColor(QPalette::All, role, colour);
    };
    set(QPalette::Window, m_pageBackground);
    set(QPalette::WindowText, m_text);
    set(QPalette::Base, m_card);
    set(QPalette::AlternateBase, m_inputFill);
    set(QPalette::Text, m_text);
    set(QPalette::PlaceholderText, m_hint);
    set(QPalette::Button, m_secondaryFill);
    set(QPalette::ButtonText, m_secondaryText);
    set(QPalette::BrightText, QColor(Qt::white));
    set(QPalette::Highlight, m_dark ? m_accentContainer : m_accent);
    set(QPalette::HighlightedText, QColor(Qt::white));
    set(QPalette::Link, m_linkText);
    set(QPalette::LinkVisited, m_linkText);
    set(QPalette::ToolTipBase, m_toast);
    set(QPalette::ToolTipText, QColor(Qt::white));
    // Frames, bevels and scroll bar handles (Mid at rest, Dark pressed): visible on the page in
    // either theme.
    set(QPalette::Light, m_dark ? QColor(0x3A, 0x3D, 0x46) : QColor(Qt::white));
    set(QPalette::Midlight, m_dark ? QColor(0x30, 0x33, 0x3B) : m_secondaryFill);
    set(QPalette::Mid, m_dark ? QColor(0x4A, 0x4D, 0x57) : QColor(0xB8, 0xBD, 0xC6));
    set(QPalette::Dark, m_dark ? QColor(0x6B, 0x6F, 0x7A) : m_muted);
    set(QPalette::Shadow, QColor(Qt::black));
    // Has to follow the calls above: setting a role for all groups afterwards would overwrite the
    // muted colour of disabled text.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, m_muted);
    return palette;
}

namespace {
// A flat colour, and the two ends of the gradient that goes with it.
struct Accent {
    QRgb colour, from, to;
};
const Accent kAccents[5] = {
    {0xFF5F72F4, 0xFF8190FF, 0xFF6B7AF0}, {0xFF00A99D, 0xFF43D4C4, 0xFF28BCAE}, {0xFFE86C46, 0xFFFF936D, 0xFFEF7C59},
    {0xFF9B4FDF, 0xFFBD80EF, 0xFFA468DF}, {0xFFDF467B, 0xFFFF86AA, 0xFFEB6E98},
};
// Wraps instead of failing: 7 gives entry 2, and -7 leaves a remainder of -2, so entry 2 as well.
// Taking the remainder before abs keeps even the lowest int in range. The 5 must match the table's
// size.
const Accent &accentOf(int index) { return kAccents[std::abs(index % 5)]; }

// Replaces the opacity the colour had, without multiplying the two. The colour is a copy, so the
// caller's own stays as it is.
QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}
}  // namespace

// The accent itself in light mode, a lifted one in dark mode. The surface, navigation and pill
// colours below start from this result, so a change here reaches them too.
QColor HotelTheme::featureIconColor(int index) const
{
    const QColor base = QColor::fromRgb(accentOf(index).colour);
    if (!m_dark)
        return base;
    // 18% of the way towards white, channel by channel.
    auto lift = [](int c) { return qRound(c + (255 - c) * 0.18); };
    // For entry 0, 95, 114 and 244 become 124, 139 and 246. A channel already at 255 stays there,
    // so the lift cannot overflow.
    return QColor(lift(base.red()), lift(base.green()), lift(base.blue()));
}

QColor HotelTheme::featureIconSurface(int index) const
{
    return withAlpha(featureIconColor(index), m_dark ? 0.18 : 0.10);
}

// Not lifted for dark mode, unlike the flat colour: both modes share these stops.
QVariantList HotelTheme::featureIconGradient(int index) const
{
    return {QColor::fromRgb(accentOf(index).from), QColor::fromRgb(accentOf(index).to)};
}

// The page number serves as the accent index, so page 5 wraps round to the colour of page 0.
QColor HotelTheme::navSelected(int page) const { return withAlpha(featureIconColor(page), m_dark ? 0.22 : 0.14); }

// The selected entry's colour again, slightly stronger: 26% against 22% in dark mode, 17% against
// 14% in light.
QColor HotelTheme::navSelectedHover(int page) const
{
    return withAlpha(featureIconColor(page), m_dark ? 0.26 : 0.17);
}

// The same strengths as featureIconSurface, so equal indexes give equal colours.
QColor HotelTheme::barPill(int page) const { return withAlpha(featureIconColor(page), m_dark ? 0.18 : 0.10); }

namespace {
// Status pill colours: fill and text, light then dark.
struct BadgeColours {
    QRgb lightFill, lightText, darkFill, darkText;
};
// Tries the text as a room status first and as a stay status only when that fails. The entries are
// static, so the returned reference stays valid after the call.
const BadgeColours &badgeColours(const QString &status)
{
    static const BadgeColours available{0xFFDCFCE7, 0xFF15803D, 0xFF123322, 0xFF86EFAC};
    static const BadgeColours occupied{0xFFDBEAFE, 0xFF1D4ED8, 0xFF20254A, 0xFFAAB4FF};
    static const BadgeColours maintenance{0xFFFEF3C7, 0xFFB45309, 0xFF3A2B0C, 0xFFFCD34D};
    // A stay booked ahead: violet, none of the rooms' states.
    static const BadgeColours reserved{0xFFEDE9FE, 0xFF6D28D9, 0xFF2A2145, 0xFFC4B5FD};
    // A status from older or hand-edited data: grey, so it reads as none of the three.
    static const BadgeColours other{0xFFF1F3F6, 0xFF4B5563, 0xFF26272D, 0xFFC4C4CC};
    // Without a default label, a compiler that checks switches can point out a status added later
    // and not handled here.
    switch (roomStatusOf(status.toStdString())) {
    case RoomStatus::Available:
        return available;
    case RoomStatus::Occupied:
        return occupied;
    case RoomStatus::Maintenance:
        return maintenance;
    case RoomStatus::Unknown:
        break;
    }
    return stayStatusOf(status.toStdString()) == StayStatus::Reserved ? reserved : other;
}
}  // namespace

// Fill and text come from the same entry; badgeText must go on using the same lookup for the pair
// to match.
QColor HotelTheme::badgeFill(const QString &status) const
{
    const BadgeColours &c = badgeColours(status);
    return QColor::fromRgb(m_dark ? c.darkFill : c.lightFill);
}

QColor HotelTheme::badgeText(const QString &status) const
{
    const BadgeColours &c = badgeColours(status);
    return QColor::fromRgb(m_dark ? c.darkText : c.lightText);
}

// The number of stops varies: two for "red" and "green", three for any other name, the empty one
// included. Code that draws them should go by the list's length.
QVariantList HotelTheme::actionGradientStops(const QString &name) const
{
    if (name == QLatin1String("red"))
        return {QColor::fromRgb(0xFFFF6B63), QColor::fromRgb(0xFFEF4E47)};
    if (name == QLatin1String("green"))
        return {QColor::fromRgb(0xFF42D69A), QColor::fromRgb(0xFF2FBD84)};
    return {QColor::fromRgb(0xFF7487FF), QColor::fromRgb(0xFF697CFF), QColor::fromRgb(0xFF5F70F5)};
}

namespace {
// fromRgb ignores the top byte, so these colours are opaque whatever it holds.
QVariantList pair(QRgb from, QRgb to) { return {QColor::fromRgb(from), QColor::fromRgb(to)}; }
}  // namespace

// An unrecognised status shares the orange of maintenance here, while its badge would turn grey.
// Stay statuses are not looked up either.
QVariantList HotelTheme::roomStatusGradient(const QString &status) const
{
    switch (roomStatusOf(status.toStdString())) {
    case RoomStatus::Available:
        return pair(0xFF42D69A, 0xFF2FBD84);
    case RoomStatus::Occupied:
        return pair(0xFF789DFF, 0xFF6386EF);
    default:
        return pair(0xFFFFB657, 0xFFF09D3F);
    }
}

QVariantList HotelTheme::statCardGradient(int card) const
{
    static const QRgb cards[4][2] = {
        {0xFF7486FF, 0xFF6274F4}, {0xFF22CBC5, 0xFF16B3B1}, {0xFFFF7185, 0xFFF05F79}, {0xFFAA70EF, 0xFF955BE1}};
    // Out-of-range cards take the nearest end, -1 the first and 9 the last, where accentOf would
    // wrap.
    const auto &c = cards[std::clamp(card, 0, 3)];
    return pair(c[0], c[1]);
}

QVariantList HotelTheme::chartBarGradient(int day, bool today) const
{
    static const QRgb days[7][2] = {{0xFF8190FF, 0xFF6978EF}, {0xFFFFAA5E, 0xFFEF9145}, {0xFF4BD2C4, 0xFF31B7AD},
                                    {0xFFFF88AC, 0xFFE9709A}, {0xFFBC82EF, 0xFFA168DF}, {0xFF62D493, 0xFF47B979},
                                    {0xFF64C3EE, 0xFF4AA7DC}};
    // Only today's bar is coloured. For the others the day has no effect and the mode picks the
    // grey, near white on dark and mid-grey on light.
    if (!today)
        return m_dark ? pair(0xFFF4F4F6, 0xFFD9DBE1) : pair(0xFFC4C8CF, 0xFFA3A8B1);
    const auto &d = days[std::clamp(day, 0, 6)];
    return pair(d[0], d[1]);
}

// Channel 1 has three stops, the others two. Numbers other than 0 and 1, negative ones included,
// fall to the blue pair.
QVariantList HotelTheme::contactGradient(int channel) const
{
    switch (channel) {
    case 0:
        return pair(0xFF25D366, 0xFF16A34A);
    case 1:
        return {QColor::fromRgb(0xFF833AB4), QColor::fromRgb(0xFFFD1D1D), QColor::fromRgb(0xFFFCAF45)};
    default:
        return pair(0xFF1877F2, 0xFF0866FF);
    }
}

// The three known statuses look the same in both modes; only the fallback, the ordinary text
// colour, follows the theme.
QColor HotelTheme::statusTileNumber(const QString &kind) const
{
    switch (roomStatusOf(kind.toStdString())) {
    case RoomStatus::Available:
        return QColor(0x16, 0xA3, 0x4A);
    case RoomStatus::Occupied:
        return QColor(0x63, 0x78, 0xFF);
    case RoomStatus::Maintenance:
        return QColor(0xF5, 0x9E, 0x0B);
    case RoomStatus::Unknown:
        break;
    }
    return m_text;
}

// Not interchangeable with statusTileNumber: the amber that marks maintenance there marks occupied
// here, and maintenance is red.
QColor HotelTheme::floorMetricDot(const QString &kind) const
{
    switch (roomStatusOf(kind.toStdString())) {
    case RoomStatus::Available:
        return QColor(0x16, 0xA3, 0x4A);
    case RoomStatus::Occupied:
        return QColor(0xF5, 0x9E, 0x0B);
    case RoomStatus::Maintenance:
        return m_danger;
    case RoomStatus::Unknown:
        break;
    }
    return m_accentText;
}

// A faint wash of the dot's own colour. The border below uses the same colour more strongly, 28%
// against 10% in dark mode, so the three stay matched whatever dot is passed.
QColor HotelTheme::metricFill(const QColor &dot) const { return withAlpha(dot, m_dark ? 0.10 : 0.06); }

QColor HotelTheme::metricBorder(const QColor &dot) const { return withAlpha(dot, m_dark ? 0.28 : 0.20); }

HotelTheme *HotelTheme::_createTheme(bool dark) { return new HotelTheme(dark); }

// Callers share the returned object and must not delete it. Equal modes give the same pointer, and
// a mode's theme is built on its first request; HotelApp's constructor asks for both, to keep QML
// from taking ownership.
HotelTheme *HotelTheme::forMode(bool dark)
{
    // Built at most once each and kept for the life of the process.
    if (dark) {
        static HotelTheme *const darkTheme = _createTheme(true);
        return darkTheme;
    }
    static HotelTheme *const lightTheme = _createTheme(false);
    return lightTheme;
}

}  // namespace rivanta
