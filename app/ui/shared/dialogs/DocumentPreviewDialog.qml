import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import Rivanta

// A receipt or invoice as it will print: the page drawn from the PDF in memory, and "حفظ",
// "طباعة" and "مشاركة" under it. It stays open after each of them until closed.
HotelDialog {
    id: dialog

    readonly property DocumentPreview documents: HotelApp.documents
    readonly property real margin: parent && !HotelApp.home.isCompact(parent.width) ? 20 : 8
    readonly property real bodyHeight: height - topPadding - bottomPadding

    objectName: "document-preview"
    accessibleName: documents.title
    maxWidth: 900
    width: Math.min(maxWidth, (parent ? parent.width : maxWidth) - 2 * margin)
    height: Math.min((parent ? parent.height : 800) * 0.92, (parent ? parent.height : 800) - 2 * margin)
    padding: HotelApp.home.compactWidth ? 14 : 20

    dialogState: documents.dialog
    // The keyboard starts on "حفظ"; "طباعة" and "مشاركة" follow it.
    initialFocus: actionButtons.count > 0 ? actionButtons.itemAt(0) : null

    // Top bar: title, number, close.
    Item {
        id: bar
        width: parent.width
        height: Math.max(titles.implicitHeight, 40)
        Column {
            id: titles
            anchors.left: parent.left
            anchors.right: zoomButtons.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            HotelText {
                objectName: "document-title"
                width: parent.width
                text: dialog.documents.title
                Accessible.role: Accessible.Heading
                size: 17
                font.bold: true
            }
            HotelText {
                objectName: "document-number"
                width: parent.width
                text: dialog.documents.number
                horizontalAlignment: Text.AlignLeft  // under the title, though it reads left to right
                size: 12
                color: HotelApp.theme.muted
            }
        }
        // Zoom for small windows: smaller, the page fitted whole, larger.
        Row {
            id: zoomButtons
            anchors.right: close.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            IconButton {
                objectName: "document-zoom-out"
                width: 38
                height: 38
                iconName: "zoom_out"
                text: "تصغير"
                enabled: dialog.documents.zoom > 1
                opacity: enabled ? 1 : 0.5
                onClicked: dialog.documents.zoomOut()
            }
            IconButton {
                objectName: "document-fit"
                width: 38
                height: 38
                iconName: "crop_free"
                text: "ملاءمة الصفحة"
                enabled: dialog.documents.zoom > 1
                opacity: enabled ? 1 : 0.5
                onClicked: dialog.documents.fit()
            }
            IconButton {
                objectName: "document-zoom-in"
                width: 38
                height: 38
                iconName: "zoom_in"
                text: "تكبير"
                onClicked: dialog.documents.zoomIn()
            }
        }
        IconButton {
            id: close
            objectName: "close-document-preview"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            iconName: "close"
            text: "إغلاق"
            onClicked: dialog.documents.close()
        }
    }
    Item { width: 1; height: 10 }
    Rectangle { width: parent.width; height: 1; color: HotelApp.theme.divider }

    // Qt 6.4's qmllint does not know the StandardKey enumeration.
    Shortcut {
        sequences: [StandardKey.ZoomIn, "Ctrl+="] // qmllint disable unqualified
        enabled: dialog.opened
        onActivated: dialog.documents.zoomIn()
    }
    Shortcut {
        sequences: [StandardKey.ZoomOut] // qmllint disable unqualified
        enabled: dialog.opened
        onActivated: dialog.documents.zoomOut()
    }
    Shortcut {
        sequence: "Ctrl+0"
        enabled: dialog.opened
        onActivated: dialog.documents.fit()
    }

    // The page, fitted whole into what is left with a margin of 12, or zoomed and scrolled.
    Flickable {
        id: stage
        objectName: "document-stage"
        width: parent.width
        height: Math.max(120, dialog.bodyHeight - bar.height - 10 - 1 - 1 - 12 - actions.height)
        readonly property real fitWidth: Math.min(width - 24, (height - 24) / dialog.documents.pageAspect)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: Math.max(width, sheet.width + 24)
        contentHeight: Math.max(height, sheet.height + 24)
        // A zoomed page shows from its right edge, where an Arabic page is read from.
        onContentWidthChanged: contentX = Math.max(0, contentWidth - width)
        ScrollBar.vertical: ScrollBar { Accessible.ignored: size >= 1 }
        ScrollBar.horizontal: ScrollBar { Accessible.ignored: size >= 1 }

        // Ctrl with the wheel zooms; the wheel alone scrolls a zoomed page.
        WheelHandler {
            acceptedModifiers: Qt.ControlModifier
            target: null
            onWheel: event => {
                if (event.angleDelta.y > 0)
                    dialog.documents.zoomIn();
                else if (event.angleDelta.y < 0)
                    dialog.documents.zoomOut();
            }
        }

        // A soft shadow: a few widening, fading outlines under the page (cheap at any size).
        Repeater {
            model: 4
            // qmllint disable unqualified
            Rectangle {
                required property int index
                x: sheet.x - index * 2
                y: sheet.y - index * 2 + 3
                width: sheet.width + index * 4
                height: sheet.height + index * 4
                radius: 8 + index * 2
                color: "transparent"
                border.width: 2
                border.color: Qt.rgba(0, 0, 0, 0.06 - index * 0.012)
            }
            // qmllint enable unqualified
        }
        Rectangle {
            id: sheet
            objectName: "document-page"
            width: stage.fitWidth * dialog.documents.zoom
            height: width * dialog.documents.pageAspect
            x: (stage.contentWidth - width) / 2
            y: (stage.contentHeight - height) / 2
            radius: 8
            color: "white"
            // While the page builds, and while it is drawn (off the interface thread), the sheet
            // says so; a page drawn before at another size stays up until the new one is ready.
            HotelText {
                objectName: "document-building"
                anchors.centerIn: parent
                visible: page.status !== Image.Ready && earlier.status !== Image.Ready
                text: "جارٍ إعداد المستند..."
                size: 14
                color: HotelApp.theme.muted
            }
            Image {
                id: earlier
                anchors.fill: parent
                anchors.margins: 1
                visible: page.status !== Image.Ready
                source: page.drawnSource === dialog.documents.pageSource ? page.drawnSource : ""
                sourceSize.width: page.drawnWidth
                sourceSize.height: page.drawnHeight
                fillMode: Image.PreserveAspectFit
                smooth: true
                Accessible.ignored: true
            }
            Image {
                id: page
                objectName: "document-page-image"
                property string drawnSource
                property int drawnWidth
                property int drawnHeight
                anchors.fill: parent
                anchors.margins: 1
                source: dialog.documents.pageSource
                sourceSize.width: Math.round(width * Screen.devicePixelRatio)
                sourceSize.height: Math.round(height * Screen.devicePixelRatio)
                fillMode: Image.PreserveAspectFit
                smooth: true
                onStatusChanged: {
                    if (status === Image.Ready) {
                        drawnSource = dialog.documents.pageSource;
                        drawnWidth = sourceSize.width;
                        drawnHeight = sourceSize.height;
                    }
                }
                Accessible.role: Accessible.Graphic
                Accessible.name: dialog.documents.title + " " + dialog.documents.number
            }
        }
    }
    Rectangle { width: parent.width; height: 1; color: HotelApp.theme.divider }
    Item { width: 1; height: 12 }

    Row {
        id: actions
        width: parent.width
        height: 44
        spacing: 8
        Repeater {
            id: actionButtons
            model: [["حفظ", "download", "document-save"], ["طباعة", "print", "document-print"], ["مشاركة", "share", "document-share"]]
            // qmllint disable unqualified
            HotelButton {
                id: action
                required property var modelData
                required property int index
                objectName: modelData[2]
                width: (actions.width - 16) / 3
                height: 44
                radius: 12
                gradientStops: HotelApp.theme.featureIconGradient(index)
                semanticLabel: modelData[0]
                actionable: dialog.documents.ready
                onTapped: {
                    if (index === 0)
                        dialog.documents.save();
                    else if (index === 1)
                        dialog.documents.print();
                    else
                        dialog.documents.share();
                }
                contentItem: Component {
                    Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: action.modelData[1]
                                size: 19
                                color: "white"
                            }
                            HotelText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: action.modelData[0]
                                size: 13
                                font.bold: true
                                color: "white"
                                wrapMode: Text.NoWrap
                            }
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
