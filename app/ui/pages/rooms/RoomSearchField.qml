import QtQuick
import Rivanta

// The room search: typing alone does nothing; Enter runs the search.
HotelField {
    id: search

    readonly property HotelHomeState home: HotelApp.home

    objectName: "room-search"
    size: 13
    leadingIcon: "search"
    placeholderText: "ابحث برقم الغرفة أو اسم النزيل أو السعة"
    text: home.roomSearchText
    onTextEdited: home.roomSearchText = text
    onAccepted: HotelApp.rooms.findRoom()
    onActiveFocusChanged: home.roomSearchFocused = activeFocus
    Connections {
        target: search.home
        function onFocusClearRequested() {
            if (search.activeFocus)
                search.focus = false;
        }
        // A kept page that is not shown keeps its field, which must not take the keys.
        function onSearchFocusRequested() {
            if (search.visible)
                search.forceActiveFocus(Qt.ShortcutFocusReason);
        }
    }
}
