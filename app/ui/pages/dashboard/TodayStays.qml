import QtQuick
import Rivanta

// "الوصول اليوم" and "المغادرة اليوم": side by side on a wide window, one above the other on a
// narrow one; each guest with the action her day asks for.
Flow {
    id: today

    readonly property DashboardPage dashboard: HotelApp.dashboard
    readonly property bool sideBySide: !HotelApp.home.compactWidth
    readonly property real panelWidth: sideBySide ? Math.floor((width - 20) / 2) : width

    spacing: 20

    component StayList: Panel {
        id: panel
        property string title
        property string emptyText
        property var stays: []
        property string actionLabel
        property string key
        signal acted(string id)
        signal opened(string id)
        implicitHeight: column.implicitHeight + 2 * padding

        Column {
            id: column
            width: parent.width
            SectionHeading {
                width: parent.width
                title: panel.title
            }
            HotelText {
                visible: panel.stays.length === 0
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: panel.emptyText
                size: 13
                color: HotelApp.theme.muted
            }
            Repeater {
                model: panel.stays
                // qmllint disable unqualified
                Item {
                    id: entry
                    required property var modelData
                    width: column.width
                    height: 54
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: HotelApp.theme.divider
                    }
                    RowLink {
                        id: who
                        objectName: panel.key + "-guest-" + entry.modelData.id
                        anchors.left: parent.left
                        anchors.right: act.left
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.guest
                        Accessible.name: entry.modelData.guest + "، " + entry.modelData.line
                        onClicked: panel.opened(entry.modelData.id)
                        contentItem: Column {
                            HotelText {
                                width: who.width
                                horizontalAlignment: Text.AlignLeft
                                text: entry.modelData.guest
                                size: 13
                                font.weight: Font.Bold
                                wrapMode: Text.NoWrap
                                elide: Text.ElideRight
                                exposed: false
                            }
                            HotelText {
                                width: who.width
                                horizontalAlignment: Text.AlignLeft
                                text: entry.modelData.line
                                size: 11
                                color: HotelApp.theme.muted
                                wrapMode: Text.NoWrap
                                elide: Text.ElideRight
                                exposed: false
                            }
                        }
                    }
                    ActionButton {
                        id: act
                        objectName: panel.key + "-" + entry.modelData.id
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        label: panel.actionLabel
                        expandOnMobile: false
                        semanticLabel: panel.actionLabel + " " + entry.modelData.guest
                        onTapped: panel.acted(entry.modelData.id)
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    StayList {
        objectName: "today-arrivals"
        width: today.panelWidth
        key: "arrival"
        title: "الوصول اليوم"
        emptyText: "لا يوجد وصول محجوز لليوم."
        stays: today.dashboard.arrivals
        actionLabel: "تسجيل الوصول"
        onActed: id => HotelApp.bookingAhead.checkIn(id)
        onOpened: id => HotelApp.reservationDialogs.openDetails(id)
    }
    StayList {
        objectName: "today-departures"
        width: today.panelWidth
        key: "departure"
        title: "المغادرة اليوم"
        emptyText: "لا توجد مغادرة متوقعة اليوم."
        stays: today.dashboard.departures
        actionLabel: "تسجيل خروج"
        onActed: id => HotelApp.reservationDialogs.openCheckout(id)
        onOpened: id => HotelApp.reservationDialogs.openDetails(id)
    }
}
