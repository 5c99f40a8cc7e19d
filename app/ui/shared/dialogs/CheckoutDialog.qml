import QtQuick
import Rivanta

// Asks before a guest leaves. The check-out, its outcome and the invoice that follows are
// HotelApp.reservationDialogs' business.
HotelDialog {
    id: dialog
    objectName: "checkout-dialog"

    readonly property ReservationDialogs dialogs: HotelApp.reservationDialogs

    accessibleName: "تأكيد مغادرة النزيل"

    // Closing by the backdrop or the back action is a cancel.
    dialogState: dialogs.checkoutState
    // The safe choice has the focus.
    onOpened: cancel.takeFocus()

    AccentTile {
        anchors.left: parent.left  // the start side once mirrored
        width: 48
        height: 48
        radius: 15
        icon: "logout"
        iconSize: 24
    }
    Item { width: 1; height: 14 }
    HotelText {
        width: parent.width
        text: "تأكيد مغادرة النزيل"
        Accessible.role: Accessible.Heading
        size: 20
        font.weight: Font.Black
        color: HotelApp.theme.dialogTitle
    }
    Item { width: 1; height: 7 }
    HotelText {
        objectName: "checkout-message"
        width: parent.width
        text: dialog.dialogs.checkoutText
        size: 12
        factor: 1.9
        color: HotelApp.theme.label
    }
    // What the stay still owes, so the desk collects it before the guest leaves.
    HotelText {
        objectName: "checkout-owed"
        visible: text !== ""
        width: parent.width
        text: dialog.dialogs.checkoutOwed
        size: 12
        font.weight: Font.Bold
        color: HotelApp.theme.warning
    }
    actions: DialogActions {
        ActionButton {
            id: cancel
            objectName: "checkout-cancel"
            label: "إلغاء"
            secondary: true
            onTapped: dialog.dialogs.closeCheckout()
        }
        ActionButton {
            objectName: "confirm-checkout"
            label: "تأكيد الخروج"
            danger: true
            fixedHeight: 48
            actionable: !dialog.dialogs.checkoutBusy
            onTapped: dialog.dialogs.confirmCheckout()
        }
    }
}
