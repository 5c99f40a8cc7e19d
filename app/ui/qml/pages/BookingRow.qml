import QtQuick
import Rivanta

// One reservation of the table. A click opens its details; a secondary click or a long press
// anywhere on it offers deletion; "تسجيل خروج" takes its own click. A screen reader meets the row
// as a button named by the guest.
DeleteRegion {
    id: row

    required property int index
    required property string reservationId
    required property string guest
    required property string initial
    required property string idno
    required property string phone
    required property string room
    required property string checkin
    required property int days
    required property bool checkedIn
    required property string remaining
    required property string receipt

    property real tableWidth: width
    property real offset: 0
    property bool identity: false
    property bool last: false

    readonly property int columns: identity ? 10 : 9
    readonly property real columnWidth: tableWidth / columns
    readonly property int accent: index % 5
    // Position of a column from the table's start (right), identity column counted only when shown.
    function columnX(column) {
        const shifted = column === 0 || identity ? column : column - 1;
        return tableWidth - (shifted + 1) * columnWidth + 15;
    }

    height: 57
    onMenuRequested: point => HotelApp.reservations.askDelete(row.reservationId, point)

    Item {
        width: row.width
        height: row.height
        clip: true

        // The row's fill, the outline's sides and the rule under it; the last row also rounds the
        // frame's lower corners.
        Rectangle {
            y: -40
            width: parent.width
            height: parent.height + 40
            radius: row.last ? 18 : 0
            color: row.index % 2 === 1 ? (HotelApp.theme.dark ? "#801A1C22" : "#80F4F6FB") : HotelApp.theme.card
            border.width: 1
            border.color: HotelApp.theme.cardBorder
        }
        HotelButton {
            id: face
            objectName: "booking-row-" + row.reservationId
            anchors.fill: parent
            anchors.margins: 1
            radius: row.last ? 17 : 0
            hoverColor: HotelApp.theme.dark ? "#10FFFFFF" : "#08000000"
            hasHoverColor: true
            holdable: true
            hasMenu: true
            semanticLabel: row.guest
            onTapped: HotelApp.reservations.openDetails(row.reservationId)
            onHeld: point => HotelApp.reservations.askDelete(row.reservationId, point)
            onMenuRequested: point => HotelApp.reservations.askDelete(row.reservationId, point)
        }

        Item {
            x: 1
            width: parent.width - 2
            height: parent.height
            clip: true
            Item {
                x: parent.width - row.tableWidth + row.offset
                width: row.tableWidth
                height: parent.height

                Item {
                    objectName: "guest-delete-region-" + row.reservationId
                    x: row.tableWidth - row.columnWidth
                    width: row.columnWidth
                    height: parent.height
                    Rectangle {
                        id: avatar
                        anchors.right: undefined
                        anchors.left: parent.left  // the start, mirrored
                        anchors.leftMargin: 15
                        anchors.verticalCenter: parent.verticalCenter
                        width: 31
                        height: 31
                        radius: 10
                        color: HotelApp.theme.featureIconSurface(row.accent)
                        HotelText {
                            anchors.centerIn: parent
                            text: row.initial
                            size: 13
                            font.bold: true
                            color: HotelApp.theme.featureIconColor(row.accent)
                            exposed: false
                        }
                    }
                    HotelText {
                        anchors.left: avatar.right
                        anchors.leftMargin: 9
                        anchors.right: parent.right
                        anchors.rightMargin: 15
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.guest
                        size: 11.5
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        wrapMode: Text.NoWrap
                        horizontalAlignment: Text.AlignLeft  // the start, mirrored, for numbers too
                        exposed: false  // the row's name
                    }
                }
                Repeater {
                    model: [[1, row.idno], [2, row.phone], [3, row.room], [4, row.checkin], [5, String(row.days)]]
                    HotelText {
                        required property var modelData
                        visible: modelData[0] !== 1 || row.identity
                        x: row.columnX(modelData[0])
                        width: row.columnWidth - 30
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData[1]
                        size: 11.5
                        elide: Text.ElideRight
                        wrapMode: Text.NoWrap
                        horizontalAlignment: Text.AlignLeft  // the start, mirrored, for numbers too
                    }
                }
                Badge {
                    x: row.columnX(6)
                    anchors.verticalCenter: parent.verticalCenter
                    label: row.checkedIn ? "داخل الفندق" : "تم الخروج"
                    status: row.checkedIn ? "occupied" : "available"
                }
                HotelText {
                    x: row.columnX(7)
                    width: row.columnWidth - 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.remaining
                    size: 11.5
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    horizontalAlignment: Text.AlignLeft
                }
                HotelText {
                    x: row.columnX(8)
                    width: row.columnWidth - 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.receipt !== "" ? row.receipt : "غير صادر"
                    size: 11.5
                    font.weight: row.receipt !== "" ? Font.DemiBold : Font.Normal
                    color: row.receipt !== "" ? HotelApp.theme.accent : HotelApp.theme.muted
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    horizontalAlignment: Text.AlignLeft
                }
                ActionButton {
                    objectName: "checkout-" + row.reservationId
                    visible: row.checkedIn
                    x: row.columnX(9) - 15 + Math.max(0, (row.columnWidth - width) / 2)
                    anchors.verticalCenter: parent.verticalCenter
                    label: "تسجيل خروج"
                    link: true
                    onTapped: HotelApp.reservations.openCheckout(row.reservationId)
                }
            }
        }
    }
}
