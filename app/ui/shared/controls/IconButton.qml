import QtQuick
import QtQuick.Templates as T
import Rivanta

// A small square icon button on a card. A plain button rather than a HotelButton: every card
// has one, and a floor view builds a dozen cards at once.
T.AbstractButton {
    id: button

    property string iconName
    // The context menu of the card it sits on, from the Menu key or Shift+F10.
    property bool hasMenu: false
    signal menuRequested(point scenePoint)

    function takeFocus() {
        forceActiveFocus(HotelApp.focusReason);
    }

    focusPolicy: Qt.StrongFocus
    // The ring shows for a focus the keyboard brought, not for one a click left.
    readonly property bool showsFocus: activeFocus && HotelApp.byKeyboard
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onPressed: event => {
        const menuKey = event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier));
        if (button.hasMenu && menuKey) {
            button.menuRequested(button.mapToItem(null, width / 2, height / 2));
            event.accepted = true;
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: Icon {
        name: button.iconName
        size: 18
        color: HotelApp.theme.featureIconColor(0)
    }

    // Only a change of hover fades; a theme switch shows its colours at once, like everything else.
    readonly property color restColor: HotelApp.theme.secondaryFill
    readonly property color hoverColor: HotelApp.theme.neutralHover
    function showColor(fade) {
        face.fades = fade;
        face.color = hovered ? hoverColor : restColor;
    }
    onRestColorChanged: showColor(false)
    onHoverColorChanged: showColor(false)
    onHoveredChanged: showColor(true)
    Component.onCompleted: showColor(false)

    background: Rectangle {
        id: face
        property bool fades: false
        radius: 11
        Behavior on color {
            enabled: face.fades
            ColorAnimation { duration: 180; easing.type: Easing.InOutQuad }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            radius: 13
            color: "transparent"
            border.width: 2
            border.color: HotelApp.theme.inputFocusedBorder
            visible: button.showsFocus
        }
    }
}
