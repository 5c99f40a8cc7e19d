import QtQuick

// Shown when the saved data cannot be read: nothing of the application, no way to change anything.
Rectangle {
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
        text: "تعذر قراءة البيانات المحفوظة. لم يتم تغيير بياناتك."
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
