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
    // A search opens another view and takes this field away while it has the focus, and an item
    // that goes does not report losing it: the flag would keep Back busy with a focus nobody has.
    onVisibleChanged: if (!visible) home.roomSearchFocused = false
    Component.onDestruction: if (activeFocus) home.roomSearchFocused = false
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
