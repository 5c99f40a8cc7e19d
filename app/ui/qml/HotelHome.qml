import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// The home screen; for now the brand and the theme switch.
Item {
    id: home

    required property HotelTheme theme

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(420, home.width - 32)
        height: column.implicitHeight + 64
        radius: 24
        color: home.theme.surface
        border.color: home.theme.divider

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 12

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                radius: 20
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#6378FF" }
                    GradientStop { position: 1; color: "#8B5CF6" }
                }
                Text {
                    anchors.centerIn: parent
                    font.family: "Material Icons"
                    font.pixelSize: 34
                    color: "white"
                    text: "hotel"
                }
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 28
                font.weight: Font.ExtraBold
                color: home.theme.onSurface
                text: "Rivanta"
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: home.theme.bodyLargeSize
                color: home.theme.hint
                text: "نظام إدارة الفندق"
            }

            Button {
                id: themeToggle
                objectName: "theme-toggle"
                anchors.horizontalCenter: parent.horizontalCenter
                Accessible.name: "تبديل الوضع"
                Accessible.role: Accessible.Button
                focusPolicy: Qt.StrongFocus
                padding: 12
                onClicked: HotelApp.toggleTheme()
                contentItem: Text {
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: home.theme.onSurface
                    text: home.theme.dark ? "light_mode" : "dark_mode"
                }
                background: Rectangle {
                    radius: 14
                    color: themeToggle.hovered ? home.theme.divider : home.theme.pageBackground
                    border.color: themeToggle.visualFocus ? home.theme.accent : home.theme.divider
                }
            }
        }
    }
}
