import QtQuick
import Rivanta

// One count of the room-status panel: the counting number over its label.
Rectangle {
    id: tile

    property string label
    property int value
    property color numberColor

    implicitHeight: column.implicitHeight + 22
    radius: 12
    color: HotelApp.theme.statusTile
    border.width: 1
    border.color: HotelApp.theme.statusTileBorder

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 5
        y: 11
        MetricNumber {
            width: parent.width
            target: tile.value
            size: 20
            factor: 1.35
            color: tile.numberColor
            alignment: Text.AlignHCenter
            Accessible.name: tile.label + " " + tile.value
        }
        HotelText {
            width: parent.width
            text: tile.label
            size: 11
            factor: 1.65
            color: HotelApp.theme.text
            horizontalAlignment: Text.AlignHCenter
            exposed: false
        }
    }
}
