import QtQuick
import QtQuick.Templates as T
import Rivanta

// One day of a stay: its number and price at the start, "تم الدفع" and its check box at the end.
Rectangle {
    id: row

    required property int day
    required property string label
    required property string price
    required property bool paid
    property string reservationId

    implicitHeight: 64
    radius: 16
    color: paid ? HotelApp.theme.paidFill : HotelApp.theme.tileFill
    border.width: 1
    border.color: paid ? HotelApp.theme.paidBorder : HotelApp.theme.cardBorder

    Column {
        anchors.left: parent.left  // the start side once mirrored
        anchors.leftMargin: 16
        anchors.right: end.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        HotelText {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: row.label
            size: 13
            factor: 1.5
            font.bold: true
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
        Muted {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: row.price
            factor: 1.5
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
    }

    Row {
        id: end
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        HotelText {
            anchors.verticalCenter: parent.verticalCenter
            text: "تم الدفع"
            size: 12
            color: HotelApp.theme.label
            wrapMode: Text.NoWrap
        }
        T.CheckBox {
            id: box
            objectName: "paid-day-" + row.reservationId + "-" + row.day
            // The ring shows for a focus the keyboard brought, not for one a click left.
            readonly property bool showsFocus: activeFocus && HotelApp.byKeyboard
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 26
            implicitHeight: 26
            padding: 0
            focusPolicy: Qt.StrongFocus
            checked: row.paid
            // The box never changes itself: a click asks the store, and the box goes on showing
            // what the store holds (the new state once stored, the old one after a refusal).
            nextCheckState: function () {
                HotelApp.reservationDialogs.setDayPaid(row.day, !row.paid);
                return row.paid ? Qt.Checked : Qt.Unchecked;
            }
            Accessible.name: row.label
            // A screen reader's toggle or press goes through the store as a click does; Qt's own
            // action would set `checked` and cut it from the store.
            Accessible.onToggleAction: HotelApp.reservationDialogs.setDayPaid(row.day, !row.paid)
            Accessible.onPressAction: HotelApp.reservationDialogs.setDayPaid(row.day, !row.paid)
            // Anything else that sets the box shows the store's state again.
            onCheckedChanged: if (checked !== row.paid) checked = Qt.binding(() => row.paid)

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }

            indicator: Rectangle {
                x: (box.width - width) / 2
                y: (box.height - height) / 2
                width: 22
                height: 22
                radius: 7
                color: box.checked ? HotelApp.theme.paidMark : HotelApp.theme.card
                border.width: box.checked ? 0 : 1.5
                border.color: HotelApp.theme.checkBorder
                Behavior on color {
                    ColorAnimation { duration: 120 }
                }
                Icon {
                    anchors.centerIn: parent
                    visible: box.checked
                    name: "check"
                    size: 16
                    color: "white"
                }
            }
            background: Rectangle {
                radius: 9
                color: "transparent"
                border.width: 2
                border.color: HotelApp.theme.inputFocusedBorder
                visible: box.showsFocus
            }
        }
    }
}
