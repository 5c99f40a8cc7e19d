import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// The application frame (HotelApp): theme, font and right-to-left layout for everything inside.
Control {
    id: frame

    readonly property HotelTheme theme: HotelApp.theme

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    // Qt 6.4 does not describe QLocale to qmllint.
    locale: Qt.locale("ar") // qmllint disable type
    font.family: theme.fontFamily
    font.pixelSize: theme.bodyMediumSize
    padding: 0

    palette {
        window: theme.pageBackground
        windowText: theme.onSurface
        base: theme.inputFill
        alternateBase: theme.surface
        text: theme.onSurface
        button: theme.surface
        buttonText: theme.onSurface
        brightText: theme.onAccent
        highlight: theme.accent
        highlightedText: theme.onAccent
        placeholderText: theme.hint
        toolTipBase: theme.surface
        toolTipText: theme.onSurface
        light: theme.surface
        midlight: theme.divider
        mid: theme.inputBorder
        dark: theme.inputFocusedBorder
        shadow: theme.divider
        link: theme.accent
    }

    background: Rectangle {
        color: frame.theme.pageBackground
    }

    contentItem: HotelHome {}
}
