import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Shapes
import Rivanta

// One day of the weekly chart. It grows from 0 when first shown (620 ms plus 55 ms per day, so
// the bars rise one after another) and moves to a new height the same way; the value label rides
// above it, the day label sits under the chart's base. Under the pointer it lifts a little.
Item {
    id: bar

    required property int index
    property real barHeight: 25
    property string day
    property string value
    property string tip
    property bool today: false
    // Room under the bars for the day labels, whose foot is this far below a bar's.
    property real base: 24

    property real shown: 0
    readonly property int duration: 620 + 55 * index
    readonly property var stops: HotelApp.theme.chartBarGradient(index, today)

    Behavior on shown {
        id: growing
        NumberAnimation { duration: bar.duration; easing.type: Easing.OutCubic }
    }
    Component.onCompleted: shown = Qt.binding(() => bar.barHeight)
    // After a reset the bars rise from the base again.
    Connections {
        target: HotelApp.dashboard
        function onStartedAfresh() {
            growing.enabled = false
            bar.shown = 0
            growing.enabled = true
            bar.shown = Qt.binding(() => bar.barHeight)
        }
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: day + "، " + tip

    Item {
        id: body
        width: bar.width
        height: bar.height - bar.base
        transformOrigin: Item.Bottom
        scale: hover.hovered ? 1.035 : 1
        transform: Translate {
            y: hover.hovered ? -0.018 * bar.shown : 0
            Behavior on y {
                NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
            }
        }
        Behavior on scale {
            NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
        }

        // Only the bar itself reacts to the pointer, not the empty column above it.
        Item {
            anchors.bottom: parent.bottom
            width: parent.width
            height: bar.shown
            HoverHandler {
                id: hover
            }
        }

        // Corners 10 at the top, 2 at the bottom; the fill runs top to bottom.
        Shape {
            id: fill
            anchors.bottom: parent.bottom
            width: parent.width
            height: bar.shown
            visible: height > 0
            readonly property real topRadius: Math.min(10, height / 2, width / 2)
            readonly property real lowRadius: Math.min(2, height / 2)
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: 0; y2: fill.height
                    GradientStop { position: 0; color: bar.stops[0] }
                    GradientStop { position: 1; color: bar.stops[1] }
                }
                startX: 0; startY: fill.topRadius
                PathArc { x: fill.topRadius; y: 0; radiusX: fill.topRadius; radiusY: fill.topRadius }
                PathLine { x: fill.width - fill.topRadius; y: 0 }
                PathArc { x: fill.width; y: fill.topRadius; radiusX: fill.topRadius; radiusY: fill.topRadius }
                PathLine { x: fill.width; y: fill.height - fill.lowRadius }
                PathArc { x: fill.width - fill.lowRadius; y: fill.height; radiusX: fill.lowRadius; radiusY: fill.lowRadius }
                PathLine { x: fill.lowRadius; y: fill.height }
                PathArc { x: 0; y: fill.height - fill.lowRadius; radiusX: fill.lowRadius; radiusY: fill.lowRadius }
                PathLine { x: 0; y: fill.topRadius }
            }
        }
        Text {
            x: -20
            width: parent.width + 40
            y: parent.height - bar.shown - 21
            text: bar.value
            font.family: HotelApp.theme.fontFamily
            font.pixelSize: 9
            font.weight: Font.DemiBold
            color: HotelApp.theme.chartValue
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
    }
    Text {
        x: -10
        width: parent.width + 20
        anchors.bottom: parent.bottom
        text: bar.day
        font.family: HotelApp.theme.fontFamily
        font.pixelSize: 10
        font.weight: Font.Bold
        color: HotelApp.theme.chartDay
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        Accessible.ignored: true
    }

    // Made only under the pointer: a hidden tool tip would still sit in the accessibility tree.
    Loader {
        active: hover.hovered
        // qmllint disable unqualified
        sourceComponent: ToolTip {
            id: tip
            objectName: "chart-tooltip"
            // Above the bar's value label, but never above the chart, over its heading.
            x: (bar.width - width) / 2
            y: Math.max(0, bar.height - bar.base - bar.shown - height - 26)
            visible: true
            delay: 300
            text: bar.tip
            topPadding: 8
            bottomPadding: 8
            leftPadding: 14
            rightPadding: 14
            // The app's own pop-up: the toast's rounded dark box and soft shadow.
            background: Rectangle {
                radius: 12
                color: HotelApp.theme.toast
                SoftShadow {
                    radius: 12
                }
            }
            contentItem: HotelText {
                text: tip.text
                size: 11
                color: "white"
                wrapMode: Text.NoWrap
                horizontalAlignment: Text.AlignHCenter
                exposed: false  // the tool tip itself carries the text
            }
        }
        // qmllint enable unqualified
    }
}
