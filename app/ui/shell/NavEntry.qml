import QtQuick
import Rivanta

// One sidebar entry; the selected one wears its page's accent with a bar at its end side.
HotelButton {
    id: entry

    property int page
    readonly property HotelHomeState home: HotelApp.home
    readonly property bool selected: home.page === page
    readonly property int accent: HotelApp.home.pageAccent(page)
    readonly property color ink: selected ? HotelApp.theme.featureIconColor(accent) : HotelApp.theme.navIdle

    objectName: "nav-" + page
    height: 46
    radius: 12
    horizontalPadding: 14
    color: selected ? HotelApp.theme.navSelected(accent) : "transparent"
    hoverColor: selected ? HotelApp.theme.navSelectedHover(accent) : HotelApp.theme.neutralHover
    hasHoverColor: true
    semanticLabel: HotelApp.home.pageTitle(page)
    selectable: true
    entryKind: "tab"
    current: selected
    onTapped: home.navigate(page)

    // qmllint disable unqualified
    contentItem: Component {
        Item {
            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Icon {
                    name: HotelApp.home.pageIcon(entry.page)
                    size: 18
                    color: entry.ink
                    anchors.verticalCenter: parent.verticalCenter
                }
                HotelText {
                    text: HotelApp.home.pageTitle(entry.page)
                    size: 13
                    font.weight: entry.selected ? Font.Bold : Font.Medium
                    color: entry.ink
                    wrapMode: Text.NoWrap
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
    // qmllint enable unqualified

    Rectangle {
        visible: entry.selected
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 3
        height: 20
        radius: 1.5
        color: HotelApp.theme.featureIconColor(entry.accent)
    }
}
