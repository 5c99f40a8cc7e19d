import QtQuick
import QtQuick.Templates as T
import Rivanta

// The automatic copies inside the backup card: where they go, the last one, a folder that
// refused one, the daily switch and the folder chooser.
Column {
    id: part

    required property SettingsPage settings

    spacing: 4

    HotelText {
        width: parent.width
        text: "النسخ التلقائي"
        size: 13
        font.bold: true
        horizontalAlignment: Text.AlignLeft
    }
    HotelText {
        objectName: "backup-folder"
        width: parent.width
        text: part.settings.backupFolder
        size: 11
        color: HotelApp.theme.muted
        wrapMode: Text.WrapAnywhere
        horizontalAlignment: Text.AlignLeft
    }
    HotelText {
        objectName: "backup-last-copy"
        width: parent.width
        text: part.settings.lastBackupLine
        size: 11
        color: HotelApp.theme.muted
        horizontalAlignment: Text.AlignLeft
    }
    HotelText {
        objectName: "backup-failure"
        width: parent.width
        visible: part.settings.backupFailing
        text: "تعذر حفظ النسخة التلقائية في هذا المجلد"
        size: 11
        font.bold: true
        color: HotelApp.theme.warning
        horizontalAlignment: Text.AlignLeft
    }
    Item { width: 1; height: 6 }
    Flow {
        width: parent.width
        spacing: 16

        T.CheckBox {
            id: box
            objectName: "backup-daily"
            // The ring shows for a focus the keyboard brought, not for one a click left.
            readonly property bool showsFocus: activeFocus && HotelApp.byKeyboard
            height: 38
            padding: 0
            spacing: 8
            focusPolicy: Qt.StrongFocus
            checked: part.settings.dailyBackup
            text: "نسخ تلقائي يومي"
            // The box shows the setting; a click asks for the change.
            nextCheckState: function () {
                part.settings.setDailyBackup(!part.settings.dailyBackup);
                return part.settings.dailyBackup ? Qt.Checked : Qt.Unchecked;
            }
            Accessible.name: text
            Accessible.onToggleAction: part.settings.setDailyBackup(!part.settings.dailyBackup)
            Accessible.onPressAction: part.settings.setDailyBackup(!part.settings.dailyBackup)
            onCheckedChanged: if (checked !== part.settings.dailyBackup) checked = Qt.binding(() => part.settings.dailyBackup)
            implicitWidth: contentItem.implicitWidth  // the label, with room for the box
            implicitHeight: 38

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }

            indicator: Rectangle {
                x: box.mirrored ? box.width - width : 0  // at the start side, before its label
                y: (box.height - height) / 2
                width: 22
                height: 22
                radius: 7
                color: box.checked ? HotelApp.theme.featureIconColor(0) : HotelApp.theme.card
                border.width: box.showsFocus ? 2 : box.checked ? 0 : 1.5
                border.color: box.showsFocus ? HotelApp.theme.inputFocusedBorder
                                              : HotelApp.theme.checkBorder
                Icon {
                    anchors.centerIn: parent
                    visible: box.checked
                    name: "check"
                    size: 16
                    color: "white"
                }
            }
            contentItem: HotelText {
                leftPadding: box.mirrored ? 0 : box.indicator.width + box.spacing
                rightPadding: box.mirrored ? box.indicator.width + box.spacing : 0
                text: box.text
                size: 12
                color: HotelApp.theme.text
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.NoWrap
                exposed: false
            }
        }

        ActionButton {
            objectName: "backup-change-folder"
            label: "تغيير المجلد"
            icon: "folder_open"
            secondary: true
            onTapped: part.settings.chooseBackupFolder()
        }
    }
}
