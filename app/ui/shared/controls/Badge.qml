import QtQuick
import Rivanta

// Status pill of a room status: available green, occupied blue, maintenance amber.
Rectangle {
    property alias label: text.text
    property string status: "available"

    implicitWidth: text.implicitWidth + 16
    implicitHeight: text.implicitHeight + 8
    radius: 14
    color: HotelApp.theme.badgeFill(status)

    HotelText {
        id: text
        anchors.centerIn: parent
        size: 10
        font.bold: true
        wrapMode: Text.NoWrap
        color: HotelApp.theme.badgeText(parent.status)
    }
}
