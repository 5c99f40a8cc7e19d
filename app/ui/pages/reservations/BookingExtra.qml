import QtQuick
import Rivanta

// The booking dialog's own part: the capacity chips, the free room and the check-in date. The
// rooms were taken when the dialog opened; the choices live in HotelApp.reservations.
Column {
    id: extra

    readonly property ReservationsPage page: HotelApp.reservations

    MutedLabel {
        width: parent.width
        text: "تصنيف سعة الغرفة"
    }
    Flow {
        width: parent.width
        spacing: 7
        Repeater {
            model: extra.page.capacityChips
            // qmllint disable unqualified
            FilterChip {
                id: chip
                required property var modelData
                objectName: "booking-capacity-" + modelData.key
                label: modelData.label
                chosen: modelData.chosen
                accent: modelData.accent
                onClicked: extra.page.chooseCapacity(chip.modelData.key)
            }
            // qmllint enable unqualified
        }
    }
    Item { width: 1; height: 12 }
    MutedLabel {
        width: parent.width
        text: "الغرفة المتاحة"
    }
    HotelSelect {
        objectName: "booking-room-select"
        width: parent.width
        semanticLabel: "الغرفة المتاحة"
        options: extra.page.roomOptions
        value: extra.page.chosenRoom
        onChanged: value => extra.page.chooseRoom(value)
    }
    Item { width: 1; height: 12 }
    // The check-in is now; the expected departure, beside it, may stay empty.
    Flow {
        width: parent.width
        spacing: 12
        Column {
            width: HotelApp.home.compactWidth ? parent.width : Math.floor((parent.width - 12) / 2)
            MutedLabel {
                width: parent.width
                text: "تاريخ الدخول"
            }
            HotelField {
                objectName: "booking-checkin"
                width: parent.width
                // Read-only rather than disabled: Tab still reaches it and a screen reader reads the date.
                readOnly: true
                opacity: 0.6
                label: "تاريخ الدخول"
                text: extra.page.checkinText
            }
            Item { width: 1; height: 5 }
            HotelText {
                width: parent.width
                text: "تاريخ ووقت التسجيل الحالي"
                size: 11
                color: HotelApp.theme.label
            }
        }
        Column {
            width: HotelApp.home.compactWidth ? parent.width : Math.floor((parent.width - 12) / 2)
            MutedLabel {
                width: parent.width
                text: "تاريخ المغادرة المتوقع"
            }
            HotelField {
                objectName: "booking-departure"
                width: parent.width
                label: "تاريخ المغادرة المتوقع"
                placeholderText: "يوم/شهر/سنة"
                numeric: true
                maximumLength: 10
                onTextChanged: extra.page.setDepartureText(text)
            }
        }
    }
}
