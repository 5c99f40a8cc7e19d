import QtQuick
import Rivanta

// A number that counts up to its target (760 ms, ease-out cubic) from 0 when first shown, and
// from the value shown to a new target later; it fades in and rises 9 units as it goes. A screen
// reader reads the target, not the steps.
Item {
    id: metric

    property real target
    property var format: value => Format.grouped(value)
    property real size: 28
    property real factor: 1.25
    property int weight: Font.ExtraBold
    property color color: "white"
    property int alignment: Text.AlignLeft

    property real shown: 0
    readonly property real progress: target === 0 ? 1 : Math.max(0, Math.min(1, shown / target))

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.role: Accessible.StaticText
    // format is the function the number is shown with, handed in by its user.
    Accessible.name: format(target) // qmllint disable type

    Behavior on shown {
        id: counting
        NumberAnimation { duration: 760; easing.type: Easing.OutCubic }
    }
    Component.onCompleted: shown = Qt.binding(() => metric.target)
    // After a reset the count starts from nothing again.
    Connections {
        target: HotelApp.dashboard
        function onStartedAfresh() {
            counting.enabled = false
            metric.shown = 0
            counting.enabled = true
            metric.shown = Qt.binding(() => metric.target)
        }
    }

    HotelText {
        id: label
        width: metric.width
        y: (1 - metric.progress) * 9
        opacity: metric.progress
        text: metric.format(metric.shown) // qmllint disable type
        size: metric.size
        factor: metric.factor
        font.weight: metric.weight
        color: metric.color
        wrapMode: Text.NoWrap
        horizontalAlignment: metric.alignment
        exposed: false
    }
}
