import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// A cut text shown whole above it, in the look of the app's short messages. Made only while
// wanted (a Loader): a hidden tool tip would still sit in the accessibility tree.
ToolTip {
    id: tip

    x: (parent ? (parent.width - width) / 2 : 0)
    y: -height - 6
    visible: true
    delay: 500
    padding: 0
    font.family: HotelApp.theme.fontFamily
    // Never wider than the window allows.
    width: Math.min(label.implicitWidth + 24, 420)
    height: label.implicitHeight + 14

    contentItem: HotelText {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        text: tip.text
        size: 11
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        exposed: false  // the row's name and description carry it
    }
    background: Rectangle {
        radius: 10
        color: HotelApp.theme.toast
    }
}
