import QtQuick
import Rivanta

// Text in the application's style: Cairo, letter spacing 0, and a line height of `factor` times
// the font size (1.65 unless told), whatever the font's own ascent and descent.
Text {
    property real size: 12
    property real factor: 1.65

    color: HotelApp.theme.text
    font.family: HotelApp.theme.fontFamily
    font.pixelSize: size
    font.letterSpacing: 0
    lineHeight: Math.round(size * factor)
    lineHeightMode: Text.FixedHeight
    wrapMode: Text.WordWrap
}
