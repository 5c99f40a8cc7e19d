import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Rivanta

// The one modal frame of every dialog: dimmed backdrop (a click on it closes), 140 ms in and
// 100 ms out, at most maxWidth wide and 90% of the window high, 20 from every window edge,
// content scrolling beyond that. Its `actions` stay in view under the content, 18 below it.
// Its content binds to the store, so it shows current data after every change.
Popup {
    id: dialog

    default property alias content: body.data
    // The dialog's buttons (a DialogActions): never scrolled away.
    property alias actions: footer.data
    property real maxWidth: 560
    // What a screen reader calls the dialog: its title.
    property string accessibleName
    Component.onCompleted: contentItem.parent.Accessible.name = Qt.binding(() => dialog.accessibleName)

    // The C++ side's open flag: the dialog opens and closes with it, and a close of its own
    // (backdrop, back action) is reported to it.
    property DialogState dialogState
    Connections {
        target: dialog.dialogState
        function onOpenChanged() {
            if (dialog.dialogState.open && !dialog.visible)
                dialog.open();
            else if (!dialog.dialogState.open && dialog.visible)
                dialog.close();
        }
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    // The second press of a double click on what opens the dialog lands on the backdrop: no
    // press closes the dialog within a double click's time of its opening.
    closePolicy: doubleClickTime.running ? Popup.NoAutoClose : Popup.CloseOnPressOutside
    Timer {
        id: doubleClickTime
        // Qt 6.4's qmllint knows the style hints only as an object, without their properties.
        readonly property var hints: Qt.styleHints
        interval: hints.mouseDoubleClickInterval
    }
    onVisibleChanged: if (visible) doubleClickTime.restart()
    width: Math.min(maxWidth, (parent ? parent.width : maxWidth) - 40)
    // On a low window 90% would leave less than 20 above and below.
    readonly property real maxHeight: parent ? Math.max(0, Math.min(parent.height * 0.9, parent.height - 40)) : 540
    readonly property real footerHeight: footer.children.length > 0 ? footer.implicitHeight + 18 : 0
    height: Math.min(body.implicitHeight + footerHeight + topPadding + bottomPadding, maxHeight)
    padding: HotelApp.home.compactWidth ? 20 : 24
    font.family: HotelApp.theme.fontFamily

    // Keyboard focus moves into the dialog and, when it closes, back to what had it.
    property Item returnFocusTo
    focus: true
    onAboutToShow: {
        // Registered from the start: a dialog closing meanwhile sees this one above it.
        HotelApp.home.registerPopup(dialog);
        const window = parent ? parent.Window.window : null;
        if (!returnFocusTo && window && window.activeFocusItem !== window.contentItem)
            returnFocusTo = window.activeFocusItem;
    }
    // The opener of a dialog that closed as this one opened.
    function takeOpener(opener: Item) {
        if (!returnFocusTo || !returnFocusTo.visible)
            returnFocusTo = opener;
    }
    // What takes the focus when the dialog opens, unless the dialog gave it to something of its
    // own already; without one, its first control does. A screen reader then says the dialog's
    // title before what has the focus.
    property Item initialFocus
    onOpened: Qt.callLater(dialog.focusInside) // qmllint disable type
    function holds(item: Item): bool {
        for (let at = item; at; at = at.parent) {
            if (at === dialog.contentItem)
                return true;
        }
        return false;
    }
    function focusInside() {
        const window = contentItem.Window.window;
        if (!dialog.opened || (window && holds(window.activeFocusItem)))
            return;
        // A HotelButton hands the focus to the control inside it.
        if (initialFocus && initialFocus.visible && typeof initialFocus.takeFocus === "function") // qmllint disable type
            initialFocus.takeFocus(Qt.TabFocusReason); // qmllint disable type
        else if (initialFocus && initialFocus.visible)
            initialFocus.forceActiveFocus(Qt.TabFocusReason);
        else if (firstControl())
            firstControl().forceActiveFocus(Qt.TabFocusReason);
    }
    // The dialog's first control in Tab order.
    function firstControl(): Item {
        let item = contentItem;
        for (let i = 0; i < 500; ++i) {
            item = item.nextItemInFocusChain(true);
            if (!item || item === contentItem)
                return null;
            if (holds(item))
                return item;
        }
        return null;
    }
    // Tab and Shift+Tab stay inside: past the last control comes the first again.
    function step(forward: bool): bool {
        const window = contentItem.Window.window;
        const from = window ? window.activeFocusItem : null;
        const next = from ? from.nextItemInFocusChain(forward) : null;
        if (next && holds(next))
            return false;
        let wrap = null;
        for (let item = from, i = 0; item && i < 500; ++i) {
            const before = item.nextItemInFocusChain(!forward);
            if (!before || !holds(before) || before === from)
                break;
            wrap = item = before;
        }
        if (wrap)
            wrap.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
        return true;
    }
    onClosed: {
        HotelApp.home.unregisterPopup(dialog);
        // A dialog opened from this one as it closed (a document's preview from the details) is
        // above it now: it gets this dialog's opener to give the focus back to.
        const above = HotelApp.home.topPopup();
        if (above && typeof above.takeOpener === "function") {
            if (returnFocusTo)
                above.takeOpener(returnFocusTo);
        } else if (returnFocusTo) {
            // An opener the dialog's action took away (a check-out link of a stay now checked
            // out) leaves the focus to the control before it, not to nothing.
            let target = returnFocusTo;
            if (!target.visible || !target.enabled)
                target = target.nextItemInFocusChain(false);
            if (target)
                target.forceActiveFocus(HotelApp.focusReason);
        }
        returnFocusTo = null;
        if (dialogState && dialogState.open)
            dialogState.dismiss();
    }

    T.Overlay.modal: Rectangle {
        color: HotelApp.theme.backdrop
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 140; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.97; to: 1; duration: 140; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }

    background: Rectangle {
        radius: 20
        color: HotelApp.theme.card
        border.width: 1
        border.color: HotelApp.theme.cardBorder
    }

    contentItem: Item {
        Keys.onTabPressed: event => event.accepted = dialog.step(true)
        Keys.onBacktabPressed: event => event.accepted = dialog.step(false)
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        Flickable {
            id: scroller
            width: parent.width
            height: Math.max(0, parent.height - dialog.footerHeight)
            clip: true
            contentHeight: body.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            // Shown while the body runs on below, so the rest is plainly there to scroll to; in the
            // frame's margin on the left, clear of the fields.
            ScrollBar.vertical: ScrollBar {
                parent: scroller.parent
                x: -(dialog.leftPadding + width) / 2
                y: scroller.y
                height: scroller.height
                policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                Accessible.ignored: size >= 1
            }

            Column {
                id: body
                width: scroller.width
            }
        }
        Item {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width
            implicitHeight: childrenRect.height
            height: implicitHeight
        }
    }
}
