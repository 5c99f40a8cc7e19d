import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// One reservation: the guest in the header, then booking data, daily payments or documents.
// What it shows and every rule come from HotelApp.reservationDialogs.
HotelDialog {
    id: dialog
    objectName: "reservation-details"

    readonly property ReservationDialogs dialogs: HotelApp.reservationDialogs

    maxWidth: 780
    accessibleName: dialogs.guest

    // The backdrop and the back action close it as its close control does.
    dialogState: dialogs.detailsState
    // Not the first tab: Orca leaves out the dialog's name and texts for a page tab, and says them
    // for a button. Shift+Tab reaches the tabs from here.
    initialFocus: closeButton
    onAboutToShow: {
        bookingView.contentY = 0;
        paymentList.positionViewAtBeginning();
        documentsView.contentY = 0;
    }
    // itemAt gives an Item to qmllint; the tabs are HotelButtons.

    Item {
        id: content
        objectName: "reservation-details-dialog"
        width: Math.min(734, dialog.availableWidth)
        // Never above the frame's own limit, so the frame itself does not scroll.
        height: Math.max(0, Math.min(620, dialog.maxHeight - 46, dialog.maxHeight - dialog.topPadding - dialog.bottomPadding))

        Item {
            id: header
            width: parent.width
            // A long name takes a second line.
            height: Math.max(52, headerTexts.implicitHeight)

            AccentTile {
                id: badge
                anchors.left: parent.left  // the start side once mirrored
                anchors.verticalCenter: parent.verticalCenter
                width: 52
                height: 52
                radius: 16
                accent: dialog.dialogs.badgeAccent
                letter: dialog.dialogs.badgeLetter
            }
            Column {
                id: headerTexts
                anchors.left: badge.right
                anchors.leftMargin: 12
                anchors.right: closeButton.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                HotelText {
                    objectName: "details-guest"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Format.rightToLeft(dialog.dialogs.guest)
                    Accessible.role: Accessible.Heading
                    size: 20
                    factor: 1.4
                    font.weight: Font.ExtraBold
                    color: HotelApp.theme.dialogTitle
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Muted {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: dialog.dialogs.headerLine
                    factor: 1.5
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
            }
            IconButton {
                id: closeButton
                objectName: "close-payment-dialog"
                anchors.right: parent.right  // the end side once mirrored
                anchors.verticalCenter: parent.verticalCenter
                width: 38
                height: 38
                text: "إغلاق"
                iconName: "close"
                onClicked: dialog.dialogs.closeDetails()
            }
        }

        // The section selector: three equal tabs; the chosen one wears its own accent.
        Rectangle {
            id: selector
            anchors.top: header.bottom
            anchors.topMargin: 16
            width: parent.width
            height: 50
            radius: 15
            color: HotelApp.theme.secondaryFill

            Row {
                anchors.fill: parent
                anchors.margins: 4
                spacing: 4
                Accessible.role: Accessible.PageTabList
                Repeater {
                    id: tabs
                    model: 3
                    // qmllint disable unqualified
                    HotelButton {
                        id: tab
                        required property int index
                        readonly property bool selected: dialog.dialogs.section === index
                        objectName: "reservation-tab-" + index
                        width: (selector.width - 8 - 8) / 3
                        height: 42
                        radius: 11
                        color: "transparent"
                        hoverColor: HotelApp.theme.neutralHover
                        hasHoverColor: !selected
                        gradientStops: selected ? HotelApp.theme.featureIconGradient(index) : null
                        semanticLabel: dialog.dialogs.sectionLabels[index]
                        selectable: true
                        entryKind: "tab"
                        current: selected
                        onTapped: dialog.dialogs.section = index

                        contentItem: Component {
                            Item {
                                implicitWidth: tabRow.implicitWidth
                                implicitHeight: tabRow.implicitHeight
                                Row {
                                    id: tabRow
                                    anchors.centerIn: parent
                                    spacing: 6
                                    Icon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: dialog.dialogs.sectionIcons[tab.index]
                                        size: 17
                                        color: tab.selected ? "white" : HotelApp.theme.muted
                                    }
                                    HotelText {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: dialog.dialogs.sectionLabels[tab.index]
                                        size: 13
                                        font.weight: tab.selected ? Font.Bold : Font.Medium
                                        color: tab.selected ? "white" : HotelApp.theme.muted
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

        // The chosen section fills the rest and scrolls on its own; a change cross-fades.
        Item {
            id: sections
            anchors.top: selector.bottom
            anchors.topMargin: 16
            anchors.bottom: parent.bottom
            width: parent.width

            Item {
                id: bookingSection
                objectName: "reservation-section-0"
                anchors.fill: parent
                opacity: dialog.dialogs.section === 0 ? 1 : 0
                visible: opacity > 0
                enabled: dialog.dialogs.section === 0
                Behavior on opacity {
                    NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
                }

                // A booking ahead not yet come: the guest arrives, or the booking is called off. A
                // guest in the hotel: when she expects to leave.
                Flow {
                    id: bookingActions
                    objectName: "booking-ahead-actions"
                    visible: dialog.dialogs.bookedAhead || dialog.dialogs.inHotel
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    spacing: 10
                    ActionButton {
                        objectName: "booking-expected-departure"
                        visible: dialog.dialogs.inHotel
                        label: "تاريخ المغادرة المتوقع"
                        icon: "event"
                        secondary: true
                        expandOnMobile: false
                        onTapped: dialog.dialogs.expectedDepartureShown()
                    }
                    ActionButton {
                        objectName: "booking-check-in"
                        visible: dialog.dialogs.bookedAhead
                        label: "تسجيل الوصول"
                        icon: "login"
                        expandOnMobile: false
                        onTapped: dialog.dialogs.checkInShown()
                    }
                    ActionButton {
                        objectName: "booking-cancel"
                        visible: dialog.dialogs.bookedAhead
                        label: "إلغاء الحجز"
                        icon: "event_busy"
                        secondary: true
                        expandOnMobile: false
                        onTapped: dialog.dialogs.cancelShown()
                    }
                }

                Flickable {
                    id: bookingView
                    anchors.top: bookingActions.bottom
                    anchors.topMargin: bookingActions.visible ? 12 : 0
                    anchors.bottom: parent.bottom
                    width: parent.width
                    clip: true
                    contentHeight: tiles.height
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {
                        Accessible.ignored: size >= 1
                    }

                    Flow {
                        id: tiles
                        readonly property int columns: dialog.dialogs.tileColumns(width)
                        width: bookingView.width
                        spacing: 10
                        Repeater {
                            model: 8
                            // qmllint disable unqualified
                            InfoTile {
                                required property int index
                                objectName: "booking-tile-" + index
                                width: tiles.columns === 2 ? (tiles.width - 10) / 2 : tiles.width
                                accent: index
                                icon: dialog.dialogs.tileIcons[index]
                                label: dialog.dialogs.tileLabels[index] || ""
                                value: dialog.dialogs.tileValues[index] || ""
                            }
                            // qmllint enable unqualified
                        }
                    }
                }
            }

            Item {
                id: paymentsSection
                objectName: "reservation-section-1"
                anchors.fill: parent
                opacity: dialog.dialogs.section === 1 ? 1 : 0
                visible: opacity > 0
                enabled: dialog.dialogs.section === 1
                Behavior on opacity {
                    NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
                }

                ListView {
                    id: paymentList
                    objectName: "payment-days"
                    anchors.top: parent.top
                    anchors.bottom: summary.top
                    anchors.bottomMargin: 15
                    width: parent.width
                    clip: true
                    model: dialog.dialogs.days
                    spacing: 9
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {
                        Accessible.ignored: size >= 1
                    }
                    // qmllint disable unqualified
                    delegate: PaymentDayRow {
                        width: ListView.view.width
                        reservationId: dialog.dialogs.reservationId
                    }
                    // qmllint enable unqualified
                }

                // Always in view at the section's foot: what the guest still owes right after a tick.
                Rectangle {
                    id: summary
                    objectName: "remaining-box"
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: summaryText.implicitHeight + 32
                    radius: 18
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.2)
                    GradientFill {
                        anchors.fill: parent
                        z: -1
                        radius: summary.radius
                        colors: HotelApp.theme.featureIconGradient(0)
                    }

                    Column {
                        id: summaryText
                        anchors.left: parent.left  // the start side once mirrored
                        anchors.leftMargin: 20
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        HotelText {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: "المبلغ المتبقي"
                            size: 12
                            factor: 1.5
                            color: Qt.rgba(1, 1, 1, 0.85)
                        }
                        // A tick changes what is owed: said at once, the tick's "checked" alone
                        // does not tell it. Shown anew for each change, so each one is spoken;
                        // outside the dialog, or Orca says the whole dialog before it.
                        Item {
                            id: remainingNotice
                            objectName: "remaining-notice"
                            parent: dialog.parent  // the overlay, once the dialog is in the window
                            visible: false
                            Accessible.role: Accessible.Notification
                            Accessible.name: "المبلغ المتبقي " + dialog.dialogs.remainingText
                            readonly property string amount: dialog.dialogs.remainingText
                            onAmountChanged: {
                                visible = false;
                                visible = dialog.opened && dialog.dialogs.section === 1;
                            }
                        }
                        HotelText {
                            objectName: "remaining-amount"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: dialog.dialogs.remainingText
                            size: 24
                            factor: 1.45
                            font.weight: Font.ExtraBold
                            color: "white"
                        }
                    }
                }
            }

            Item {
                id: documentsSection
                objectName: "reservation-section-2"
                anchors.fill: parent
                opacity: dialog.dialogs.section === 2 ? 1 : 0
                visible: opacity > 0
                enabled: dialog.dialogs.section === 2
                Behavior on opacity {
                    NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
                }

                Flickable {
                    id: documentsView
                    anchors.fill: parent
                    clip: true
                    contentHeight: cards.height
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {
                        Accessible.ignored: size >= 1
                    }

                    Column {
                        id: cards
                        width: documentsView.width
                        spacing: 10
                        Repeater {
                            model: 2
                            // qmllint disable unqualified
                            DocumentCard {
                                required property int index
                                objectName: "document-card-" + index
                                width: cards.width
                                accent: index
                                doc: dialog.dialogs.documentCards[index] || ({})
                            }
                            // qmllint enable unqualified
                        }
                    }
                }
            }
        }
    }
}
