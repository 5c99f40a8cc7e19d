import QtQuick
import QtQuick.Templates as T
import Rivanta

// One reservation of the table. A click opens its details; a secondary click or a long press
// anywhere on it offers deletion; "تسجيل خروج" takes its own click. A screen reader meets the row
// as a button named by the guest, its other cells as the description. The page showing the row
// answers its requests.
DeleteRegion {
    id: row

    signal detailsRequested
    signal checkoutRequested
    signal deleteRequested(point windowPoint)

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
    required property string statusLabel
    required property string statusKind
    required property string remaining
    required property string receipt
    required property string summary

    property real tableWidth: width
    property real offset: 0
    property bool identity: false
    property bool last: false

    // The widest texts of the columns (BookingColumnTexts.widths): each column is at least as wide.
    property var textWidths: []
    readonly property var edges: BookingColumns.edges(tableWidth, identity, textWidths)
    readonly property int accent: index % 5
    // A column counted as if the identity column were shown.
    function shown(column) {
        return column === 0 || identity ? column : column - 1;
    }
    // Where a column's content starts, from the table's left, inside the cell's insets.
    function columnX(column) {
        return tableWidth - edges[shown(column) + 1] + 15;
    }
    function columnWidth(column) {
        return edges[shown(column) + 1] - edges[shown(column)];
    }

    // A cell's text, which shows whole in a tooltip while the pointer rests on it cut; a screen
    // reader has it whole from the row's name and description.
    // qmllint disable unqualified
    component CutText: HotelText {
        id: cut
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        HoverHandler {
            id: pointer
            enabled: cut.truncated
        }
        Loader {
            anchors.fill: parent
            active: pointer.hovered && cut.truncated
            sourceComponent: TextTip {
                text: cut.text
            }
        }
    }
    // A plain text cell of the given column.
    component Cell: CutText {
        property int column
        x: row.columnX(column)
        width: row.columnWidth(column) - 30
        anchors.verticalCenter: parent.verticalCenter
        size: 11.5
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        horizontalAlignment: Text.AlignLeft  // the start, mirrored, for numbers too
    }
    // qmllint enable unqualified

    height: 57
    onMenuRequested: point => row.deleteRequested(point)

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
            color: row.index % 2 === 1 ? HotelApp.theme.tableStripe : HotelApp.theme.card
            border.width: 1
            border.color: HotelApp.theme.cardBorder
        }
        // The row as one button: what the keyboard and a screen reader reach, named by the guest.
        // A plain button rather than a HotelButton: the table builds rows as it scrolls.
        T.AbstractButton {
            id: face
            objectName: "booking-row-" + row.reservationId
            anchors.fill: parent
            anchors.margins: 1
            focusPolicy: Qt.StrongFocus
            // The ring shows for a focus the keyboard brought, not for one a click left.
            readonly property bool showsFocus: activeFocus && HotelApp.byKeyboard
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: row.guest
            Accessible.description: (row.identity ? "رقم الهوية " + row.idno + "، " : "") + row.summary
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Keys.onPressed: event => {
                const menuKey = event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier));
                if (menuKey) {
                    row.deleteRequested(face.mapToItem(null, face.width / 2, face.height / 2));
                    event.accepted = true;
                }
            }
            onClicked: row.detailsRequested()
            // A long press opens the menu, and the click that would follow it is dropped.
            onPressAndHold: row.deleteRequested(face.mapToItem(null, face.pressX, face.pressY))
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
            // The button takes every press, so the secondary click is caught here too.
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: eventPoint => row.deleteRequested(eventPoint.scenePosition)
            }
            background: Rectangle {
                radius: row.last ? 17 : 0
                color: face.hovered ? HotelApp.theme.rowHover : "transparent"
                border.width: face.showsFocus ? 2 : 0
                border.color: HotelApp.theme.inputFocusedBorder
            }
            contentItem: null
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
                    x: row.tableWidth - row.edges[1]
                    width: row.edges[1]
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
                    CutText {
                        objectName: "guest-name-" + row.reservationId
                        anchors.left: avatar.right
                        anchors.leftMargin: 9
                        anchors.right: parent.right
                        anchors.rightMargin: 15
                        anchors.verticalCenter: parent.verticalCenter
                        text: Format.rightToLeft(row.guest)
                        size: 11.5
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        wrapMode: Text.NoWrap
                        horizontalAlignment: Text.AlignLeft  // the start, mirrored, for numbers too
                        exposed: false  // the row's name
                    }
                }
                Cell { column: 1; text: row.idno; visible: row.identity }
                Cell { column: 2; text: row.phone }
                Cell { column: 3; text: row.room }
                Cell { column: 4; text: row.checkin }
                Cell { column: 5; text: String(row.days) }
                Badge {
                    x: row.columnX(6)
                    anchors.verticalCenter: parent.verticalCenter
                    label: row.statusLabel
                    status: row.statusKind
                }
                CutText {
                    x: row.columnX(7)
                    width: row.columnWidth(7) - 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.remaining
                    size: 11.5
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    horizontalAlignment: Text.AlignLeft
                }
                CutText {
                    x: row.columnX(8)
                    width: row.columnWidth(8) - 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.receipt !== "" ? row.receipt : "غير صادر"
                    size: 11.5
                    font.weight: row.receipt !== "" ? Font.DemiBold : Font.Normal
                    color: row.receipt !== "" ? HotelApp.theme.accent : HotelApp.theme.muted
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    horizontalAlignment: Text.AlignLeft
                }
                RowLink {
                    objectName: "checkout-" + row.reservationId
                    visible: row.checkedIn
                    x: row.columnX(9) - 15 + Math.max(0, (row.columnWidth(9) - width) / 2)
                    anchors.verticalCenter: parent.verticalCenter
                    text: "تسجيل خروج"
                    // Every row has one: the name says whose.
                    Accessible.name: text + " " + row.guest
                    onClicked: row.checkoutRequested()
                }
            }
        }
    }
}
