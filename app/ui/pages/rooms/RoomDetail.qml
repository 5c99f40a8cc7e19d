import QtQuick
import Rivanta

// One line of a room card's details: the label and ":" in a column 88 wide, the value beside it.
Row {
    id: detail

    property string label
    property string value

    width: parent ? parent.width : 0
    height: 30

    Muted {
        width: 88
        horizontalAlignment: Text.AlignLeft
        text: detail.label + ":"
        wrapMode: Text.NoWrap
        anchors.verticalCenter: parent.verticalCenter
    }
    HotelText {
        width: detail.width - 88
        horizontalAlignment: Text.AlignLeft
        text: detail.value
        size: 12
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        anchors.verticalCenter: parent.verticalCenter
    }
}
