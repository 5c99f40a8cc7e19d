import QtQuick
import Rivanta

// A square in an accent gradient (from the top right), with a white icon or letter.
Rectangle {
    id: tile

    property int accent: 0
    property string icon
    property string letter
    property real iconSize: 20
    readonly property var stops: HotelApp.theme.featureIconGradient(accent)

    implicitWidth: 42
    implicitHeight: 42
    radius: 13
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: tile.stops[1] }
        GradientStop { position: 1; color: tile.stops[0] }
    }

    Icon {
        visible: tile.icon !== ""
        anchors.centerIn: parent
        name: tile.icon
        size: tile.iconSize
        color: "white"
    }
    HotelText {
        visible: tile.letter !== ""
        anchors.centerIn: parent
        text: tile.letter
        size: 22
        factor: 1.3
        font.weight: Font.ExtraBold
        color: "white"
        wrapMode: Text.NoWrap
    }
}
