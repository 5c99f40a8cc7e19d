import QtQuick
import Rivanta

// The action button: primary (gradient from its label), secondary (grey fill) or link.
HotelButton {
    id: root

    property string label
    property string icon
    property bool danger: false
    property bool secondary: false
    property bool link: false
    property bool expandOnMobile: true
    readonly property bool primary: !secondary && !link
    readonly property bool stretches: HotelApp.home.compactWidth && expandOnMobile && !secondary && !danger && !link
    readonly property color labelColor: primary ? "white"
        : link ? HotelApp.theme.linkText
        : icon !== "" ? HotelApp.theme.featureIconColor(0) : HotelApp.theme.secondaryText

    width: stretches && parent ? parent.width : implicitWidth
    radius: danger && !secondary ? 10 : 12
    horizontalPadding: link ? 6 : 16
    verticalPadding: link ? 2 : 9
    color: secondary && !danger ? HotelApp.theme.secondaryFill : "transparent"
    gradientStops: primary ? HotelApp.theme.actionGradientStops(Format.actionGradient(label)) : null
    verticalGradient: primary && Format.actionGradient(label) === "indigo"
    gradientPositions: verticalGradient ? [0, 0.55, 1] : []
    semanticLabel: label

    // qmllint disable unqualified
    contentItem: Component {
        Item {
            implicitWidth: row.implicitWidth
            implicitHeight: row.implicitHeight
            Row {
                id: row
                anchors.centerIn: parent
                spacing: 5
                Icon {
                    visible: root.icon !== ""
                    name: root.icon
                    size: 12
                    color: root.primary ? "white" : root.link ? root.labelColor : HotelApp.theme.featureIconColor(0)
                    anchors.verticalCenter: parent.verticalCenter
                }
                HotelText {
                    text: root.label
                    size: root.primary ? 12 : root.secondary ? 16 : 11
                    font.bold: root.primary
                    color: root.labelColor
                    wrapMode: Text.NoWrap
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
    // qmllint enable unqualified
}
