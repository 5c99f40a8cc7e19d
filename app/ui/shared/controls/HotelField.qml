import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// A single-line input in the application's style: filled, 1-unit outline, radius 12, at least
// 52 high. Its accessible name is its label, or its hint where it has none.
TextField {
    id: field

    property string label
    property bool numeric: false
    property real size: 16
    property string leadingIcon

    implicitHeight: Math.max(HotelApp.theme.inputMinHeight, contentHeight + topPadding + bottomPadding)
    // Padding is not mirrored: the icon's room goes on the right, the start of right-to-left text.
    leftPadding: HotelApp.theme.inputPaddingH
    rightPadding: HotelApp.theme.inputPaddingH + (leadingIcon !== "" ? 28 : 0)
    topPadding: HotelApp.theme.inputPaddingV
    bottomPadding: HotelApp.theme.inputPaddingV
    verticalAlignment: TextInput.AlignVCenter
    horizontalAlignment: TextInput.AlignLeft  // the start: right, mirrored
    font.family: Format.face(text)
    font.pixelSize: size
    color: HotelApp.theme.text
    // The hint has a size of its own (below), which the built-in placeholder cannot take.
    placeholderTextColor: "transparent"
    selectByMouse: true
    inputMethodHints: numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
    Accessible.name: label !== "" ? label : placeholderText
    // Reached by the keyboard, a field holds its whole text selected, as desktop forms do:
    // typing replaces it instead of adding to it.
    onActiveFocusChanged: {
        if (activeFocus && (focusReason === Qt.TabFocusReason || focusReason === Qt.BacktabFocusReason))
            selectAll();
    }

    background: Rectangle {
        radius: HotelApp.theme.inputRadius
        color: HotelApp.theme.inputFill
        border.width: 1
        border.color: field.activeFocus ? HotelApp.theme.inputFocusedBorder : HotelApp.theme.inputBorder

        HotelText {
            objectName: "field-hint"
            visible: field.text.length === 0 && field.preeditText.length === 0 && field.placeholderText !== ""
            // Anchors are mirrored and the paddings are not: the icon's room is on the start side.
            anchors.fill: parent
            anchors.leftMargin: field.rightPadding
            anchors.rightMargin: field.leftPadding
            horizontalAlignment: Text.AlignLeft  // the start, mirrored like the field's text
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            text: field.placeholderText
            size: HotelApp.theme.hintSize
            color: HotelApp.theme.hint
            exposed: false  // the field's name already says it
        }

        Icon {
            visible: field.leadingIcon !== ""
            anchors.left: parent.left
            anchors.leftMargin: HotelApp.theme.inputPaddingH
            anchors.verticalCenter: parent.verticalCenter
            name: field.leadingIcon
            size: 19
            color: HotelApp.theme.hint
        }
    }
}
