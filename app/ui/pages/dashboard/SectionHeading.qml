import QtQuick
import Rivanta

// A panel's heading: the title, an optional control at the far end of the line, 17 units below.
Item {
    id: heading

    property string title
    property Component action

    implicitHeight: Math.max(label.implicitHeight, end.implicitHeight) + 17

    HotelText {
        id: label
        anchors.left: parent.left
        anchors.right: end.left
        text: heading.title
        size: 15
        font.weight: Font.Bold
        color: HotelApp.theme.heading
        horizontalAlignment: Text.AlignLeft
        Accessible.role: Accessible.Heading
    }
    Loader {
        id: end
        anchors.right: parent.right
        anchors.verticalCenter: label.verticalCenter
        sourceComponent: heading.action
    }
}
