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
    color: HotelApp.theme.dark ? "#18191E" : "#F8F9FB"
    border.width: 1
    border.color: HotelApp.theme.dark ? "#22242A" : "#EEF0F3"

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
            color: HotelApp.theme.dark ? "#EEEEF2" : "#111827"
            horizontalAlignment: Text.AlignHCenter
            exposed: false
        }
    }
}
