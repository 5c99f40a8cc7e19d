import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// The settings page: the hotel's details, the database reset, and the data as files.
PageList {
    id: page
    objectName: "settings-page"

    readonly property SettingsPage settings: HotelApp.settings
    readonly property HotelHomeState home: HotelApp.home
    readonly property bool roomy: !home.compactWidth

    // qmllint disable unqualified
    heading: Component {
        Column {
            spacing: 18

            Panel {
                id: infoCard
                objectName: "hotel-info-card"
                width: parent.width
                padding: page.roomy ? 28 : 20
                implicitHeight: infoColumn.implicitHeight + 2 * padding
                Column {
                    id: infoColumn
                    width: parent.width
                    readonly property bool sideBySide: page.settings.sideBySide(width)
                    HotelText {
                        width: parent.width
                        text: "معلومات الفندق"
                        size: 19
                        font.weight: Font.Black
                        horizontalAlignment: Text.AlignLeft
                        Accessible.role: Accessible.Heading
                    }
                    Muted {
                        width: parent.width
                        text: "تظهر هذه البيانات تلقائيًا في مستندات الدخول والخروج."
                        horizontalAlignment: Text.AlignLeft
                    }
                    Item { width: 1; height: 22 }
                    Grid {
                        width: parent.width
                        columns: infoColumn.sideBySide ? 2 : 1
                        columnSpacing: 13
                        rowSpacing: 13
                        readonly property real cell: infoColumn.sideBySide ? (width - 13) / 2 : width
                        SettingsField {
                            width: parent.cell
                            key: "name"
                            label: "اسم الفندق"
                            text: page.home.hotelName
                            onEdited: t => page.home.hotelName = t
                        }
                        SettingsField {
                            width: parent.cell
                            key: "phone"
                            label: "رقم الهاتف"
                            text: page.home.hotelPhone
                            hints: Qt.ImhDialableCharactersOnly
                            onEdited: t => page.home.hotelPhone = t
                        }
                    }
                    Item { width: 1; height: 13 }
                    SettingsField {
                        width: parent.width
                        key: "address"
                        label: "عنوان الفندق"
                        text: page.home.hotelAddress
                        onEdited: t => page.home.hotelAddress = t
                    }
                    Item { width: 1; height: 13 }
                    SettingsField {
                        width: parent.width
                        key: "email"
                        label: "البريد الإلكتروني"
                        text: page.home.hotelEmail
                        hints: Qt.ImhEmailCharactersOnly
                        onEdited: t => page.home.hotelEmail = t
                    }
                    Item { width: 1; height: 13 }
                    SettingsField {
                        width: parent.width
                        key: "note"
                        label: "ملاحظة أسفل الوصل والفاتورة"
                        lines: 3
                        text: page.home.hotelNote
                        onEdited: t => page.home.hotelNote = t
                    }
                    Item { width: 1; height: 20 }
                    ActionButton {
                        objectName: "save-hotel-info"
                        anchors.left: parent.left  // the start side: right, mirrored
                        label: "حفظ معلومات الفندق"
                        icon: "save"
                        onTapped: page.settings.saveHotelInfo()
                    }
                }
            }

            Panel {
                id: resetCard
                objectName: "reset-card"
                width: parent.width
                padding: page.roomy ? 22 : 18
                implicitHeight: resetBox.height + 2 * padding
                Item {
                    id: resetBox
                    readonly property bool inline: page.settings.sideBySide(width)
                    width: parent.width
                    height: inline ? Math.max(info.implicitHeight, resetButton.height)
                                   : info.implicitHeight + 15 + resetButton.height
                    Item {
                        id: info
                        anchors.left: parent.left
                        anchors.right: resetBox.inline ? resetButton.left : parent.right
                        anchors.rightMargin: resetBox.inline ? 20 : 0
                        y: resetBox.inline ? (resetBox.height - height) / 2 : 0
                        height: implicitHeight
                        implicitHeight: Math.max(44, resetTexts.implicitHeight)
                        Rectangle {
                            id: sweepTile
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            width: 44
                            height: 44
                            radius: 13
                            color: HotelApp.theme.dangerSurface
                            Icon {
                                anchors.centerIn: parent
                                name: "delete_sweep"
                                size: 20
                                color: HotelApp.theme.danger
                            }
                        }
                        Column {
                            id: resetTexts
                            anchors.left: sweepTile.right
                            anchors.leftMargin: 12
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            HotelText {
                                width: parent.width
                                text: "مسح قاعدة البيانات"
                                size: 15
                                font.bold: true
                                horizontalAlignment: Text.AlignLeft
                                Accessible.role: Accessible.Heading
                            }
                            HotelText {
                                width: parent.width
                                text: "يحذف جميع الطوابق والغرف والحجوزات والدفعات وإعدادات الفندق. استخدمه فقط عندما تريد بدء النظام من جديد."
                                size: 10.5
                                factor: 1.8
                                color: HotelApp.theme.muted
                                horizontalAlignment: Text.AlignLeft
                            }
                        }
                    }
                    HotelButton {
                        id: resetButton
                        objectName: "reset-database"
                        anchors.right: parent.right
                        // Placed, not anchored: vertical anchors switched over leave both set for a
                        // moment, which stretches the button for good.
                        y: resetBox.inline ? (resetBox.height - height) / 2 : resetBox.height - height
                        width: resetBox.inline ? implicitWidth : resetBox.width
                        height: 42
                        radius: 11
                        horizontalPadding: 14
                        semanticLabel: "مسح قاعدة البيانات"
                        color: HotelApp.theme.dangerFill
                        hoverColor: HotelApp.theme.dangerFillHover
                        hasHoverColor: true
                        onTapped: page.settings.askReset()
                        contentItem: Component {
                            HotelText {
                                text: "مسح قاعدة البيانات"
                                size: 11.5
                                factor: 1.0
                                font.bold: true
                                color: HotelApp.theme.dangerText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                wrapMode: Text.NoWrap
                            }
                        }
                    }
                }
            }

            Panel {
                id: backupCard
                objectName: "backup-card"
                width: parent.width
                padding: page.roomy ? 22 : 18
                implicitHeight: backupColumn.implicitHeight + 2 * padding
                Column {
                    id: backupColumn
                    width: parent.width
                    spacing: 4
                    HotelText {
                        width: parent.width
                        text: "النسخ الاحتياطي"
                        size: 15
                        font.bold: true
                        horizontalAlignment: Text.AlignLeft
                        Accessible.role: Accessible.Heading
                    }
                    HotelText {
                        width: parent.width
                        text: "احفظ نسخة من جميع البيانات في ملف خارج هذا الجهاز (ذاكرة USB أو بريد أو خدمة تخزين)، واستعدها عند الحاجة. يمكنك أيضًا تصدير الحجوزات إلى ملف يفتحه برنامج الجداول."
                        size: 10.5
                        factor: 1.8
                        color: HotelApp.theme.muted
                        horizontalAlignment: Text.AlignLeft
                    }
                    Item { width: 1; height: 10 }
                    Flow {
                        width: parent.width
                        spacing: 10
                        ActionButton {
                            objectName: "save-backup"
                            label: "حفظ نسخة احتياطية"
                            icon: "backup"
                            secondary: true
                            actionable: !page.settings.busy
                            onTapped: page.settings.saveBackup()
                        }
                        ActionButton {
                            objectName: "restore-backup"
                            label: "استعادة نسخة احتياطية"
                            icon: "restore"
                            secondary: true
                            actionable: !page.settings.busy
                            onTapped: page.settings.restoreBackup()
                        }
                        ActionButton {
                            objectName: "export-reservations"
                            label: "تصدير الحجوزات"
                            icon: "table_view"
                            secondary: true
                            actionable: !page.settings.busy
                            onTapped: page.settings.exportStays()
                        }
                    }
                    Item {
                        width: parent.width
                        height: 22
                        visible: page.settings.exportProgress >= 0
                        ProgressBar {
                            objectName: "export-progress"
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            from: 0
                            to: 1
                            value: Math.max(0, page.settings.exportProgress)
                            Accessible.name: "تصدير الحجوزات"
                        }
                    }
                    Item { width: 1; height: 12 }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: HotelApp.theme.divider
                    }
                    Item { width: 1; height: 10 }
                    SettingsAutoBackup {
                        width: parent.width
                        settings: page.settings
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
