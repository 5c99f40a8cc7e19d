import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// Room cards in `columns` equal slots per row, 13 apart, built as their rows scroll into view.
// The view spans the body so its scroll bar sits at the window's edge; each cell places its card
// inside the page's insets.
GridView {
    id: grid

    property Component heading
    property string keyPrefix: "room-"
    readonly property int columns: HotelApp.rooms.columns
    readonly property real inset: HotelApp.home.wide ? 32 : 20
    readonly property real innerWidth: width - 2 * inset
    readonly property real cardWidth: (innerWidth - (columns - 1) * 13) / columns
    readonly property real cardHeight: 243

    // Whole units, so rounding never leaves room for one column fewer.
    cellWidth: Math.floor(width / columns)
    cellHeight: cardHeight + 13
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    cacheBuffer: 300
    // No current card: the current one takes the keyboard focus whenever the kept view's cards
    // come, away from the back link that holds it.
    currentIndex: -1
    ScrollBar.vertical: ScrollBar {
        // Nothing to scroll: nothing for a screen reader either.
        Accessible.ignored: size >= 1
    }

    TapHandler {
        onTapped: HotelApp.home.releaseFieldFocus()
    }

    // qmllint disable unqualified
    header: Item {
        width: grid.width
        height: column.implicitHeight + column.y
        Column {
            id: column
            x: grid.inset
            y: HotelApp.home.wide ? 28 : 18
            width: grid.innerWidth
            PageHeading {
                width: parent.width
            }
            Loader {
                width: parent.width
                sourceComponent: grid.heading
            }
        }
    }
    footer: Item {
        width: grid.width
        height: (HotelApp.home.wide ? 48 : 32) - 13
    }
    // qmllint enable unqualified

    // A room search lands on its first result, not on the back link above it.
    // Its rows may only catch up with the store once the view shows: a few frames are given.
    Connections {
        target: HotelApp.rooms
        function onSearchResultsShown() {
            resultFocus.tries = 0;
            resultFocus.restart();
        }
    }
    Timer {
        id: resultFocus
        property int tries: 0
        interval: 16
        repeat: true
        onTriggered: {
            if (++tries > 20 || !grid.visible) {
                stop();
                return;
            }
            grid.forceLayout();
            const first = grid.itemAtIndex(0);
            if (first) {
                stop();
                first.takeFocus(); // qmllint disable type
            }
        }
    }

    // qmllint disable unqualified
    delegate: Item {
        id: cell
        required property int index
        required property string roomId
        required property string number
        required property string floorLine
        required property string status
        required property bool statusKnown
        required property string statusLabel
        required property string guest
        required property string capacity
        required property string price
        readonly property int column: index % grid.columns

        width: grid.cellWidth
        height: grid.cellHeight

        function takeFocus() { card.takeFocus(); }
        RoomCard {
            id: card
            // From the start side of the cell to the card's slot inside the insets.
            anchors.left: parent.left
            anchors.leftMargin: grid.inset + cell.column * (grid.cardWidth + 13) - cell.column * grid.cellWidth
            width: grid.cardWidth
            height: grid.cardHeight
            keyPrefix: grid.keyPrefix
            roomId: cell.roomId
            number: cell.number
            floorLine: cell.floorLine
            status: cell.status
            statusKnown: cell.statusKnown
            statusLabel: cell.statusLabel
            guest: cell.guest
            capacity: cell.capacity
            price: cell.price
        }
    }
    // qmllint enable unqualified
}
