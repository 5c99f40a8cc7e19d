import QtQuick
import Rivanta

// One count of a floor card: dot, label and the count at the end.
Rectangle {
    id: metric

    property string label
    property int count
    property color dot

    implicitHeight: 46
    radius: 12
    color: HotelApp.theme.metricFill(dot)
    border.width: 1
    border.color: HotelApp.theme.metricBorder(dot)

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Rectangle {
            width: 8
            height: 8
            radius: 4
            color: metric.dot
            anchors.verticalCenter: parent.verticalCenter
        }
        Muted {
            text: metric.label
            wrapMode: Text.NoWrap
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    HotelText {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: metric.count
        size: 18
        font.weight: Font.ExtraBold
        wrapMode: Text.NoWrap
    }
}
