import QtQuick
import Rivanta

// One fact of a booking: accent icon, muted label and the value in bold under it.
Rectangle {
    id: info

    property int accent: 0
    property string icon
    property string label
    property string value

    implicitHeight: Math.max(72, facts.implicitHeight + 24)
    radius: 16
    color: HotelApp.theme.tileFill
    border.width: 1
    border.color: HotelApp.theme.cardBorder

    AccentTile {
        id: mark
        anchors.left: parent.left  // the start side once mirrored
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        height: 38
        radius: 12
        accent: info.accent
        icon: info.icon
        iconSize: 18
    }
    Column {
        id: facts
        objectName: info.objectName ? info.objectName + "-facts" : ""
        anchors.left: mark.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        // One fact, label and value together: read text by text, a grid of tiles pairs one
        // tile's label with the next tile's value. (Not on the tile: its `value` property would
        // make Qt report value changes of a text that has no value.)
        Accessible.role: Accessible.StaticText
        Accessible.name: info.label + "، " + info.value
        Muted {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: info.label
            factor: 1.5
            exposed: false
        }
        HotelText {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: info.value
            exposed: false
            size: 14
            factor: 1.5
            font.bold: true
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
    }
}
