import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Rivanta

// A drop-down choice. The list opens 7 below the field, as wide as it, at most 230 high; a click
// outside closes it without reaching what lies under it. Choosing the selected option again still
// reports it.
Item {
    id: root

    property string value
    property var options: []  // [[value, label], ...]
    property bool compact: false
    property string semanticLabel
    // The loaded list is only a QObject to qmllint; it is the Popup below.
    readonly property bool menuOpen: !!lists.item && (lists.item.opened || lists.item.visible) // qmllint disable type

    signal changed(string value)

    function takeFocus(reason) { field.takeFocus(reason); }
    function labelOf(v) {
        for (const option of options)
            if (option[0] === v)
                return option[1];
        return "";
    }

    implicitWidth: 200
    implicitHeight: field.implicitHeight

    HotelButton {
        id: field
        objectName: root.objectName ? root.objectName + "-field" : ""
        width: parent.width
        radius: 12
        popupList: true
        popupListOpen: root.menuOpen
        // The field speaks for the whole control: its label, then the chosen option.
        semanticLabel: [root.semanticLabel, root.labelOf(root.value)].filter(part => part !== "").join("، ") // qmllint disable type
        onTapped: {
            if (root.menuOpen) {
                lists.item.close(); // qmllint disable type
            } else {
                lists.active = true;
                lists.item.open(); // qmllint disable type
            }
        }
        // qmllint disable unqualified
        contentItem: Component {
            Rectangle {
                implicitWidth: 120
                implicitHeight: Math.max(root.compact ? 36 : 43, row.implicitHeight + 2 * (root.compact ? 7 : 9))
                radius: 12
                color: HotelApp.theme.selectFill
                border.width: 1
                border.color: root.menuOpen ? HotelApp.theme.selectBorderOpen : HotelApp.theme.selectBorder
                Row {
                    id: row
                    anchors.fill: parent
                    anchors.leftMargin: root.compact ? 10 : 13
                    anchors.rightMargin: root.compact ? 10 : 13
                    spacing: 10
                    HotelText {
                        width: parent.width - chevron.width - 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.labelOf(root.value)
                        size: root.compact ? 11 : 12
                        font.weight: Font.DemiBold
                        color: HotelApp.theme.selectText
                        elide: Text.ElideRight
                        wrapMode: Text.NoWrap
                    }
                    Icon {
                        id: chevron
                        anchors.verticalCenter: parent.verticalCenter
                        name: "expand_more"
                        size: 11
                        color: HotelApp.theme.selectText
                        rotation: root.menuOpen ? 180 : 0
                        Behavior on rotation { NumberAnimation { duration: 180 } }
                    }
                }
            }
        }
        // qmllint enable unqualified
    }

    // A page shows dozens of selects; each builds its list the first time it is opened.
    Loader {
        id: lists
        active: false
        // qmllint disable unqualified
        sourceComponent: Component {
        Popup {
            id: list
            objectName: root.objectName ? root.objectName + "-list" : ""
            y: field.height + 7
            width: field.width
            height: Math.min(230, column.implicitHeight + 2 * padding)
            padding: 6
            modal: true
            dim: false
            closePolicy: Popup.CloseOnPressOutside
            // The keyboard moves into the list (the chosen option first), arrows walk it, and the
            // focus comes back to the field when it closes.
            focus: true
            // A list of options to a screen reader, not a dialog.
            readonly property bool optionList: true
            Component.onCompleted: contentItem.parent.Accessible.name = Qt.binding(() => root.semanticLabel)
            onOpened: {
                HotelApp.home.registerPopup(list);
                const at = Math.max(0, root.options.findIndex(option => option[0] === root.value));
                if (options.itemAt(at))
                    options.itemAt(at).takeFocus();
            }
            onClosed: {
                HotelApp.home.unregisterPopup(list);
                field.takeFocus();
            }
            T.Overlay.modal: Item {}
            background: Rectangle {
                radius: 12
                color: HotelApp.theme.selectList
                border.width: 1
                border.color: HotelApp.theme.selectListBorder
                SoftShadow {
                    radius: 12
                    blur: 18
                    offsetY: 6
                    strength: HotelApp.theme.listShadowStrength
                }
            }
            contentItem: Flickable {
                clip: true
                contentHeight: column.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                LayoutMirroring.enabled: true
                LayoutMirroring.childrenInherit: true
                Column {
                    id: column
                    width: parent.width
                    spacing: 2
                    function step(by) {
                        for (let i = 0; i < options.count; ++i) {
                            if (options.itemAt(i).hasKeyboardFocus) {
                                const next = options.itemAt((i + by + options.count) % options.count);
                                next.takeFocus(Qt.TabFocusReason);
                                return;
                            }
                        }
                    }
                    Keys.onUpPressed: step(-1)
                    Keys.onDownPressed: step(1)
                    Repeater {
                        id: options
                        model: root.options
                        HotelButton {
                            id: option
                            required property var modelData
                            readonly property bool selected: modelData[0] === root.value
                            objectName: "select-option-" + modelData[0]
                            width: list.width - 14
                            radius: 10
                            horizontalPadding: 10
                            verticalPadding: 9
                            color: selected ? HotelApp.theme.optionSelected : "transparent"
                            hoverColor: selected ? HotelApp.theme.optionSelected : HotelApp.theme.neutralHover
                            hasHoverColor: true
                            semanticLabel: modelData[1]
                            selectable: true
                            current: selected
                            onTapped: {
                                list.close();
                                root.changed(modelData[0]);
                            }
                            contentItem: Component {
                                HotelText {
                                    text: option.modelData[1]
                                    size: 11
                                    horizontalAlignment: Text.AlignLeft  // the start: right, mirrored
                                    font.weight: option.selected ? Font.Bold : Font.Medium
                                    color: option.selected ? HotelApp.theme.optionSelectedText : HotelApp.theme.optionText
                                    wrapMode: Text.NoWrap
                                    elide: Text.ElideLeft
                                }
                            }
                        }
                    }
                }
            }
        }
        }
        // qmllint enable unqualified
    }
}
