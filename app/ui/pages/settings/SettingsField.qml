import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// A labelled input of the hotel form, bound to one of the home state's texts. Several lines make
// a text area that many lines high, which scrolls beyond them.
Column {
    id: field

    property string label
    property string text
    property int lines: 1
    property int hints: Qt.ImhNone
    property string key
    signal edited(string text)

    spacing: 0
    MutedLabel {
        width: parent.width
        text: field.label
    }
    Loader {
        width: parent.width
        sourceComponent: field.lines > 1 ? area : line
    }
    // qmllint disable unqualified
    Component {
        id: line
        HotelField {
            objectName: "settings-" + field.key
            label: field.label
            text: field.text
            size: 15
            inputMethodHints: field.hints
            onTextEdited: field.edited(text)
        }
    }
    Component {
        id: area
        // As high as its lines; a longer note moves up inside it, the line being typed in view,
        // rather than growing the page.
        Rectangle {
            id: frame
            objectName: "settings-" + field.key + "-frame"
            implicitHeight: field.lines * fontMetrics.lineSpacing + input.topPadding + input.bottomPadding
            radius: HotelApp.theme.inputRadius
            color: HotelApp.theme.inputFill
            border.width: 1
            border.color: input.activeFocus ? HotelApp.theme.inputFocusedBorder : HotelApp.theme.inputBorder
            clip: true

            TextArea {
                id: input
                objectName: "settings-" + field.key
                // How far the text is moved up inside the frame.
                property real offset: 0
                readonly property real furthest: Math.max(0, height - frame.height)
                width: frame.width
                height: Math.max(implicitHeight, frame.height)
                y: -Math.min(offset, furthest)
                text: field.text
                font.family: Format.face(text)
                font.pixelSize: 15
                color: HotelApp.theme.text
                wrapMode: TextEdit.Wrap
                horizontalAlignment: TextEdit.AlignLeft
                leftPadding: HotelApp.theme.inputPaddingH
                rightPadding: HotelApp.theme.inputPaddingH
                topPadding: 12
                bottomPadding: 12
                selectByMouse: true
                background: null
                Accessible.name: field.label
                onTextChanged: if (activeFocus && text !== field.text) field.edited(text)
                onCursorRectangleChanged: {
                    const top = cursorRectangle.y - topPadding
                    const bottom = cursorRectangle.y + cursorRectangle.height + bottomPadding - frame.height
                    if (top < offset)
                        offset = Math.max(0, top)
                    else if (bottom > offset)
                        offset = Math.min(bottom, furthest)
                }
                onFurthestChanged: offset = Math.min(offset, furthest)
                // Tab moves on rather than typing a tab into the note.
                KeyNavigation.priority: KeyNavigation.BeforeItem
                Keys.onTabPressed: event => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); }
                Keys.onBacktabPressed: event => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); }
                FontMetrics {
                    id: fontMetrics
                    font: input.font
                }
            }
            // The wheel reads the lines beyond the frame; at either end it scrolls the page instead.
            WheelHandler {
                enabled: input.furthest > 0
                onWheel: event => {
                    const moved = Math.max(0, Math.min(input.furthest, input.offset - event.angleDelta.y / 120 * fontMetrics.lineSpacing))
                    event.accepted = moved !== input.offset
                    input.offset = moved
                }
            }
        }
    }
    // qmllint enable unqualified
}
