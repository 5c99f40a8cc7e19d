import QtQuick
import Rivanta

// Rooms of every floor: the available ones, or those of one capacity after a search.
RoomGrid {
    id: page
    objectName: "rooms-overview"

    readonly property RoomsPage rooms: HotelApp.rooms

    model: rooms.overview
    keyPrefix: "available-room-"

    heading: Component {
        Column {
            Toolbar {
                width: parent.width
                leading: Component {
                    Column {
                        HotelText {
                            anchors.left: parent.left  // the start side once mirrored
                            objectName: "overview-title"
                            horizontalAlignment: Text.AlignLeft
                            text: page.rooms.overviewTitle
                            Accessible.role: Accessible.Heading
                            size: 20
                            font.weight: Font.ExtraBold
                        }
                        Muted {
                            anchors.left: parent.left
                            objectName: "overview-subtitle"
                            horizontalAlignment: Text.AlignLeft
                            text: page.rooms.overviewSubtitle
                            size: 12
                        }
                    }
                }
                action: Component {
                    ActionButton {
                        objectName: "show-floors"
                        secondary: true
                        fixedHeight: 42
                        label: "عرض الطوابق"
                        onTapped: page.rooms.showFloors()
                    }
                }
            }
            Item { width: 1; height: 16 }
            Panel {
                visible: page.count === 0
                width: parent.width
                height: visible ? 90 : 0
                Muted {
                    anchors.centerIn: parent
                    text: page.rooms.overviewEmptyText
                    size: 13
                }
            }
        }
    }
}
