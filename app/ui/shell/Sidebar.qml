import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// The navigation column: brand and theme switch, then the page entries (in the drawer only those
// the bottom bar does not carry, under "المزيد").
Rectangle {
    id: sidebar

    property bool compactMenu: false
    readonly property HotelHomeState home: HotelApp.home
    readonly property HotelTheme theme: HotelApp.theme

    implicitWidth: 242
    color: theme.sidebar

    Rectangle {
        // The divider on the side facing the page (the end side: left).
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: sidebar.theme.divider
    }

    // A window too low for every entry scrolls the column instead of cutting the last ones off.
    Flickable {
        id: scroller
        objectName: sidebar.objectName ? sidebar.objectName + "-scroll" : ""
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.y + column.implicitHeight + 18
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            visible: size < 1
            Accessible.ignored: !visible
        }

        Column {
            id: column
            x: 18
            y: 24
            width: scroller.width - 36
            spacing: 6

            Item {
                width: parent.width
                height: 52

                Column {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    HotelText {
                        anchors.left: parent.left
                        text: "Rivanta"
                        size: 21
                        font.weight: Font.Black
                    }
                    Muted {
                        anchors.left: parent.left
                        text: "نظام إدارة الفندق"
                        transform: Translate { y: -2 }
                    }
                }

                HotelButton {
                    objectName: "theme-toggle"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 34
                    height: 34
                    radius: 10
                    color: sidebar.theme.secondaryFill
                    hoverColor: sidebar.theme.neutralHover
                    hasHoverColor: true
                    semanticLabel: "تبديل الوضع"
                    onTapped: sidebar.home.changeTheme()
                    contentItem: Component {
                        Icon {
                            name: HotelApp.theme.themeSwitchIcon
                            size: 18
                            color: HotelApp.theme.text
                        }
                    }
                }
            }

            Item { width: 1; height: 14 }

            Muted {
                width: parent.width
                visible: sidebar.compactMenu
                text: "المزيد"
                size: 10
            }

            // The entries are the tabs of one list, as a screen reader counts them.
            Column {
                width: parent.width
                spacing: column.spacing
                Accessible.role: Accessible.PageTabList
                Repeater {
                    model: sidebar.home.sidebarPages(sidebar.compactMenu)
                    NavEntry {
                        required property int modelData
                        page: modelData
                        width: parent.width
                    }
                }
            }
        }
    }
}
