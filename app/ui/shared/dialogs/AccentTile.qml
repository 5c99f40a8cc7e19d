import QtQuick
import Rivanta

// A square in an accent gradient (from the top right), with a white icon or letter.
GradientFill {
    id: tile

    property int accent: 0
    property string icon
    property string letter
    property real iconSize: 20

    implicitWidth: 42
    implicitHeight: 42
    radius: 13
    colors: HotelApp.theme.featureIconGradient(accent)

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
