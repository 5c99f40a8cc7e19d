import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Window
import Rivanta

// The home screen: navigation (sidebar when wide; drawer, menu button and bottom bar when
// narrow), the header with the page's title, and the scrolling body.
Item {
    id: home
    objectName: "home"

    readonly property HotelHomeState state: HotelApp.home
    readonly property HotelTheme theme: HotelApp.theme
    readonly property bool wide: state.wide

    Binding {
        target: home.state
        property: "viewport"
        value: home.width
    }

    // The desktop's back action: Escape, Alt+Left and the mouse's back button.
    Shortcut {
        sequences: ["Esc", "Alt+Left"]
        context: Qt.ApplicationShortcut
        onActivated: home.state.back()
    }
    // A desktop program's keys, none of which a text field uses. Ctrl+Q closes the window as its
    // close button does; an open dialog keeps all three for itself.
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: home.Window.window.close()
    }
    Shortcut {
        sequence: "Ctrl+F"
        onActivated: HotelApp.findInPage()
    }
    Shortcut {
        sequence: "F1"
        onActivated: HotelApp.showAbout()
    }
    MouseArea {
        z: 1000
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: home.state.back()
    }

    // Takes the focus off a search field when the state asks.
    Item {
        id: focusSink
        focus: true
    }
    Connections {
        target: home.state
        function onFocusClearRequested() { focusSink.forceActiveFocus(); }
        function onScrollToTopRequested() {
            // A loaded item is only a QObject to qmllint; every page view is a Flickable.
            if (page.item)
                page.item.contentY = page.item.originY; // qmllint disable type
        }
        function onDrawerOpenChanged() {
            if (home.state.drawerOpen && !drawer.visible)
                drawer.open();
            else if (!home.state.drawerOpen && drawer.visible)
                drawer.close();
        }
    }

    Sidebar {
        id: sidebar
        objectName: "sidebar"
        visible: home.wide
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 242
    }

    // The page body: each page is one lazy list whose header carries the heading above.
    Item {
        id: bodyArea
        objectName: "page-body"
        anchors.left: home.wide ? sidebar.right : parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bottomBar.visible ? bottomBar.top : parent.bottom

        // Each view is built once and then kept, hidden, when another is shown: a page change
        // is a visibility switch, and what a view holds (its models' rows, typed text) stays.
        // Views not shown yet are built after the first frame, a slice of each frame at a time.
        Item {
            id: page
            objectName: "page-" + home.state.page
            anchors.fill: parent
            transform: Translate { id: entranceOffset }
            // The page table names each page's view.
            readonly property string key: home.state.pageKey(home.state.page)
            readonly property string viewKey: key === "rooms" ? "rooms-" + HotelApp.rooms.view
                                              : key === "reservations" || key === "dashboard" || key === "settings" || key === "about" || key === "calendar" ? key
                                              : "empty"
            readonly property var views: [emptyView, dashboardView, settingsView, aboutView, reservationsView,
                                          floorsListView, floorView, roomsOverview, calendarView]
            readonly property Item item: {
                const view = views.find(v => v.viewKey === viewKey);
                return view ? view.item : null;
            }
            // Set once the first frame is out: from then on the other views build in idle time.
            property bool prebuild: false
            property bool holdForToast: false
            property bool toastSeen: false

            // Another view of the same page keeps the scroll position (the back link, say); the
            // state's scroll-to-top comes after this when the view was meant to start at the top.
            onItemChanged: {
                if (!item)
                    return;
                // A view change within a page (the rooms page's floors and overview) takes away
                // what had the focus: the new view's heading gets it, not the window.
                Qt.callLater(home.keepFocusOnPage); // qmllint disable type
                home.restoring = true;
                Qt.callLater(() => { // qmllint disable type
                    if (page.item)
                        page.item.contentY = page.item.originY + Math.max(0, Math.min(home.state.pageScroll, page.item.contentHeight - page.item.height));
                    home.restoring = false;
                });
            }

            // qmllint disable unqualified
            component KeptView: Loader {
                required property string viewKey
                readonly property bool current: page.viewKey === viewKey
                anchors.fill: parent
                visible: current
                active: current || page.prebuild
                // The shown view is finished at once, also one whose idle build had started.
                asynchronous: !current
                // A view shown again has its rows laid out now, not only at the next frame's polish.
                onCurrentChanged: if (current && item) layOut(item)
                // Views are of several types; a list among them lays out at once.
                function layOut(view: var) { if (view.forceLayout) view.forceLayout(); }
            }
            // qmllint enable unqualified

            KeptView { id: emptyView; viewKey: "empty"; sourceComponent: EmptyPage {} }
            KeptView { id: dashboardView; viewKey: "dashboard"; sourceComponent: DashboardView {} }
            KeptView { id: settingsView; viewKey: "settings"; sourceComponent: SettingsView {} }
            KeptView { id: aboutView; viewKey: "about"; sourceComponent: AboutView {} }
            KeptView { id: reservationsView; viewKey: "reservations"; sourceComponent: ReservationsView {} }
            KeptView { id: floorsListView; viewKey: "rooms-floors"; sourceComponent: RoomsFloorsView {} }
            KeptView { id: floorView; viewKey: "rooms-floor"; sourceComponent: RoomsFloorView {} }
            KeptView { id: roomsOverview; viewKey: "rooms-overview"; sourceComponent: RoomsOverviewView {} }
            KeptView { id: calendarView; viewKey: "calendar"; sourceComponent: CalendarView {} }
        }
        Connections {
            target: home.Window.window
            enabled: !page.prebuild && !page.holdForToast
            function onFrameSwapped() { page.prebuild = true; }
        }
        // A theme switch re-colours every live item: the views not shown are let go and built
        // again in idle time once the frame in the new colours is out. With a screen reader they
        // wait until the switch's toast has been shown and gone: building them floods the
        // screen reader with events of things not on screen, and it drops the toast.
        Connections {
            target: HotelApp
            function onThemeChanged() {
                page.prebuild = false;
                page.holdForToast = HotelApp.screenReader;
                page.toastSeen = false;
                if (page.holdForToast)
                    toastHold.restart();
            }
        }
        Connections {
            target: HotelApp.toast
            enabled: page.holdForToast
            function onChanged() {
                if (HotelApp.toast.visible)
                    page.toastSeen = true;
                else if (page.toastSeen)
                    page.holdForToast = false;
            }
        }
        // Should the toast never come (a failed save toasts something else), not for ever.
        Timer {
            id: toastHold
            interval: 8000
            onTriggered: page.holdForToast = false
        }
    }
    function keepFocusOnPage() {
        const window = home.Window.window;
        const active = window ? window.activeFocusItem : null;
        if (!active || active === window.contentItem || active === focusSink)
            home.state.requestPageFocus();
    }
    property bool restoring: false
    Connections {
        target: page.item
        ignoreUnknownSignals: true
        function onContentYChanged() {
            if (!home.restoring)
                home.state.pageScroll = page.item.contentY - page.item.originY; // qmllint disable type
        }
    }

    // Replays on another page, or on the rooms page opening or leaving a floor.
    property string animationKey: state.animationKey
    onAnimationKeyChanged: entrance.restart()
    ParallelAnimation {
        id: entrance
        NumberAnimation { target: page; property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
        NumberAnimation { target: entranceOffset; property: "y"; from: 12; to: 0; duration: 260; easing.type: Easing.OutCubic }
    }

    BottomBar {
        id: bottomBar
        objectName: "bottom-bar"
        visible: !home.wide && !home.state.keyboardVisible
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    Drawer {
        id: drawer
        objectName: "drawer"
        edge: Qt.RightEdge
        width: 242
        height: home.height
        interactive: !home.wide
        padding: 0
        onOpened: {
            home.state.drawerOpen = true;
            home.state.registerPopup(drawer);
        }
        onClosed: {
            home.state.drawerOpen = false;
            home.state.unregisterPopup(drawer);
            if (returnFocusTo)
                returnFocusTo.forceActiveFocus(HotelApp.focusReason);
            returnFocusTo = null;
        }
        property Item returnFocusTo
        onAboutToShow: returnFocusTo = home.Window.window ? home.Window.window.activeFocusItem : null
        // A page chosen from the drawer keeps the focus on its heading.
        Connections {
            target: home.state
            function onPageFocusRequested() { drawer.returnFocusTo = null; }
        }
        closePolicy: Popup.CloseOnPressOutside
        T.Overlay.modal: Rectangle { color: HotelApp.theme.modalShade }
        // A screen reader calls the open drawer by the menu button that opens it.
        Component.onCompleted: contentItem.parent.Accessible.name = "القائمة"
        background: Rectangle { color: home.theme.sidebar }
        contentItem: Sidebar {
            objectName: "drawer-menu"
            compactMenu: true
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
        }
    }

    // A drawer left open while the window widens would cover the sidebar.
    onWideChanged: if (wide) state.drawerOpen = false

    ConfirmDeleteDialog {
        id: confirmation
    }
    FormDialog {
        bookingExtra: Component {
            BookingExtra {}
        }
    }
    ReservationDetailsDialog {}
    CheckoutDialog {}
    DocumentPreviewDialog {}
    DeleteMenu {
        confirmation: confirmation
    }
    Binding {
        target: HotelApp.deleteMenu
        property: "window"
        value: Qt.size(home.width, home.height)
    }

    // Above every dialog: the window's overlay, once the home screen is in a window.
    readonly property Item overlayLayer: home.Window.window ? T.Overlay.overlay : null
    Toast {
        parent: home.overlayLayer
    }
}
