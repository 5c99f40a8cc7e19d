import QtQuick
import Rivanta

// The one short message over everything, dialogs included; clicks pass through it (nothing in
// it takes input). Screen readers get it as a notification, which they speak when it shows.
Item {
    id: toast
    objectName: "toast"

    readonly property HotelHomeState home: HotelApp.home
    readonly property string message: home.toastMessage

    anchors.fill: parent
    z: 100000
    visible: false

    function follow() {
        const show = home.toastVisible;
        if (show && visible) {
            // A toast replacing a shown one is announced only if its notification shows anew.
            box.visible = false;
            box.visible = true;
        }
        visible = show;
        if (show)
            entrance.restart();
    }

    Component.onCompleted: follow()
    Connections {
        target: toast.home
        function onToastChanged() { toast.follow(); }
    }

    Rectangle {
        id: box
        anchors.horizontalCenter: parent.horizontalCenter
        y: 14
        width: Math.min(330, toast.width - 36, label.implicitWidth + 36)
        height: label.implicitHeight + 20
        radius: 12
        color: HotelApp.theme.toast
        // Orca speaks a notification as it shows; an alert that shows is left unspoken.
        Accessible.role: Accessible.Notification
        Accessible.name: toast.message

        SoftShadow {
            radius: 12
        }

        HotelText {
            id: label
            objectName: "toast-text"
            exposed: false  // the notification carries the message
            anchors.centerIn: parent
            width: Math.min(implicitWidth, Math.min(330, toast.width - 36) - 36)
            horizontalAlignment: Text.AlignHCenter
            text: toast.message
            size: 11
            color: "white"
        }

        transform: Translate { id: slide }
    }

    // Fades the holder, not the notification: a screen reader takes it at zero opacity as unseen.
    ParallelAnimation {
        id: entrance
        NumberAnimation { target: toast; property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
        NumberAnimation { target: slide; property: "y"; from: -12; to: 0; duration: 260; easing.type: Easing.OutCubic }
    }
}
