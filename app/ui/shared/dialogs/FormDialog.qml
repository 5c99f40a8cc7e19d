import QtQuick
import Rivanta

// The data-entry dialog of every page. What it shows and the saving flow come from
// HotelApp.form; its fields live until the form releases them, so typed text survives rebuilds.
HotelDialog {
    id: dialog

    readonly property FormDialogState form: HotelApp.form
    // The booking form's own part, handed in by the frame (it belongs to the reservations page).
    property Component bookingExtra
    readonly property bool sideBySide: !HotelApp.home.compactWidth

    objectName: form.key
    accessibleName: form.title
    // The backdrop and the back action close it as "إلغاء" does.
    dialogState: form.dialog

    function texts() {
        const out = [];
        for (let i = 0; i < fields.count; ++i)
            out.push(fields.itemAt(i) ? fields.itemAt(i).text : "");
        return out;
    }

    onOpened: {
        const first = fields.itemAt(0);
        if (first)
            first.takeFocus();
    }

    Connections {
        target: dialog.form
        function onChanged() {
            // Not once the dialog has gone: the notice lives outside it.
            errorNotice.visible = dialog.dialogState.open && !dialog.form.saving && dialog.form.errorText !== "";
        }
    }

    HotelText {
        objectName: "form-title"
        width: parent.width
        text: dialog.form.title
        Accessible.role: Accessible.Heading
        size: 18
        font.bold: true
        color: HotelApp.theme.dialogTitle
    }
    Item { width: 1; height: dialog.form.note !== "" ? 11 : 18 }
    HotelText {
        visible: dialog.form.note !== ""
        width: parent.width
        text: dialog.form.note
        size: 12
        factor: 1.9
        color: HotelApp.theme.label
    }
    Item { width: 1; height: 17; visible: dialog.form.note !== "" }

    Flow {
        id: flow
        width: parent.width
        spacing: 12
        Repeater {
            id: fields
            model: dialog.form.fields
            // qmllint disable unqualified
            Column {
                id: entry
                required property var modelData
                required property int index
                readonly property alias text: input.text
                function takeFocus() { input.forceActiveFocus(Qt.TabFocusReason); }
                width: index < 2 && dialog.sideBySide && fields.count > 1 ? Math.floor((flow.width - 12) / 2) : flow.width
                MutedLabel {
                    width: parent.width
                    text: entry.modelData.label
                }
                HotelField {
                    id: input
                    objectName: entry.modelData.label
                    width: parent.width
                    label: entry.modelData.label
                    numeric: entry.modelData.numeric
                    maximumLength: entry.modelData.maxLength
                    text: entry.modelData.text
                    onAccepted: dialog.form.submit(dialog.texts())
                }
            }
            // qmllint enable unqualified
        }
    }

    Item { width: 1; height: 12; visible: extra.active }
    Loader {
        id: extra
        width: parent.width
        active: (dialog.form.extra === "booking" && dialog.bookingExtra !== null) || dialog.form.extra === "ahead"
        // An emptied loader keeps its last item's height; hidden, the column leaves it out.
        visible: active
        sourceComponent: dialog.form.extra === "ahead" ? aheadExtra : dialog.bookingExtra
    }
    Component {
        id: aheadExtra
        BookingAheadExtra {}
    }

    // The error line sits with the buttons, so a refusal shows wherever the body is scrolled.
    actions: Column {
        width: parent ? parent.width : 0
        spacing: 10
        HotelText {
            objectName: "form-error"
            visible: dialog.form.errorText !== ""
            width: parent.width
            text: dialog.form.errorText
            size: 12
            font.weight: Font.DemiBold
            color: HotelApp.theme.danger
            exposed: false  // the notice below says it

            // Spoken each time a save is refused, the same words again too: it shows anew each time.
            // It sits outside the dialog, in the window's overlay: Orca reads a notification inside a
            // dialog with the window's title and every text of the dialog before it.
            Item {
                id: errorNotice
                objectName: "form-error-notice"
                parent: dialog.parent  // the overlay, once the dialog is in the window
                visible: false
                Accessible.role: Accessible.Notification
                Accessible.name: dialog.form.errorText
            }
        }
        DialogActions {
            ActionButton {
                objectName: "form-cancel"
                label: "إلغاء"
                secondary: true
                expandOnMobile: false
                actionable: !dialog.form.saving
                onTapped: dialog.form.close()
            }
            ActionButton {
                objectName: "form-submit"
                label: dialog.form.saving ? "جارٍ الحفظ..." : dialog.form.submitLabel
                fixedHeight: 48
                expandOnMobile: false
                // Never disabled while saving (the form ignores a second submit): a disabled button
                // would drop the keyboard focus, and a screen reader would read the whole dialog
                // again before the refusal.
                onTapped: dialog.form.submit(dialog.texts())
            }
        }
    }
}
