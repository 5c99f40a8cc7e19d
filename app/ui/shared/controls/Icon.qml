import QtQuick

// A Material icon by its ligature name.
Text {
    property string name
    property real size: 18

    font.family: "Material Icons"
    font.pixelSize: size
    text: name
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
