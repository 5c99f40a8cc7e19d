/*
 * Builds the light and dark palettes and hands out one shared instance of each. Accent colours are
 * derived from a single seed, while the rest are fixed per mode. Callers get the same pointer for
 * a mode every time, so they may keep it but must not delete it.
 */
#include "hotel_theme.h"

namespace rivanta {

namespace {
// Tones of the seed colour #6378FF: same hue, lightness chosen per brightness.
QColor seedTone(int lightness)
{
    // Lightness runs from 0 to 255 and the seed's own is about 177, so the dark theme's accent at
    // 200 is lighter than the seed and the light theme's at 110 is darker.
    const QColor seed(0x63, 0x78, 0xFF);
    return QColor::fromHsl(seed.hslHue(), seed.hslSaturation(), lightness);
}
}  // namespace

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
    }
}

HotelTheme *HotelTheme::_createTheme(bool dark) { return new HotelTheme(dark); }

HotelTheme *HotelTheme::forMode(bool dark)
{
    // Built at most once each and kept for the life of the process.
    if (dark) {
        // Initialised on the first call that reaches this branch, once even with several threads.
        static HotelTheme *const darkTheme = _createTheme(true);
        return darkTheme;
    }
    static HotelTheme *const lightTheme = _createTheme(false);
    return lightTheme;
}

}  // namespace rivanta
