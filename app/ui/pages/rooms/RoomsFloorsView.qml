import QtQuick
import Rivanta

// The floors list: room search and "إضافة طابق", then one card per floor, built as they scroll
// into view.
PageList {
    id: page
    objectName: "floors-list"

    model: HotelApp.rooms.floors
    spacing: 0

    // qmllint disable unqualified
    heading: Component {
        Column {
            id: heading
            readonly property bool shared: !HotelApp.home.isCompact(page.innerWidth)
            spacing: 10
            Item {
                width: parent.width
                height: heading.shared ? Math.max(search.height, add.height) : search.height + 10 + add.height
                RoomSearchField {
                    id: search
                    anchors.left: parent.left
                    width: HotelApp.home.compactWidth ? parent.width : 260
                }
                ActionButton {
                    id: add
                    objectName: "add-floor"
                    // Stacked it is as wide as the page: one anchor serves both layouts (anchors
                    // switched over stretch the button for good).
                    anchors.right: parent.right
                    y: heading.shared ? (parent.height - height) / 2 : search.height + 10
                    width: heading.shared ? implicitWidth : parent.width
                    label: "إضافة طابق"
                    icon: "add"
                    onTapped: HotelApp.rooms.addFloor()
                }
            }
            Item { width: 1; height: 3 }
        }
    }
    // qmllint enable unqualified

    // qmllint disable unqualified
    delegate: Item {
        id: row
        required property string floorId
        required property string name
        required property int roomCount
        required property int available
        required property int occupied
        required property int maintenance
        required property string numbers
        required property int accent

        width: page.width
        height: card.implicitHeight + 13
        FloorCard {
            id: card
            x: page.inset
            width: page.innerWidth
            floorId: row.floorId
            name: row.name
            roomCount: row.roomCount
            available: row.available
            occupied: row.occupied
            maintenance: row.maintenance
            numbers: row.numbers
            accent: row.accent
        }
    }
    // qmllint enable unqualified
}
