import QtQuick
import Rivanta

// A page heading: the leading block at the start and the action at the end, vertically centred on
// one line in a window of more than compact width (the action wraps below when both do not fit);
// stacked, each as wide as the page, 10 apart, in a compact one.
Item {
    id: toolbar

    property Component leading
    property Component action
    readonly property bool stacked: HotelApp.home.compactWidth
    readonly property bool oneLine: !stacked && lead.implicitWidth + 10 + act.implicitWidth <= width
    readonly property real lineHeight: Math.max(lead.implicitHeight, act.implicitHeight)

    implicitHeight: oneLine ? lineHeight : lead.implicitHeight + 10 + act.implicitHeight

    Loader {
        id: lead
        anchors.left: parent.left  // the start side once mirrored
        y: toolbar.oneLine ? (toolbar.lineHeight - implicitHeight) / 2 : 0
        width: toolbar.oneLine ? implicitWidth : toolbar.width
        sourceComponent: toolbar.leading
    }
    // One anchor in every layout: an anchor switched for another leaves both set for a moment,
    // and the width they stretch to sticks.
    Loader {
        id: act
        anchors.right: parent.right  // the end side; stacked, as wide as the page anyway
        y: toolbar.oneLine ? (toolbar.lineHeight - implicitHeight) / 2 : lead.implicitHeight + 10
        width: toolbar.stacked ? toolbar.width : implicitWidth
        sourceComponent: toolbar.action
    }
}
