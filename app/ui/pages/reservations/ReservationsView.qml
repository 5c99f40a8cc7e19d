import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// The reservations page: search and "حجز جديد", the current-guests line, then the table. The
// list is the table's rows, built as they scroll into view; the table's frame is drawn in parts
// (the top with the column titles in the header, the sides with each row, the lower corners with
// the last), and the rows scroll sideways together below the table's minimum width.
PageList {
    id: page
    objectName: "reservations-page"

    readonly property ReservationsPage reservations: HotelApp.reservations
    readonly property bool identity: reservations.identity
    readonly property real tableWidth: Math.max(innerWidth, BookingColumns.minimum(identity, columnTexts.widths))
    readonly property real maxOffset: tableWidth - innerWidth
    // How far the table has moved from its start (its right edge) towards its end.
    property real offset: 0
    onMaxOffsetChanged: offset = Math.max(0, Math.min(offset, maxOffset))
    // A new width shows the table from its start again, where the guest's name is.
    onInnerWidthChanged: offset = 0

    model: reservations.rows
    spacing: 0

    BookingColumnTexts {
        id: columnTexts
        widest: page.reservations.rows.widest
    }

    function moveTable(delta) {
        page.offset = Math.max(0, Math.min(page.maxOffset, page.offset + delta));
    }

    // qmllint disable unqualified
    heading: Component {
        Column {
            spacing: 0
            Toolbar {
                width: parent.width
                leading: Component {
                    BookingSearchField {
                        implicitWidth: HotelApp.home.compactWidth ? page.innerWidth : 260
                    }
                }
                action: Component {
                    ActionButton {
                        objectName: "new-booking"
                        label: "حجز جديد"
                        icon: "add"
                        onTapped: page.reservations.openBooking()
                    }
                }
            }
            Item {
                width: parent.width
                height: guestsLine.implicitHeight + 12
                visible: HotelApp.home.currentGuestsOnly
                Row {
                    id: guestsLine
                    y: 12
                    width: parent.width
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "groups"
                        size: 18
                        color: HotelApp.theme.accent
                    }
                    HotelText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "عرض النزلاء الموجودين داخل الفندق فقط"
                        size: 12
                        font.weight: Font.DemiBold
                    }
                    ActionButton {
                        objectName: "show-all-bookings"
                        anchors.verticalCenter: parent.verticalCenter
                        label: "عرض كل الحجوزات"
                        link: true
                        onTapped: page.reservations.showAll()
                    }
                }
            }
            Item { width: 1; height: 17 }
            BookingTable {
                width: parent.width
                part: page.count > 0 ? "top" : "empty"
                tableWidth: page.tableWidth
                textWidths: columnTexts.widths
                offset: page.offset
                titles: page.reservations.columnTitles
                identity: page.identity
                emptyTitle: page.reservations.emptyTitle
                emptyMessage: page.reservations.emptyMessage
            }
        }
    }
    // qmllint enable unqualified

    // qmllint disable unqualified
    delegate: BookingRow {
        x: page.inset
        width: page.innerWidth
        tableWidth: page.tableWidth
        textWidths: columnTexts.widths
        offset: page.offset
        identity: page.identity
        last: index === page.count - 1
        onDetailsRequested: page.reservations.openDetails(reservationId)
        onCheckoutRequested: page.reservations.openCheckout(reservationId)
        onDeleteRequested: windowPoint => page.reservations.askDelete(reservationId, windowPoint)
    }
    // qmllint enable unqualified

    // Sideways: the scroll bar under the table, a sideways wheel or Shift with the wheel.
    ScrollBar {
        id: sideways
        objectName: "table-scrollbar"
        orientation: Qt.Horizontal
        visible: page.maxOffset > 0 && page.count > 0
        policy: ScrollBar.AlwaysOn
        Accessible.ignored: !visible
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: page.inset
        anchors.rightMargin: page.inset
        // Just under the table's last row, or at the bottom while the table runs on below.
        y: Math.min(page.height - height, page.footerItem ? page.footerItem.y - page.contentY + 4 : page.height)
        size: page.innerWidth / page.tableWidth
        position: (page.maxOffset - page.offset) / page.tableWidth
        onPositionChanged: if (pressed || active) page.offset = Math.max(0, Math.min(page.maxOffset, page.maxOffset - position * page.tableWidth))
    }
    WheelHandler {
        acceptedModifiers: Qt.ShiftModifier
        orientation: Qt.Vertical
        target: null
        enabled: page.maxOffset > 0
        onWheel: event => page.moveTable(-event.angleDelta.y / 2)
    }
    WheelHandler {
        orientation: Qt.Horizontal
        target: null
        enabled: page.maxOffset > 0
        onWheel: event => page.moveTable(event.angleDelta.x / 2)
    }
}
