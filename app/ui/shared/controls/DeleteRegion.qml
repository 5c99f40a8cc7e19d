import QtQuick

// Makes a card offer deletion: a secondary click or a long press anywhere on it, blank parts
// included, asks for the delete menu; a plain click runs `tapped` only when the card wants one.
Item {
    id: region

    default property alias content: holder.data

    signal menuRequested(point scenePoint)
    signal tapped

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => region.menuRequested(eventPoint.scenePosition)
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        // A long press never also counts as a click.
        onLongPressed: region.menuRequested(point.scenePosition)
        onTapped: region.tapped()
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
