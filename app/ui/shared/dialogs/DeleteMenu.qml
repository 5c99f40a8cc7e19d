import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Rivanta

// The delete region's context menu: one "حذف" entry at the place HotelApp.deleteMenu computed.
// A click outside closes it and reaches nothing else.
Popup {
    id: menu
    objectName: "delete-menu"

    readonly property DeleteMenuState state: HotelApp.deleteMenu
    readonly property bool dark: HotelApp.theme.dark

    parent: T.Overlay.overlay
    property Item returnFocusTo
    // The dialog that follows "حذف"; it gives the focus back where the menu would have.
    property var confirmation
    // Where the panel rests; set before each opening, so the transitions never read a stale place.
    property real restY
    width: 142
    padding: 5
    modal: true
    dim: false
    closePolicy: Popup.CloseOnPressOutside
    T.Overlay.modal: Item {}

    Component.onCompleted: contentItem.parent.Accessible.name = "حذف"
    onOpened: {
        HotelApp.home.registerPopup(menu);
        entry.takeFocus();
    }
    onClosed: {
        HotelApp.home.unregisterPopup(menu);
        state.dismiss();
        if (returnFocusTo)
            returnFocusTo.forceActiveFocus(HotelApp.focusReason);
    }

    Connections {
        target: menu.state
        function onChanged() {
            if (menu.state.open && !menu.visible) {
                // Set each time: the closing transition moves y and so drops any binding.
                menu.x = menu.state.x;
                menu.restY = menu.state.y;
                menu.y = menu.restY;
                menu.returnFocusTo = menu.parent && menu.parent.Window.window ? menu.parent.Window.window.activeFocusItem : null;
                menu.open();
            }
            else if (!menu.state.open && menu.visible)
                menu.close();
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 160; easing.type: Easing.OutCubic }
        NumberAnimation { property: "y"; from: menu.restY + 0.18 * menu.height; to: menu.restY; duration: 160; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120; easing.type: Easing.InCubic }
        NumberAnimation { property: "y"; to: menu.restY + 0.18 * menu.height; duration: 120; easing.type: Easing.InCubic }
    }

    background: Rectangle {
        radius: 14
        color: menu.dark ? "#101114" : "white"
        border.width: 1
        border.color: menu.dark ? "#2A2C33" : "#E3E6EB"
        // Black at 15 %, 8 units down, blur 22.
        SoftShadow {
            radius: 14
        }
    }

    contentItem: HotelButton {
        id: entry
        objectName: "context-delete-action"
        implicitHeight: 40
        radius: 10
        horizontalPadding: 12
        color: menu.dark ? "#232329" : "#F2F3F6"
        hoverColor: menu.dark ? "#2B2B32" : "#E8EAF0"
        hasHoverColor: true
        semanticLabel: "حذف"
        onTapped: {
            if (menu.confirmation)
                menu.confirmation.returnFocusTo = menu.returnFocusTo;
            menu.returnFocusTo = null;
            menu.state.choose();
        }
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        contentItem: Component {
            Item {
                implicitHeight: 40
                Row {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 9
                    Icon {
                        name: "delete_outline"
                        size: 17
                        color: menu.dark ? "#C4C4CC" : "#6B7280"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    HotelText {
                        text: "حذف"
                        size: 13
                        color: menu.dark ? "#C4C4CC" : "#6B7280"
                        wrapMode: Text.NoWrap
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
