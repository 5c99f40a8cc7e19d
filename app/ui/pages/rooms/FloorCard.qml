import QtQuick
import Rivanta

// A floor: the whole card opens it; a secondary click or a long press offers deletion.
DeleteRegion {
    id: card

    required property string floorId
    required property string name
    required property int roomCount
    required property int available
    required property int occupied
    required property int maintenance
    required property string numbers
    required property int accent

    objectName: "floor-delete-region-" + floorId
    implicitHeight: button.implicitHeight
    onMenuRequested: point => HotelApp.rooms.askDeleteFloor(card.floorId, point)

    HotelButton {
        id: button
        objectName: "floor-" + card.floorId
        width: card.width
        radius: 20
        padding: 20
        color: HotelApp.theme.card
        hoverColor: HotelApp.theme.floorCardHover
        hasHoverColor: true
        holdable: true
        hasMenu: true
        semanticLabel: "فتح " + card.name
        accessibleDescription: Format.rooms(card.roomCount) + " في هذا الطابق، متاحة " + card.available + "، محجوزة "
            + card.occupied + "، صيانة " + card.maintenance
        onTapped: HotelApp.rooms.openFloor(card.floorId)
        onHeld: point => HotelApp.rooms.askDeleteFloor(card.floorId, point)
        onMenuRequested: point => HotelApp.rooms.askDeleteFloor(card.floorId, point)
        // Back from this floor's view: the keyboard continues from its card (built then, or kept).
        readonly property bool returnsHere: visible && card.floorId === HotelApp.rooms.returnFloorId
        Component.onCompleted: if (returnsHere) Qt.callLater(takeFocus) // qmllint disable type
        onReturnsHereChanged: if (returnsHere) Qt.callLater(takeFocus) // qmllint disable type

        // qmllint disable unqualified
        contentItem: Component {
            Column {
                id: body
                readonly property real tiles: HotelApp.rooms.tilesPerLine(width)

                Item {
                    width: parent.width
                    height: Math.max(44, texts.implicitHeight, 38)

                    GradientFill {
                        id: tile
                        anchors.left: parent.left
                        width: 44
                        height: 44
                        radius: 14
                        colors: HotelApp.theme.featureIconGradient(card.accent)
                        Icon {
                            anchors.centerIn: parent
                            name: "meeting_room"
                            size: 22
                            color: "white"
                        }
                    }
                    Column {
                        id: texts
                        anchors.left: tile.right
                        anchors.leftMargin: 12
                        anchors.right: rename.left
                        anchors.rightMargin: 12
                        HotelText {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: card.name
                            size: 18
                            font.weight: Font.ExtraBold
                            elide: Text.ElideRight
                            wrapMode: Text.NoWrap
                        }
                        Muted {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: Format.rooms(card.roomCount) + " في هذا الطابق"
                        }
                        Muted {
                            objectName: "floor-numbers-" + card.floorId
                            width: parent.width
                            visible: card.roomCount > 0
                            horizontalAlignment: Text.AlignLeft
                            // A right-to-left mark first: digits alone would set the line left to right.
                            text: "\u200F" + card.numbers
                            size: 10
                            maximumLineCount: 2
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            elide: Text.ElideRight
                        }
                    }
                    IconButton {
                        id: rename
                        objectName: "edit-floor-" + card.floorId
                        anchors.right: parent.right
                        width: 38
                        height: 38
                        iconName: "edit"
                        text: "تعديل اسم " + card.name
                        onClicked: HotelApp.rooms.openRenameDialog(card.floorId)
                    }
                }

                Item { width: 1; height: 17 }

                Flow {
                    id: metrics
                    width: parent.width
                    spacing: 10
                    readonly property real tileWidth: Math.floor((width - (body.tiles - 1) * 10) / body.tiles)
                    FloorMetric { width: metrics.tileWidth; label: "كل الغرف"; count: card.roomCount; dot: HotelApp.theme.floorMetricDot("all") }
                    FloorMetric { width: metrics.tileWidth; label: "متاحة"; count: card.available; dot: HotelApp.theme.floorMetricDot("available") }
                    FloorMetric { width: metrics.tileWidth; label: "محجوزة"; count: card.occupied; dot: HotelApp.theme.floorMetricDot("occupied") }
                    FloorMetric { width: metrics.tileWidth; label: "صيانة"; count: card.maintenance; dot: HotelApp.theme.floorMetricDot("maintenance") }
                }
            }
        }
        // qmllint enable unqualified

        Rectangle {
            anchors.fill: parent
            radius: 20
            color: "transparent"
            border.width: 1
            border.color: button.hovered ? HotelApp.theme.inputFocusedBorder : HotelApp.theme.cardBorder
        }
    }
}
