import QtQuick
import Rivanta

// Text in the application's style: Cairo, letter spacing 0, and a line height of `factor` times
// the font size (1.65 unless told), whatever the font's own ascent and descent.
// Screen readers read it as static text, unless a button it sits in already says it (a button's
// label is read as the button's name) or `exposed` is turned off.
Text {
    property real size: 12
    property real factor: 1.65
    property bool exposed: true
    // The name of the button this text is content of; found by walking up, since that content is
    // built from whatever component the caller gives. Only worked out while a screen reader
    // listens: pages build hundreds of texts.
    readonly property string buttonName: HotelApp.screenReader ? nameOfButton() : ""
    function nameOfButton() {
        for (let item = parent; item; item = item.parent) {
            if (typeof item.nameOfContent === "string")
                return item.nameOfContent;
        }
        return "";
    }
    // Only a text the name says (whole, or one of its comma-separated parts) is left out: a card
    // that is a button still has its other texts read.
    readonly property bool saidByButton: buttonName !== ""
        && (buttonName === text || buttonName.split(/\s*[،,]\s*/).includes(text))

    color: HotelApp.theme.text
    // A text with a letter Cairo lacks is drawn whole in a face that has it, so its letters join.
    font.family: Format.face(text)
    font.pixelSize: size
    font.letterSpacing: 0
    lineHeight: Math.round(size * factor)
    lineHeightMode: Text.FixedHeight
    wrapMode: Text.WordWrap
    // Names, notes and numbers the desk typed are shown as typed: markup in them is never run.
    textFormat: Text.PlainText

    Accessible.role: Accessible.StaticText
    Accessible.name: text
    // Qt keeps hidden items in the tree, only marked invisible; hidden duplicates must be gone.
    Accessible.ignored: !exposed || text === "" || saidByButton || !visible
}
