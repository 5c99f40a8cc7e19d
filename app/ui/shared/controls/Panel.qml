import QtQuick
import Rivanta

// A card: radius 18, 1-unit border; a gradient card gets a faint white border.
Rectangle {
    id: panel

    default property alias content: holder.data
    property var cardGradient: null  // two colours, top-right to bottom-left
    property real padding: 20

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding
    radius: 18
    color: cardGradient ? "transparent" : HotelApp.theme.card
    border.width: 1
    border.color: cardGradient ? Qt.rgba(1, 1, 1, 0.2) : HotelApp.theme.cardBorder

    // Below the panel's own border.
    GradientFill {
        anchors.fill: parent
        z: -1
        radius: panel.radius
        visible: !!panel.cardGradient
        colors: panel.cardGradient || []
    }

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: panel.padding
    }
}
