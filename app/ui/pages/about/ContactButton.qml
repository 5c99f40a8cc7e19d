import QtQuick
import Rivanta

// One contact channel: an outlined card whose whole face opens the link.
Rectangle {
    id: card

    property string service
    property string detail
    property string accessibleName
    property string link
    property string logo
    property var colors: []
    property bool vertical: false

    implicitHeight: 54
    radius: 15
    color: Qt.rgba(HotelApp.theme.card.r, HotelApp.theme.card.g, HotelApp.theme.card.b, 0.82)
    border.width: 1
    border.color: HotelApp.theme.cardBorder

    HotelButton {
        objectName: "contact-" + card.logo
        anchors.fill: parent
        radius: 15
        horizontalPadding: 14
        hoverColor: HotelApp.theme.contactHover
        hasHoverColor: true
        semanticLabel: card.accessibleName
        onTapped: HotelApp.about.openContact(card.link)
        // qmllint disable unqualified
        contentItem: Component {
            Item {
                implicitHeight: 34
                GradientFill {
                    id: tile
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 34
                    height: 34
                    radius: 11
                    colors: card.colors
                    direction: card.vertical ? GradientFill.TopToBottom : GradientFill.TopLeftToBottomRight
                    ServiceLogo {
                        anchors.centerIn: parent
                        service: card.logo
                        size: 17
                    }
                }
                Column {
                    anchors.left: tile.right
                    anchors.leftMargin: 10
                    anchors.right: openIcon.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    HotelText {
                        width: parent.width
                        text: card.service
                        size: 11
                        factor: 1.2
                        color: HotelApp.theme.muted
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.NoWrap
                        exposed: false
                    }
                    HotelText {
                        width: parent.width
                        text: card.detail
                        size: 12
                        factor: 1.3
                        font.bold: true
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        wrapMode: Text.NoWrap
                        exposed: false
                    }
                }
                Icon {
                    id: openIcon
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "open_in_new"
                    size: 15
                    color: HotelApp.theme.muted
                }
            }
        }
        // qmllint enable unqualified
    }
}
