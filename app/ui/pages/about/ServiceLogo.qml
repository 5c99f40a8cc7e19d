import QtQuick
import Rivanta

// The services' marks, drawn in white: WhatsApp's speech ring with a handset, Instagram's
// camera outline, Facebook's "f".
Item {
    id: logo

    property string service
    property real size: 17

    implicitWidth: size
    implicitHeight: size

    Item {
        anchors.fill: parent
        visible: logo.service === "whatsapp"
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: Math.max(1.5, logo.size / 10)
            border.color: "white"
        }
        Icon {
            anchors.centerIn: parent
            name: "call"
            size: logo.size * 0.55
            color: "white"
        }
    }
    Item {
        anchors.fill: parent
        visible: logo.service === "instagram"
        Rectangle {
            anchors.fill: parent
            radius: logo.size * 0.3
            color: "transparent"
            border.width: Math.max(1.5, logo.size / 10)
            border.color: "white"
        }
        Rectangle {
            anchors.centerIn: parent
            width: logo.size * 0.46
            height: width
            radius: width / 2
            color: "transparent"
            border.width: Math.max(1.5, logo.size / 10)
            border.color: "white"
        }
        Rectangle {
            x: logo.size * 0.68
            y: logo.size * 0.18
            width: logo.size * 0.13
            height: width
            radius: width / 2
            color: "white"
        }
    }
    Text {
        anchors.centerIn: parent
        visible: logo.service === "facebook"
        text: "f"
        textFormat: Text.PlainText
        color: "white"
        font.family: "DejaVu Sans"
        font.bold: true
        font.pixelSize: logo.size * 1.15
        Accessible.ignored: true
    }
}
