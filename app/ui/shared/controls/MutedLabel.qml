import QtQuick
import Rivanta

// The label above a form field, with its 5 units of space below.
Item {
    property alias text: label.text

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + 5

    HotelText {
        id: label
        width: parent.width
        size: 11
        color: HotelApp.theme.label
    }
}
