import QtQuick
import Rivanta

// The frame's header above every page: menu button (narrow layout), title and subtitle, then the
// 28 units before the page's own content. It scrolls with the page.
Column {
    id: heading

    readonly property HotelHomeState home: HotelApp.home
    readonly property bool wide: home.wide

    Row {
        width: parent.width
        spacing: 10

        HotelButton {
            objectName: "menu"
            visible: !heading.wide
            width: 42
            height: 42
            radius: 12
            color: HotelApp.theme.card
            hoverColor: HotelApp.theme.neutralHover
            hasHoverColor: true
            semanticLabel: "القائمة"
            onTapped: heading.home.drawerOpen = true
            contentItem: Component {
                Icon {
                    name: "menu"
                    size: 20
                    color: HotelApp.theme.text
                }
            }
        }

        Column {
            width: parent.width - (heading.wide ? 0 : 52)
            HotelText {
                id: title
                objectName: "page-title"
                width: parent.width
                // Latin titles too start at the right.
                horizontalAlignment: Text.AlignLeft
                text: heading.home.title
                Accessible.role: Accessible.Heading
                // Said with the title when the heading takes the focus after a page is chosen.
                Accessible.description: heading.home.subtitle
                // Qt 6.4 moves Tab on from a control only; from the heading this does.
                Keys.onTabPressed: heading.focusNext(true)
                Keys.onBacktabPressed: heading.focusNext(false)
                size: heading.wide ? 25 : 22
                font.weight: Font.Black
            }
            Item { width: 1; height: 3 }
            Muted {
                objectName: "page-subtitle"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: heading.home.subtitle
                size: 12
            }
        }
    }

    Item { width: 1; height: 28 }

    // A chosen page puts the keyboard on its heading: a screen reader reads the title and the
    // subtitle, and Tab goes on to the page's first control. Only the shown view's heading
    // answers; the view may only be built or shown once the page has changed.
    Connections {
        target: heading.home
        function onPageFocusRequested() { Qt.callLater(heading.focusTitle); } // qmllint disable type
    }
    function focusNext(forward: bool) {
        const next = title.nextItemInFocusChain(forward);
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
    }
    // Only for the keyboard: a click leaves the focus where the pointer put it.
    function focusTitle() {
        if (heading.visible && HotelApp.focusReason !== Qt.OtherFocusReason)
            title.forceActiveFocus(HotelApp.focusReason);
    }
}
