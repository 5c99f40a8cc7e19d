import QtQuick
import QtQuick.Templates as T
import Rivanta

// One filter of a floor's rooms. A plain button rather than a HotelButton: a floor's heading has
// a dozen of them and they are built each time a floor opens.
T.RadioButton {
    id: chip

    property string label
    property bool chosen: false
    property int accent: 0

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: 14
    rightPadding: 14
    topPadding: 6
    bottomPadding: 6
    focusPolicy: Qt.StrongFocus
    // The ring shows for a focus the keyboard brought, not for one a click left.
    readonly property bool showsFocus: activeFocus && HotelApp.byKeyboard
    hoverEnabled: true

    // A radio button: Orca says "selected" of its checked state, and Qt 6.4 takes a control's
    // role from its type. The chip never checks itself; it shows what the page chose.
    checkable: false
    autoExclusive: false
    checked: chosen
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: chosen
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: HotelText {
        text: chip.label
        size: 11
        font.weight: Font.Bold
        color: chip.chosen ? "white" : HotelApp.theme.text
        wrapMode: Text.NoWrap
        exposed: false  // the button's name says it
    }

    background: Rectangle {
        radius: 12
        color: chip.chosen ? "transparent" : chip.hovered ? HotelApp.theme.neutralHover : HotelApp.theme.card
        border.width: chip.chosen ? 0 : 1
        border.color: HotelApp.theme.cardBorder

        // The accent gradient, top right to bottom left.
        GradientFill {
            anchors.fill: parent
            radius: 12
            visible: chip.chosen
            colors: chip.chosen ? HotelApp.theme.featureIconGradient(chip.accent) : []
        }

        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            radius: 14
            color: "transparent"
            border.width: 2
            border.color: HotelApp.theme.inputFocusedBorder
            visible: chip.showsFocus
        }
    }
}
