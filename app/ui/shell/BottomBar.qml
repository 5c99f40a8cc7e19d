import QtQuick
import Rivanta

// The narrow layout's bottom bar: the pages the page table places there, the selected icon in a
// widening pill.
Rectangle {
    id: bar

    readonly property HotelHomeState home: HotelApp.home
    readonly property var pages: home.bottomBarPages()

    height: 72
    color: HotelApp.theme.sidebar

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: HotelApp.theme.divider
    }

    Row {
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.margins: 6
        Accessible.role: Accessible.PageTabList
        Repeater {
            model: bar.pages
            // qmllint disable unqualified
            HotelButton {
                id: entry
                required property int modelData
                readonly property bool selected: bar.home.page === modelData
                readonly property int accent: HotelApp.home.pageAccent(modelData)
                readonly property color ink: selected ? HotelApp.theme.featureIconColor(accent) : HotelApp.theme.navIdle
                objectName: "nav-" + modelData
                width: (bar.width - 12) / bar.pages.length
                height: parent.height
                radius: 12
                semanticLabel: HotelApp.home.pageTitle(modelData)
                selectable: true
                entryKind: "tab"
                current: selected
                onTapped: bar.home.navigate(modelData)
                contentItem: Component {
                    Item {
                        Column {
                            anchors.centerIn: parent
                            spacing: 2
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                height: 27
                                width: entry.selected ? 38 : 32
                                radius: 13.5
                                color: entry.selected ? HotelApp.theme.barPill(entry.accent) : "transparent"
                                Behavior on width { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
                                Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
                                Icon {
                                    anchors.centerIn: parent
                                    name: HotelApp.home.pageIcon(entry.modelData)
                                    size: 18
                                    color: entry.ink
                                }
                            }
                            HotelText {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: HotelApp.home.pageTitle(entry.modelData)
                                size: 9.5
                                font.weight: entry.selected ? Font.Bold : Font.Medium
                                color: entry.ink
                                wrapMode: Text.NoWrap
                            }
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
