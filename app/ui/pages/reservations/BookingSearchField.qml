import QtQuick
import Rivanta

// The reservations search: every edit filters at once. Only typing marks the page as searched;
// the state clearing the text on navigation does not.
HotelField {
    id: search

    readonly property HotelHomeState home: HotelApp.home

    objectName: "search"
    size: 13
    leadingIcon: "search"
    placeholderText: "ابحث بالاسم أو الهاتف أو رقم الحجز..."
    text: home.bookingSearchText
    onTextEdited: home.bookingSearchText = text
    onActiveFocusChanged: home.bookingSearchFocused = activeFocus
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
