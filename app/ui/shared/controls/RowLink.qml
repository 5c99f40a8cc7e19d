import QtQuick
import QtQuick.Templates as T
import Rivanta

// A link-style button inside a table row ("تسجيل خروج"). A plain button rather than an
// ActionButton: every row on screen has one, and the table builds rows as it scrolls.
T.AbstractButton {
    id: link

    // The label sits in the middle of the button, so it lines up with the row's other texts.
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    horizontalPadding: 6
    verticalPadding: 2
    focusPolicy: Qt.StrongFocus
    // The ring shows for a focus the keyboard brought, not for one a click left.
    readonly property bool showsFocus: activeFocus && HotelApp.byKeyboard
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    // A hidden link (a guest who has left) is not offered to a screen reader either.
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: HotelText {
        text: link.text
        size: 11.5
        font.weight: Font.DemiBold
        font.underline: link.hovered
        color: HotelApp.theme.linkText
        wrapMode: Text.NoWrap
        horizontalAlignment: Text.AlignHCenter
        exposed: false  // the button's name says it
    }

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: HotelApp.theme.inputFocusedBorder
        visible: link.showsFocus
    }
}
