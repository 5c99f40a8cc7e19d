import QtQuick
import Rivanta

// The outlined frame of the reservations table (radius 18, one-unit outline): its "top" with the
// column titles (the rows draw the rest, the last one its lower corners), or, "empty", the whole
// frame holding the empty state.
Item {
    id: table

    property string part: "top"
    property real tableWidth: width
    property real offset: 0
    property var titles: []
    property string emptyTitle
    property string emptyMessage
    // Whether the identity column is shown: given as to the rows, with titles to match.
    property bool identity: false
    // The widest texts of the columns (BookingColumnTexts.widths), given as to the rows.
    property var textWidths: []
    readonly property var edges: BookingColumns.edges(tableWidth, identity, textWidths)
    readonly property color headerColor: HotelApp.theme.tableHeader

    implicitHeight: part === "top" ? 44 : empty.implicitHeight + 56

    // The rounded outline; the top part hides its lower corners so it joins the rows below.
    Item {
        anchors.fill: parent
        clip: table.part !== "empty"
        Rectangle {
            width: parent.width
            height: table.part === "empty" ? parent.height : parent.height + 40
            radius: 18
            color: table.part === "top" ? table.headerColor : HotelApp.theme.card
            border.width: 1
            border.color: HotelApp.theme.cardBorder
        }
    }
    Rectangle {
        visible: table.part === "top"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: HotelApp.theme.cardBorder
    }

    // Column titles, moving sideways with the rows.
    Item {
        visible: table.part === "top"
        x: 1
        width: parent.width - 2
        height: parent.height
        clip: true
        Item {
            x: parent.width - table.tableWidth + table.offset
            width: table.tableWidth
            height: parent.height
            Repeater {
                model: table.titles
                // qmllint disable unqualified
                HotelText {
                    required property string modelData
                    required property int index
                    x: table.tableWidth - table.edges[index + 1] + 15
                    width: table.edges[index + 1] - table.edges[index] - 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData
                    size: 11
                    font.weight: Font.DemiBold
                    color: HotelApp.theme.muted
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    exposed: modelData !== ""
                }
                // qmllint enable unqualified
            }
        }
    }

    // The empty state: a gradient tile with a calendar, the title and the message.
    Column {
        id: empty
        visible: table.part === "empty"
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 0
        GradientFill {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            radius: 14
            colors: HotelApp.theme.featureIconGradient(0)
            Icon {
                anchors.centerIn: parent
                name: "calendar_month"
                size: 24
                color: "white"
            }
        }
        Item { width: 1; height: 12 }
        HotelText {
            objectName: "empty-title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: table.emptyTitle
            size: 15
            font.bold: true
        }
        Item { width: 1; height: 4 }
        HotelText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: table.emptyMessage
            size: 12
            color: HotelApp.theme.muted
        }
    }
}
