import QtQuick

// Shown when the saved data cannot be read or the interface cannot be built: nothing of the
// application, no way to change anything. The entry point gives the message.
Rectangle {
    id: page

    required property string message

    color: "white"

    Text {
        objectName: "load-error"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        color: "black"
        font.pixelSize: 16
        text: page.message
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
