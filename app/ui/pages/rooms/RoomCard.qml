import QtQuick
import Rivanta

// A room: status tile, number and floor, status pill, guest, capacity and price, the status
// select and the edit button. A secondary click or a long press on it offers deletion.
DeleteRegion {
    id: card

    required property string roomId
    required property string number
    required property string floorLine
    required property string status
    required property bool statusKnown
    required property string statusLabel
    required property string guest
    required property string capacity
    required property string price
    // The card's first control: its status.
    function takeFocus() { statusSelect.takeFocus(Qt.TabFocusReason); }
    property string keyPrefix: "room-"

    objectName: "room-delete-region-" + roomId
    onMenuRequested: point => HotelApp.rooms.askDeleteRoom(card.roomId, point)

    Panel {
        objectName: card.keyPrefix + card.roomId
        width: card.width
        height: card.height
        // Tab enters the card at its status select; on the way in, Orca says the name of the group
        // it enters (not its description), so the name carries the card's facts.
        Accessible.role: Accessible.Grouping
        Accessible.name: "الغرفة " + card.number + "، " + card.statusLabel + "، " + card.floorLine + "، اسم النزيل "
            + card.guest + "، سعة الغرفة " + card.capacity + "، سعر الليلة " + card.price

        Item {
            id: top
            width: parent.width
            height: 48

            GradientFill {
                id: tile
                anchors.left: parent.left  // the start side once mirrored
                width: 48
                height: 48
                radius: 14
                colors: HotelApp.theme.roomStatusGradient(card.status)
                Icon {
                    anchors.centerIn: parent
                    name: "door_front"
                    size: 24
                    color: "white"
                }
            }
            Column {
                anchors.left: tile.right
                anchors.leftMargin: 12
                anchors.right: pill.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                HotelText {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: card.number
                    size: 20
                    factor: 1.3
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
                Muted {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: card.floorLine
                    factor: 1.4
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
            }
            Badge {
                id: pill
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                status: card.status
                label: card.statusLabel
            }
        }

        Rectangle {
            id: rule
            anchors.top: top.bottom
            anchors.topMargin: 12
            width: parent.width
            height: 1
            color: HotelApp.theme.divider
        }

        Column {
            id: details
            anchors.top: rule.bottom
            anchors.topMargin: 8
            width: parent.width
            height: 90
            RoomDetail { label: "اسم النزيل"; value: Format.rightToLeft(card.guest) }
            RoomDetail { label: "سعة الغرفة"; value: card.capacity }
            RoomDetail { label: "سعر الليلة"; value: card.price }
        }

        Item {
            anchors.top: details.bottom
            anchors.topMargin: 8
            width: parent.width
            height: 36

            HotelSelect {
                id: statusSelect
                objectName: "status-" + card.roomId
                anchors.left: parent.left
                anchors.right: edit.left
                anchors.rightMargin: 8
                compact: true
                value: card.status
                semanticLabel: "حالة الغرفة " + card.number
                options: HotelApp.rooms.statusOptions
                onChanged: value => HotelApp.rooms.changeStatus(card.roomId, value)
            }
            IconButton {
                id: edit
                objectName: "edit-room-" + card.roomId
                anchors.right: parent.right
                width: 36
                height: 36
                iconName: "edit"
                hasMenu: true
                text: "تعديل الغرفة " + card.number
                onClicked: HotelApp.rooms.openRoomDialog(card.roomId)
                onMenuRequested: point => HotelApp.rooms.askDeleteRoom(card.roomId, point)
            }
        }
    }
}
