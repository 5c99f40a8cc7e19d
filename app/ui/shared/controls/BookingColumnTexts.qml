import QtQuick
import Rivanta

// The widths of the widest texts a table of stays holds (the rows model's `widest`), measured as
// the cells draw them, in the order of the columns with the identity column: what
// BookingColumns.edges gives each column at least.
Item {
    id: root

    property var widest: []
    readonly property var widths: [0, idno.implicitWidth, phone.implicitWidth, room.implicitWidth,
                                   checkin.implicitWidth, days.implicitWidth, 0, amount.implicitWidth, 0, 0]

    visible: false

    component Measure: HotelText {
        size: 11.5
        wrapMode: Text.NoWrap
        exposed: false
    }
    Measure { id: idno; text: root.widest[1] || "" }
    Measure { id: phone; text: root.widest[2] || "" }
    Measure { id: room; text: root.widest[3] || "" }
    Measure { id: checkin; text: root.widest[4] || "" }
    Measure { id: days; text: root.widest[5] || "" }
    Measure { id: amount; text: root.widest[7] || ""; font.weight: Font.DemiBold }
}
