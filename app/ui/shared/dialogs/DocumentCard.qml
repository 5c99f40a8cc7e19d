import QtQuick
import Rivanta

// A document of the stay: icon, title and state line, and the button that creates or shows it
// (beside the text on a wide card, under it at full width on a narrow one).
Rectangle {
    id: card

    // {type, title, line, buttonLabel, primary, enabled, icon}
    property var doc: ({})
    property int accent: 0
    readonly property bool inRow: HotelApp.reservationDialogs.cardInRow(width)
    readonly property real inset: 16

    implicitHeight: (inRow ? Math.max(block.implicitHeight, button.height) : block.implicitHeight + 12 + button.height)
                    + 2 * inset
    radius: 18
    color: HotelApp.theme.card
    border.width: 1
    border.color: HotelApp.theme.cardBorder

    Item {
        id: block
        x: card.inset
        y: card.inRow ? (card.height - height) / 2 : card.inset
        width: card.width - 2 * card.inset - (card.inRow ? button.width + 12 : 0)
        implicitHeight: Math.max(mark.height, texts.implicitHeight)
        height: implicitHeight

        AccentTile {
            id: mark
            anchors.left: parent.left  // the start side once mirrored
            anchors.verticalCenter: parent.verticalCenter
            accent: card.accent
            icon: card.doc.icon || ""
        }
        Column {
            id: texts
            anchors.left: mark.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            HotelText {
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: card.doc.title || ""
                size: 14
                factor: 1.5
                font.bold: true
            }
            Muted {
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: card.doc.line || ""
                factor: 1.5
            }
        }
    }

    ActionButton {
        id: button
        objectName: "document-" + (card.doc.type || "")
        anchors.right: parent.right  // the end side once mirrored
        anchors.rightMargin: card.inset
        y: card.inRow ? (card.height - height) / 2 : block.y + block.height + 12
        width: card.inRow ? Math.max(implicitWidth, 96) : card.width - 2 * card.inset
        label: card.doc.buttonLabel || ""
        // Which document the button makes or shows; the button's own text is the name's first part.
        semanticLabel: (card.doc.buttonLabel || "") + "، " + (card.doc.title || "")
        secondary: !card.doc.primary
        expandOnMobile: false
        fixedHeight: 42
        actionable: !!card.doc.enabled
        onTapped: HotelApp.reservationDialogs.openDocument(card.doc.type)
    }
}
