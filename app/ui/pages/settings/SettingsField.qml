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
        // As high as its lines; a longer note scrolls inside rather than growing the page.
        ScrollView {
            id: scroller
            objectName: "settings-" + field.key + "-scroller"
            implicitHeight: field.lines * fontMetrics.lineSpacing + input.topPadding + input.bottomPadding
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
            TextArea {
                id: input
                objectName: "settings-" + field.key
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
                Accessible.name: field.label
                onTextChanged: if (activeFocus && text !== field.text) field.edited(text)
                // Tab moves on rather than typing a tab into the note.
                KeyNavigation.priority: KeyNavigation.BeforeItem
                Keys.onTabPressed: event => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); }
                Keys.onBacktabPressed: event => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); }
                FontMetrics {
                    id: fontMetrics
                    font: input.font
                }
                background: Rectangle {
                    radius: HotelApp.theme.inputRadius
                    color: HotelApp.theme.inputFill
                    border.width: 1
                    border.color: input.activeFocus ? HotelApp.theme.inputFocusedBorder : HotelApp.theme.inputBorder
                }
            }
        }
    }
    // qmllint enable unqualified
}
