import QtQuick

// A soft drop shadow under the rounded box it is placed in (it draws below its parent): a blurred
// image made once per size, so an animating box costs one texture per frame.
Image {
    property real radius: 12
    property int blur: 22
    property real offsetY: 8
    property real strength: 0.15
    readonly property int margin: Math.ceil(1.5 * blur)  // shadowMargin: the image reaches this far past the box
    readonly property int boxWidth: Math.ceil(parent ? parent.width : 0)
    readonly property int boxHeight: Math.ceil(parent ? parent.height : 0)

    z: -1
    x: -margin
    y: -margin + offsetY
    width: boxWidth + 2 * margin
    height: boxHeight + 2 * margin
    opacity: strength
    visible: boxWidth > 0 && boxHeight > 0
    source: visible ? "image://rivanta-shadow/%1/%2/%3/%4".arg(boxWidth).arg(boxHeight).arg(Math.round(radius)).arg(blur) : ""
    smooth: false
    Accessible.ignored: true
}
