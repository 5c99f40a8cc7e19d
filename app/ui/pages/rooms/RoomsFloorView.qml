import QtQuick
import Rivanta

// The rooms of the selected floor: back link and title, the search result line, the filter
// chips, then the grid of the rooms that pass the filter.
RoomGrid {
    id: page
    objectName: "floor-view"

    readonly property RoomsPage rooms: HotelApp.rooms

    model: rooms.floorRooms

    // qmllint disable unqualified
    heading: Component {
        Column {
            spacing: 0

            Toolbar {
                width: parent.width
                leading: Component {
                    Column {
                        spacing: 4
                        ActionButton {
                            anchors.left: parent.left  // the start side once mirrored
                            objectName: "back-to-floors"
                            link: true
                            label: "العودة إلى الطوابق"
                            // Said after the link when a floor opens on it: which floor this is.
                            accessibleDescription: page.rooms.floorTitle
                            icon: "arrow_forward"
                            onTapped: page.rooms.backToFloors()
                            // The opened floor's first control holds the keyboard focus, also when
                            // the kept view shows again for another floor.
                            Component.onCompleted: if (visible) Qt.callLater(takeFocus) // qmllint disable type
                            onVisibleChanged: if (visible) Qt.callLater(takeFocus) // qmllint disable type
                        }
                        HotelText {
                            anchors.left: parent.left
                            objectName: "floor-title"
                            horizontalAlignment: Text.AlignLeft
                            text: page.rooms.floorTitle
                            Accessible.role: Accessible.Heading
                            size: 20
                            font.weight: Font.ExtraBold
                        }
                    }
                }
                action: Component {
                    ActionButton {
                        objectName: "add-room"
                        label: "إضافة غرفة"
                        icon: "add"
                        onTapped: page.rooms.openRoomDialog("")
                    }
                }
            }

            Item { width: 1; height: 14 }

            Item {
                visible: page.rooms.searchLine !== ""
                width: parent.width
                height: visible ? searchRow.implicitHeight + 10 : 0
                Row {
                    id: searchRow
                    anchors.left: parent.left  // the start side once mirrored
                    spacing: 8
                    Icon {
                        name: "search"
                        size: 17
                        color: HotelApp.theme.muted
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    HotelText {
                        objectName: "search-line"
                        text: page.rooms.searchLine
                        size: 12
                        font.weight: Font.DemiBold
                        wrapMode: Text.NoWrap
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    ActionButton {
                        objectName: "show-whole-floor"
                        link: true
                        label: "عرض كل غرف الطابق"
                        onTapped: page.rooms.showWholeFloor()
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            Flow {
                width: parent.width
                spacing: 7
                Repeater {
                    model: page.rooms.chipRows
                    FilterChip {
                        required property string value
                        required property string chipLabel
                        required property int chipAccent
                        objectName: "room-filter-" + value
                        label: chipLabel
                        accent: chipAccent
                        chosen: value === HotelApp.home.roomFilter
                        onClicked: page.rooms.chooseFilter(value)
                    }
                }
            }

            Item { width: 1; height: 16 }

            Panel {
                visible: page.count === 0
                width: parent.width
                height: visible ? 90 : 0
                Muted {
                    objectName: "rooms-empty"
                    anchors.centerIn: parent
                    text: "لا توجد غرف ضمن هذا التصنيف"
                    size: 13
                }
            }
        }
    }
    // qmllint enable unqualified
}
