import QtQuick
import Rivanta

// The one short message over everything, dialogs included; clicks pass through it.
Item {
    id: toast
    objectName: "toast"

    readonly property HotelHomeState home: HotelApp.home
    readonly property string message: home.toastMessage

    anchors.fill: parent
    z: 100000
    visible: home.toastVisible
    enabled: false

    Connections {
        target: toast.home
        function onToastChanged() {
            if (toast.home.toastVisible)
                entrance.restart();
        }
    }

    Rectangle {
        id: box
        anchors.horizontalCenter: parent.horizontalCenter
        y: 14
        width: Math.min(330, toast.width - 36, label.implicitWidth + 36)
        height: label.implicitHeight + 20
        radius: 12
        color: HotelApp.theme.toast

        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: -6
            anchors.leftMargin: 2
            anchors.rightMargin: 2
            radius: 14
            color: Qt.rgba(0, 0, 0, 0.18)
        }

        HotelText {
            id: label
            objectName: "toast-text"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, Math.min(330, toast.width - 36) - 36)
            horizontalAlignment: Text.AlignHCenter
            text: toast.message
            size: 11
            color: "white"
        }

        transform: Translate { id: slide }
    }

    ParallelAnimation {
        id: entrance
        NumberAnimation { target: box; property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
        NumberAnimation { target: slide; property: "y"; from: -12; to: 0; duration: 260; easing.type: Easing.OutCubic }
    }
}
