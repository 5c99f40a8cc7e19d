import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// A page body that scrolls as one lazy list: the frame's heading and the page's own heading
// (`heading`) sit in the list's header, each row (`delegate`, placed at `inset`) below.
ListView {
    id: list

    property Component heading
    readonly property real inset: HotelApp.home.wide ? 32 : 20
    readonly property real innerWidth: width - 2 * inset

    boundsBehavior: Flickable.StopAtBounds
    clip: true
    reuseItems: false
    // No current row: a view gives its current row the keyboard focus, taking it from the search
    // field in the header whenever a keystroke changes the rows.
    currentIndex: -1
    // A page without rows of its own (all in its heading) has one empty row: a list with no rows
    // goes back to its start at every layout, a resize or its heading growing.
    model: 1
    delegate: Item {}
    cacheBuffer: 400

    // The place shown, from the top of the heading. A heading that changes height or a new width
    // moves the list's origin while the list keeps its rows still; the page keeps the place
    // instead. An origin moved by rows measured anew above the view (nothing on screen moved)
    // only moves the place with it.
    property real place: 0
    property bool placing: false
    property real placedHeading: 0
    property real placedWidth: 0
    onContentYChanged: {
        if (placing)
            return;
        // Held at its end by a page grown shorter, the list still means the place it was at.
        const at = contentY - originY;
        const clamped = !moving && place > at && at >= contentHeight - height - 0.5;
        if (!clamped)
            place = at;
    }
    // A navigation shows the top, and means it also when the page fits the window.
    Connections {
        target: HotelApp.home
        function onScrollToTopRequested() {
            if (list.visible)
                list.place = 0;
        }
    }
    onOriginYChanged: {
        const heading = headerItem ? headerItem.height : 0;
        if (heading !== placedHeading || width !== placedWidth) {
            placing = true;
            contentY = originY + place;
            placing = false;
        } else {
            place = contentY - originY;
        }
        placedHeading = heading;
        placedWidth = width;
    }
    ScrollBar.vertical: ScrollBar {
        // Nothing to scroll: nothing for a screen reader either.
        Accessible.ignored: size >= 1
    }

    // A click on blank space takes the focus from the search fields.
    TapHandler {
        onTapped: HotelApp.home.releaseFieldFocus()
    }

    // qmllint disable unqualified
    header: Item {
        width: list.width
        height: column.implicitHeight + column.y
        Column {
            id: column
            x: list.inset
            y: HotelApp.home.wide ? 28 : 18
            width: list.innerWidth
            PageHeading {
                width: parent.width
            }
            Loader {
                width: parent.width
                sourceComponent: list.heading
            }
        }
    }
    footer: Item {
        width: list.width
        height: HotelApp.home.wide ? 48 : 32
    }
    // qmllint enable unqualified
}
