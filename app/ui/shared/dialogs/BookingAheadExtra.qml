import QtQuick
import Rivanta

// The booking-ahead dialog's own part: the two dates (typed as dd/MM/yyyy or stepped a day at a
// time), the rooms free for the whole range, and the nights and total. The rules live in
// HotelApp.bookingAhead.
Column {
    id: extra

    readonly property BookingAhead ahead: HotelApp.bookingAhead
    readonly property bool sideBySide: !HotelApp.home.compactWidth
    readonly property real dateWidth: sideBySide ? Math.floor((width - 12) / 2) : width

    spacing: 0

    component DateEntry: Column {
        id: entry
        property string label
        property string value
        property string key
        signal edited(string text)
        signal stepped(int days)
        MutedLabel {
            width: parent.width
            text: entry.label
        }
        Item {
            width: parent.width
            height: input.implicitHeight
            HotelField {
                id: input
                objectName: "ahead-" + entry.key
                anchors.left: parent.left
                anchors.right: later.left
                anchors.rightMargin: 6
                label: entry.label
                placeholderText: "يوم/شهر/سنة"
                numeric: true
                maximumLength: 10
                text: entry.value
                onTextEdited: entry.edited(text)
                Keys.onUpPressed: entry.stepped(1)
                Keys.onDownPressed: entry.stepped(-1)
            }
            IconButton {
                id: later
                objectName: "ahead-" + entry.key + "-later"
                anchors.right: earlier.left
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                text: entry.label + "، اليوم التالي"
                iconName: "add"
                onClicked: entry.stepped(1)
            }
            IconButton {
                id: earlier
                objectName: "ahead-" + entry.key + "-earlier"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                text: entry.label + "، اليوم السابق"
                iconName: "remove"
                onClicked: entry.stepped(-1)
            }
        }
    }

    Flow {
        width: parent.width
        spacing: 12
        DateEntry {
            width: extra.dateWidth
            label: "تاريخ الوصول"
            key: "arrival"
            value: extra.ahead.arrivalText
            onEdited: text => extra.ahead.setArrivalText(text)
            onStepped: days => extra.ahead.stepArrival(days)
        }
        DateEntry {
            width: extra.dateWidth
            label: "تاريخ المغادرة"
            key: "departure"
            value: extra.ahead.departureText
            onEdited: text => extra.ahead.setDepartureText(text)
            onStepped: days => extra.ahead.stepDeparture(days)
        }
    }
    Item { width: 1; height: 12 }
    MutedLabel {
        width: parent.width
        text: "الغرفة"
    }
    HotelSelect {
        objectName: "ahead-room-select"
        width: parent.width
        semanticLabel: "الغرفة"
        options: extra.ahead.roomOptions
        value: extra.ahead.chosenRoom
        onChanged: value => extra.ahead.chooseRoom(value)
    }
    Item { width: 1; height: 10 }
    HotelText {
        objectName: "ahead-summary"
        width: parent.width
        text: extra.ahead.summary
        size: 13
        font.weight: Font.DemiBold
        color: HotelApp.theme.label
    }
}
