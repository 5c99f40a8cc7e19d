import QtQuick
import Rivanta

// The calendar page: the week controls and "حجز مسبق", the days across, then a line per floor
// heading and per room, built as they scroll into view. The keyboard has one place in the grid
// (one Tab stop); the arrow keys move it by day and room, Enter opens what is there.
PageList {
    id: view
    objectName: "calendar-page"

    readonly property CalendarPage calendar: HotelApp.calendar
    readonly property real labelWidth: HotelApp.home.compactWidth ? 56 : 96
    readonly property real cellWidth: Math.max(28, Math.floor((innerWidth - labelWidth) / calendar.dayCount))
    property int cursorLine: 1
    property int cursorDay: Math.max(0, calendar.todayColumn)

    model: calendar.model
    spacing: 0

    // The heading's rows settle their heights after the first layout; a page at its top stays
    // at its top rather than keeping its first line in place.
    property real lastOrigin: originY
    onOriginYChanged: {
        if (contentY <= lastOrigin + 1)
            contentY = originY;
        lastOrigin = originY;
    }

    // The nearest room line from `line` going `step`, or -1.
    function roomLine(line: int, step: int): int {
        for (let at = line; at >= 0 && at < count; at += step) {
            if (calendar.isRoomLine(at))
                return at;
        }
        return -1;
    }
    function placeCursor(line: int, day: int) {
        positionViewAtIndex(line, ListView.Contain);
        // The new place takes the focus before the old one stops being the Tab stop.
        // itemAtIndex gives an Item to qmllint; the lines are CalendarRows.
        const item = itemAtIndex(line);
        if (item)
            item.focusCell(day); // qmllint disable
        cursorLine = line;
        cursorDay = day;
    }
    function move(line: int, day: int, lineStep: int, dayStep: int) {
        let nextDay = day + dayStep;
        // Past either end the days move on under the cursor.
        if (nextDay < 0 || nextDay >= calendar.dayCount) {
            calendar.shift(dayStep);
            nextDay = day;
        }
        let nextLine = line;
        if (lineStep !== 0) {
            const found = roomLine(line + lineStep, lineStep);
            if (found >= 0)
                nextLine = found;
        }
        placeCursor(nextLine, nextDay);
    }

    // qmllint disable unqualified
    heading: Component {
        Column {
            spacing: 14
            // The week controls at the start, "حجز مسبق" at the end; stacked in a compact window.
            // Heights follow from the width alone, so the header never grows after it is laid out.
            Item {
                id: controls
                readonly property bool stacked: HotelApp.home.compactWidth
                width: parent.width
                height: stacked ? weekControls.height + 10 + bookButton.height : Math.max(weekControls.height, bookButton.height)
                Flow {
                    id: weekControls
                    anchors.left: parent.left  // the start side once mirrored
                    width: controls.stacked ? parent.width : parent.width - bookButton.width - 16
                    spacing: 8
                    ActionButton {
                        objectName: "calendar-previous"
                        label: "الأسبوع السابق"
                        icon: "chevron_right"
                        secondary: true
                        expandOnMobile: false
                        onTapped: view.calendar.previousWeek()
                    }
                    ActionButton {
                        objectName: "calendar-today"
                        label: "اليوم"
                        secondary: true
                        expandOnMobile: false
                        onTapped: view.calendar.showToday()
                    }
                    ActionButton {
                        objectName: "calendar-next"
                        label: "الأسبوع التالي"
                        icon: "chevron_left"
                        secondary: true
                        expandOnMobile: false
                        onTapped: view.calendar.nextWeek()
                    }
                    HotelField {
                        objectName: "calendar-jump"
                        width: 150
                        label: "الانتقال إلى تاريخ"
                        placeholderText: "يوم/شهر/سنة"
                        numeric: true
                        maximumLength: 10
                        text: view.calendar.startText
                        onAccepted: if (!view.calendar.jumpTo(text)) text = Qt.binding(() => view.calendar.startText)
                    }
                }
                ActionButton {
                    id: bookButton
                    objectName: "calendar-book-ahead"
                    // Placed by x, not by anchors that change sides: an item anchored on both sides
                    // for a moment keeps that width after.
                    readonly property bool mirrored: LayoutMirroring.enabled
                    x: mirrored || controls.stacked ? 0 : parent.width - width
                    y: controls.stacked ? weekControls.height + 10 : 0
                    label: "حجز مسبق"
                    icon: "event_available"
                    onTapped: view.calendar.bookAhead()
                }
            }
            Flow {
                width: parent.width
                spacing: 14
                Repeater {
                    model: [["ahead", "محجوز"], ["in", "داخل الفندق"], ["left", "غادر"], ["clash", "تعارض"]]
                    Row {
                        required property var modelData
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            radius: 4
                            color: parent.modelData[0] === "ahead" ? HotelApp.theme.featureIconColor(0)
                                 : parent.modelData[0] === "in" ? HotelApp.theme.featureIconColor(1)
                                 : parent.modelData[0] === "left" ? HotelApp.theme.secondaryFill
                                 : "transparent"
                            border.width: parent.modelData[0] === "clash" ? 2 : parent.modelData[0] === "left" ? 1 : 0
                            border.color: parent.modelData[0] === "clash" ? HotelApp.theme.danger : HotelApp.theme.cardBorder
                        }
                        HotelText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: parent.modelData[1]
                            size: 12
                            color: HotelApp.theme.label
                            wrapMode: Text.NoWrap
                        }
                    }
                }
            }
            // The days across, today's marked.
            Item {
                width: parent.width
                height: 44
                HotelText {
                    objectName: "calendar-range"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: view.labelWidth
                    horizontalAlignment: Text.AlignLeft
                    text: view.calendar.rangeText
                    size: 10
                    color: HotelApp.theme.muted
                }
                Item {
                    id: dayHeads
                    anchors.left: parent.left
                    anchors.leftMargin: view.labelWidth
                    width: view.cellWidth * view.calendar.dayCount
                    height: parent.height
                    readonly property bool mirrored: LayoutMirroring.enabled
                    Repeater {
                        model: view.calendar.days
                        Rectangle {
                            id: head
                            required property var modelData
                            required property int index
                            x: dayHeads.mirrored ? dayHeads.width - (index + 1) * view.cellWidth : index * view.cellWidth
                            width: view.cellWidth
                            height: parent.height
                            radius: 8
                            color: modelData.today ? HotelApp.theme.accentContainer : "transparent"
                            Accessible.role: Accessible.ColumnHeader
                            Accessible.name: modelData.full + (modelData.today ? "، اليوم" : "")
                            Column {
                                anchors.centerIn: parent
                                HotelText {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: view.cellWidth < 40 ? head.modelData.name.substring(0, 2) : head.modelData.name
                                    size: 10
                                    font.weight: head.modelData.today ? Font.Bold : Font.Normal
                                    color: head.modelData.today ? HotelApp.theme.accentText : HotelApp.theme.muted
                                    wrapMode: Text.NoWrap
                                    exposed: false
                                }
                                HotelText {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: head.modelData.date
                                    size: 11
                                    font.weight: Font.DemiBold
                                    color: head.modelData.today ? HotelApp.theme.accentText : HotelApp.theme.text
                                    wrapMode: Text.NoWrap
                                    exposed: false
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    delegate: CalendarRow {
        x: view.inset
        width: view.innerWidth
        calendar: view.calendar
        labelWidth: view.labelWidth
        cellWidth: view.cellWidth
        cursorLine: view.cursorLine
        cursorDay: view.cursorDay
        onMoveRequested: (line, day, lineStep, dayStep) => view.move(line, day, lineStep, dayStep)
        onCellFocused: (line, day) => { view.cursorLine = line; view.cursorDay = day; }
    }
    // qmllint enable unqualified
}
