import QtQuick
import Rivanta

// The delete confirmation; its state (open, texts, busy) and the outcome rules live in the
// home screen's state object.
HotelDialog {
    id: dialog
    objectName: "confirm-delete"

    readonly property HotelHomeState home: HotelApp.home
    accessibleName: home.confirmTitle

    // Closing by the backdrop or the back action is a cancel.
    onClosed: if (home.confirmOpen) home.confirmCancelled()
    // The safe choice has the focus.
    onOpened: cancel.takeFocus()

    Connections {
        target: dialog.home
        function onConfirmChanged() {
            if (dialog.home.confirmOpen && !dialog.visible)
                dialog.open();
            else if (!dialog.home.confirmOpen && dialog.visible)
                dialog.close();
        }
    }

    Rectangle {
        anchors.left: parent.left  // the start side once mirrored
        width: 48
        height: 48
        radius: 15
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#EF4E47" }
            GradientStop { position: 1; color: "#FF6B63" }
        }
        Icon {
            anchors.centerIn: parent
            name: dialog.home.confirmIcon
            size: 24
            color: "white"
        }
    }
    Item { width: 1; height: 14 }
    HotelText {
        width: parent.width
        text: dialog.home.confirmTitle
        Accessible.role: Accessible.Heading
        size: 20
        font.weight: Font.Black
        color: HotelApp.theme.dialogTitle
    }
    Item { width: 1; height: 7 }
    HotelText {
        objectName: "confirm-message"
        width: parent.width
        text: dialog.home.confirmMessage
        size: 12
        factor: 1.9
        color: HotelApp.theme.label
    }
    Item { width: 1; height: 18 }
    DialogActions {
        ActionButton {
            id: cancel
            objectName: "confirm-cancel"
            label: "إلغاء"
            secondary: true
            onTapped: dialog.home.confirmCancelled()
        }
        ActionButton {
            objectName: "confirm-action"
            label: dialog.home.confirmActionLabel
            danger: true
            fixedHeight: 46
            actionable: !dialog.home.confirmBusy
            onTapped: dialog.home.confirmAccepted()
        }
    }
}
