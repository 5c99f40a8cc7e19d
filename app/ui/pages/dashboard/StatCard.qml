import QtQuick
import Rivanta

// A statistic card: title, the counting value, and the icon in its frosted box, on a gradient.
HotelButton {
    id: card

    property string title
    property real value
    property var format: v => Format.grouped(v)
    property string icon
    property var colors: []
    property bool tappable: false
    readonly property bool roomy: !HotelApp.home.compactWidth

    radius: 18
    actionable: tappable
    fadesWhenIdle: false
    // The card says its number with its title: a card that is only a button would hide it.
    semanticLabel: title + "، " + format(value) // qmllint disable type
    gradientStops: colors
    horizontalPadding: roomy ? 19 : 14
    verticalPadding: roomy ? 24 : 18

    // qmllint disable unqualified
    contentItem: Component {
        Item {
            implicitHeight: texts.implicitHeight
            Column {
                id: texts
                anchors.left: parent.left
                anchors.right: iconBox.left
                anchors.rightMargin: 8
                spacing: 8
                HotelText {
                    width: parent.width
                    text: card.title
                    size: 12
                    color: Qt.rgba(1, 1, 1, 0.88)
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
                MetricNumber {
                    objectName: card.objectName + "-value"
                    width: parent.width
                    target: card.value
                    format: card.format
                    size: card.roomy ? 28 : 23
                    Accessible.ignored: true  // the card's name says it
                }
            }
            Rectangle {
                id: iconBox
                anchors.right: parent.right
                anchors.top: parent.top
                width: 38
                height: 38
                radius: 11
                color: Qt.rgba(1, 1, 1, 0.17)
                Icon {
                    anchors.centerIn: parent
                    name: card.icon
                    size: 17
                    color: "white"
                }
            }
        }
    }
    // qmllint enable unqualified
    // The faint white outline of a gradient card.
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.2)
    }
}
