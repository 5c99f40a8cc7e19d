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
        function onScrollToTopRequested() { body.contentY = 0; }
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

    Flickable {
        id: body
        objectName: "page-body"
        anchors.left: home.wide ? sidebar.right : parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bottomBar.visible ? bottomBar.top : parent.bottom
        contentHeight: column.implicitHeight + column.y + (home.wide ? 48 : 32)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onContentYChanged: home.state.pageScroll = contentY
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: home.wide ? 32 : 20
            y: home.wide ? 28 : 18
            width: body.width - 2 * x
            transform: Translate { id: entranceOffset }

            Row {
                width: parent.width
                spacing: 10

                HotelButton {
                    objectName: "menu"
                    visible: !home.wide
                    width: 42
                    height: 42
                    radius: 12
                    color: home.theme.card
                    hoverColor: home.theme.neutralHover
                    hasHoverColor: true
                    semanticLabel: "القائمة"
                    onTapped: home.state.drawerOpen = true
                    contentItem: Component {
                        Icon {
                            name: "menu"
                            size: 20
                            color: HotelApp.theme.text
                        }
                    }
                }

                Column {
                    width: parent.width - (home.wide ? 0 : 52)
                    HotelText {
                        objectName: "page-title"
                        width: parent.width
                        text: home.state.title
                        size: home.wide ? 25 : 22
                        font.weight: Font.Black
                    }
                    Item { width: 1; height: 3 }
                    Muted {
                        objectName: "page-subtitle"
                        width: parent.width
                        text: home.state.subtitle
                        size: 12
                    }
                }
            }

            Item { width: 1; height: 28 }

            Loader {
                id: page
                objectName: "page-" + home.state.page
                width: parent.width
                sourceComponent: emptyPage
            }
        }
    }

    Component {
        id: emptyPage
        EmptyPage {}
    }

    // Replays on another page, or on the rooms page opening or leaving a floor.
    property string animationKey: state.animationKey
    onAnimationKeyChanged: entrance.restart()
    ParallelAnimation {
        id: entrance
        NumberAnimation { target: column; property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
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
        }
        closePolicy: Popup.CloseOnPressOutside
        T.Overlay.modal: Rectangle { color: "#66000000" }
        background: Rectangle { color: home.theme.sidebar }
        contentItem: Sidebar {
            objectName: "drawer-menu"
            compactMenu: true
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
        }
    }

    ConfirmDeleteDialog {}

    // Above every dialog: the window's overlay, once the home screen is in a window.
    readonly property Item overlayLayer: home.Window.window ? T.Overlay.overlay : null
    Toast {
        parent: home.overlayLayer
    }
}
