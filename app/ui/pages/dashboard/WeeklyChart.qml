import QtQuick
import Rivanta

// Seven bars, Sunday at the start, sharing the width 8 units apart and standing on one base.
// The bars are bound by index, so a rebuild moves them rather than making new ones.
Item {
    id: chart

    property var bars: []

    // The bars stand in an area 220 high (15 above, 5 below); the day labels hang under its
    // foot, ending 24 below the bars'.
    implicitHeight: 220 - 5 + 24

    Row {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        anchors.topMargin: 15
        anchors.bottomMargin: 0
        spacing: 8
        Repeater {
            model: 7
            ChartBar {
                objectName: "chart-bar-" + index
                readonly property var figures: chart.bars[index] || ({})
                width: (row.width - 6 * row.spacing) / 7
                height: row.height
                barHeight: figures.height || 25
                day: figures.day || ""
                value: figures.value || ""
                tip: figures.tooltip || ""
                today: figures.today || false
            }
        }
    }
}
