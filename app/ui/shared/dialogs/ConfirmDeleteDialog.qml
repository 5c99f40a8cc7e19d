import QtQuick
import Rivanta

// The delete confirmation; its state (open, texts, busy) and the outcome rules live in
// HotelApp.confirm, for which closing by the backdrop or the back action is a cancel.
HotelDialog {
    id: dialog
    objectName: "confirm-delete"

    readonly property ConfirmService confirm: HotelApp.confirm
    dialogState: confirm.dialog
    accessibleName: confirm.title

    // The safe choice has the focus.
    onOpened: cancel.takeFocus()

    GradientFill {
        anchors.left: parent.left  // the start side once mirrored
        width: 48
        height: 48
        radius: 15
        colors: HotelApp.theme.actionGradientStops("red")
        Icon {
            anchors.centerIn: parent
            name: dialog.confirm.icon
            size: 24
            color: "white"
        }
    }
    Item { width: 1; height: 14 }
    HotelText {
        width: parent.width
        text: dialog.confirm.title
        Accessible.role: Accessible.Heading
        size: 20
        font.weight: Font.Black
        color: HotelApp.theme.dialogTitle
    }
    Item { width: 1; height: 7 }
    HotelText {
        objectName: "confirm-message"
        width: parent.width
        text: dialog.confirm.message
        size: 12
        factor: 1.9
        color: HotelApp.theme.label
    }
    actions: DialogActions {
        ActionButton {
            id: cancel
            objectName: "confirm-cancel"
            label: "إلغاء"
            secondary: true
            onTapped: dialog.confirm.cancel()
        }
        ActionButton {
            objectName: "confirm-action"
            label: dialog.confirm.actionLabel
            danger: true
            fixedHeight: 46
            actionable: !dialog.confirm.busy
            onTapped: dialog.confirm.accept()
        }
    }
}
