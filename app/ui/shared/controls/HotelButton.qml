import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// Every clickable surface. Hover changes fade over 180 ms, and so does a change of its fixed size;
// a change from outside (selection moved, theme switched) shows at once. Without an action it
// keeps its look and its hover colour, shows the arrow pointer, ignores clicks and reports itself
// disabled.
Item {
    id: root

    property Component contentItem
    property color color: "transparent"
    property color hoverColor: "transparent"
    property bool hasHoverColor: false
    property var gradientStops: null  // colours, top-right to bottom-left unless verticalGradient
    property bool verticalGradient: false
    property var gradientPositions: []  // where each stop sits; none spaces them evenly
    // A size of its own (0: none, the content or the user decides).
    property real fixedWidth: 0
    property real fixedHeight: 0
    property real radius: 12
    property real padding: 0
    property real horizontalPadding: padding
    property real verticalPadding: padding
    property string semanticLabel
    // What a screen reader says after the name (a card's facts).
    property string accessibleDescription
    // A field that opens a list of choices: a combo box to a screen reader, open or not.
    property bool popupList: false
    property bool popupListOpen: false
    property bool actionable: true
    // For entries of which one is the current one: a page tab ("tab": navigation, a dialog's
    // sections) or an option of a list ("option"), reported selected when current.
    property bool selectable: false
    property string entryKind: "option"
    property bool current: false
    readonly property bool hovered: hover.hovered
    readonly property bool hasKeyboardFocus: button.activeFocus
    property bool instant: false
    // A long press reports `held` instead of a click (the click is then dropped).
    property bool holdable: false
    // The context menu of what the button sits in, from the Menu key or Shift+F10.
    property bool hasMenu: false
    // A button that cannot act is drawn faded; a card that is only shown as one (a statistic
    // without a shortcut) keeps its look.
    property bool fadesWhenIdle: true

    signal tapped
    signal held(point scenePoint)
    signal menuRequested(point scenePoint)

    function takeFocus(reason) {
        button.forceActiveFocus(reason === undefined ? HotelApp.focusReason : reason);
    }
    function centerInScene() {
        return root.mapToItem(null, width / 2, height / 2);
    }

    implicitWidth: fixedWidth > 0 ? box.width : loader.implicitWidth + 2 * horizontalPadding
    opacity: actionable || !fadesWhenIdle ? 1 : 0.5
    implicitHeight: fixedHeight > 0 ? box.height : loader.implicitHeight + 2 * verticalPadding
    activeFocusOnTab: false

    function restingColor() {
        // A transparent resting colour fades to the hover colour's own transparent form, not black.
        if (color.a === 0 && hasHoverColor)
            return Qt.rgba(hoverColor.r, hoverColor.g, hoverColor.b, 0);
        return color;
    }
    function targetColor() {
        return hovered ? (hasHoverColor ? hoverColor : color) : restingColor();
    }
    function showNow() {
        instant = true;
        fill.color = targetColor();
    }

    onColorChanged: showNow()
    onHoverColorChanged: showNow()
    onGradientStopsChanged: instant = true
    onHoveredChanged: {
        instant = false;
        fill.color = targetColor();
    }
    // The first look shows at once; from then on only outside changes do.
    Component.onCompleted: {
        showNow();
        instant = false;
    }

    // The fixed size as shown: a first size, or one given while `instant`, takes effect at once.
    QtObject {
        id: box
        property real width: root.fixedWidth
        property real height: root.fixedHeight
        Behavior on width {
            enabled: !root.instant && box.width > 0 && root.fixedWidth > 0
            NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
        }
        Behavior on height {
            enabled: !root.instant && box.height > 0 && root.fixedHeight > 0
            NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
        }
    }

    HoverHandler {
        id: hover
        cursorShape: root.actionable ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    AbstractButton {
        id: button
        objectName: root.objectName ? root.objectName + "-button" : ""
        anchors.fill: parent
        enabled: root.actionable
        focusPolicy: Qt.StrongFocus
        hoverEnabled: false
        padding: 0
        // Not checkable: Qt 6.4 would make it a check box to a screen reader, and Orca would say
        // "checked" for a tab chosen again. The role comes from `entryKind` instead.
        readonly property string entryKind: root.selectable ? root.entryKind : ""
        readonly property bool popupList: root.popupList
        readonly property bool popupListOpen: root.popupListOpen
        // The ring shows for a focus the keyboard brought, not for one a click left.
        readonly property bool showsFocus: activeFocus && HotelApp.byKeyboard
        Accessible.role: Accessible.Button
        Accessible.name: root.semanticLabel
        Accessible.description: root.accessibleDescription
        Accessible.selectable: root.selectable
        Accessible.selected: root.selectable && root.current
        // Qt keeps hidden items in the tree, only marked invisible; hidden duplicates must be gone.
        Accessible.ignored: !visible
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Keys.onPressed: event => {
            const menuKey = event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier));
            if (root.hasMenu && menuKey) {
                root.menuRequested(root.centerInScene());
                event.accepted = true;
            }
        }
        onClicked: root.tapped()
        // Connected only when holdable: a connected pressAndHold is what makes the button drop
        // the click that would follow a long press.
        function reportHeld() { root.held(button.mapToItem(null, button.pressX, button.pressY)); }
        Component.onCompleted: if (root.holdable) pressAndHold.connect(reportHeld)
        background: null
        contentItem: null
    }

    Rectangle {
        id: fill
        anchors.fill: parent
        radius: root.radius
        visible: !root.gradientStops
        Behavior on color {
            enabled: !root.instant
            ColorAnimation { duration: 180; easing.type: Easing.InOutQuad }
        }
        Behavior on radius {
            enabled: !root.instant
            NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
        }
    }

    GradientFill {
        anchors.fill: parent
        radius: fill.radius
        visible: !!root.gradientStops
        colors: root.gradientStops || []
        positions: root.gradientPositions
        direction: root.verticalGradient ? GradientFill.TopToBottom : GradientFill.TopRightToBottomLeft
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: root.radius + 2
        color: "transparent"
        border.width: 2
        border.color: HotelApp.theme.inputFocusedBorder
        visible: button.showsFocus
    }

    Loader {
        id: loader
        anchors.fill: parent
        anchors.leftMargin: root.horizontalPadding
        anchors.rightMargin: root.horizontalPadding
        anchors.topMargin: root.verticalPadding
        anchors.bottomMargin: root.verticalPadding
        sourceComponent: root.contentItem
        // The button's name is what a screen reader reads; content texts saying it are left out.
        readonly property string nameOfContent: root.semanticLabel
    }
}
