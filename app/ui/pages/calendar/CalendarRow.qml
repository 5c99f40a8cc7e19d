import QtQuick
import QtQuick.Templates as T
import Rivanta

// One line of the calendar: a floor's heading, or a room with a cell per day and a bar per stay.
// Time runs from the start side (right) to the end; cells are placed by hand, so each column's x
// is mirrored here rather than by the layout.
Item {
    id: row

    required property int index
    required property bool floor
    required property string title
    required property bool maintenance
    required property var bars
    required property var cellStays
    required property var cellNames

    required property CalendarPage calendar
    required property real labelWidth
    required property real cellWidth
    required property int cursorLine
    required property int cursorDay
    // A cell's arrow keys: one day or room on; `line` is this row's.
    signal moveRequested(int line, int day, int lineStep, int dayStep)
    signal cellFocused(int line, int day)

    readonly property bool mirrored: LayoutMirroring.enabled
    function columnX(column: int, span: int): real {
        return mirrored ? grid.width - (column + span) * cellWidth : column * cellWidth;
    }
    function focusCell(day: int) {
        const cell = cells.itemAt(day);
        if (cell)
            cell.forceActiveFocus(HotelApp.focusReason);
    }

    height: floor ? 38 : 46

    HotelText {
        visible: row.floor
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        horizontalAlignment: Text.AlignLeft
        text: row.title
        Accessible.role: Accessible.Heading
        size: 14
        font.weight: Font.Bold
        color: HotelApp.theme.heading
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }

    Item {
        id: label
        visible: !row.floor
        anchors.left: parent.left  // the start side once mirrored
        width: row.labelWidth
        height: parent.height
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            HotelText {
                anchors.verticalCenter: parent.verticalCenter
                text: row.title
                size: 14
                font.weight: Font.DemiBold
                color: HotelApp.theme.text
                wrapMode: Text.NoWrap
                exposed: false  // each cell says its room
            }
            Icon {
                visible: row.maintenance
                anchors.verticalCenter: parent.verticalCenter
                name: "build"
                size: 14
                color: HotelApp.theme.warning
            }
        }
    }

    Item {
        id: grid
        visible: !row.floor
        anchors.left: label.right
        width: row.cellWidth * row.calendar.dayCount
        height: parent.height

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: 2
            radius: 8
            color: row.maintenance ? HotelApp.theme.dangerSurface : HotelApp.theme.tableStripe
        }
        Rectangle {
            visible: row.calendar.todayColumn >= 0
            x: row.columnX(row.calendar.todayColumn, 1)
            width: row.cellWidth
            height: parent.height
            color: HotelApp.theme.accentContainer
            opacity: 0.7
        }

        Repeater {
            id: cells
            model: row.calendar.dayCount
            // qmllint disable unqualified
            T.AbstractButton {
                id: cell
                required property int index
                readonly property bool isCursor: row.cursorLine === row.index && row.cursorDay === index
                objectName: "calendar-cell-" + row.title + "-" + index
                x: row.columnX(index, 1)
                width: row.cellWidth
                height: row.height
                focusPolicy: Qt.NoFocus
                // The ring shows while the keyboard moves the cursor, not after a click.
                readonly property bool showsFocus: activeFocus && HotelApp.byKeyboard
                // One stop for Tab: the keyboard's place in the grid.
                activeFocusOnTab: isCursor
                hoverEnabled: true
                Accessible.role: Accessible.Cell
                Accessible.name: row.cellNames[index] || ""
                Accessible.onPressAction: clicked()
                onClicked: row.calendar.openCell(row.index, index)
                onActiveFocusChanged: if (activeFocus) row.cellFocused(row.index, index)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Keys.onSpacePressed: clicked()
                // Right is the start side: an earlier day; left a later one.
                Keys.onLeftPressed: row.moveRequested(row.index, index, 0, row.mirrored ? 1 : -1)
                Keys.onRightPressed: row.moveRequested(row.index, index, 0, row.mirrored ? -1 : 1)
                Keys.onUpPressed: row.moveRequested(row.index, index, -1, 0)
                Keys.onDownPressed: row.moveRequested(row.index, index, 1, 0)
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                // Each day a faint box of its own, so a free one reads as something to click.
                background: Rectangle {
                    color: cell.hovered && (row.cellStays[cell.index] || "") === "" ? HotelApp.theme.rowHover : "transparent"
                    radius: 6
                    anchors.fill: parent
                    anchors.margins: 3
                    border.width: 1
                    border.color: HotelApp.theme.divider
                }
                contentItem: Item {}
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    z: 2
                    radius: 7
                    color: "transparent"
                    border.width: 2
                    border.color: HotelApp.theme.inputFocusedBorder
                    visible: cell.showsFocus
                }
            }
            // qmllint enable unqualified
        }

        Repeater {
            model: row.bars
            // qmllint disable unqualified
            Rectangle {
                id: bar
                required property var modelData
                readonly property string kind: modelData.kind
                x: row.columnX(modelData.first, modelData.span) + 2
                y: 7
                width: modelData.span * row.cellWidth - 4
                height: row.height - 14
                // Cut ends where it goes on past the days shown.
                radius: 8
                color: kind === "ahead" ? HotelApp.theme.featureIconColor(0)
                     : kind === "in" ? HotelApp.theme.featureIconColor(1)
                     : HotelApp.theme.secondaryFill
                // A stay gone by is grey with an outline, so it shows on a light page too.
                border.width: modelData.clash ? 2 : kind === "left" ? 1 : 0
                border.color: modelData.clash ? HotelApp.theme.danger : HotelApp.theme.cardBorder
                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 4
                    Icon {
                        visible: bar.modelData.clash
                        anchors.verticalCenter: parent.verticalCenter
                        name: "warning"
                        size: 13
                        color: bar.kind === "left" ? HotelApp.theme.danger : "white"
                    }
                    HotelText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - (bar.modelData.clash ? 17 : 0)
                        horizontalAlignment: Text.AlignLeft
                        text: bar.modelData.guest
                        size: 12
                        font.weight: Font.DemiBold
                        color: bar.kind === "left" ? HotelApp.theme.muted : "white"
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                        exposed: false  // its cells say it
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
