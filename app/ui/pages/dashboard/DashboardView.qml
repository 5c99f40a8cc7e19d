import QtQuick
import QtQuick.Controls.Basic
import Rivanta

// The dashboard: the four statistic cards, the week's chart beside (or above) the room-status
// panel, and the latest stays. Everything is made once; figures move by binding, so a store
// change, the minute tick, a theme switch or a resize never restarts an animation.
PageList {
    id: page
    objectName: "dashboard-page"

    readonly property DashboardPage dashboard: HotelApp.dashboard
    readonly property real windowWidth: HotelApp.home.viewport

    // qmllint disable unqualified
    heading: Component {
        Column {
            id: body
            spacing: 16

            Grid {
                id: stats
                readonly property int columns4: page.dashboard.statColumns(page.windowWidth)
                readonly property real gap: HotelApp.home.compactWidth ? 9 : 15
                width: parent.width
                columns: columns4
                columnSpacing: gap
                rowSpacing: gap
                readonly property real cardWidth: (width - (columns4 - 1) * gap) / columns4
                StatCard {
                    objectName: "stat-occupancy"
                    width: stats.cardWidth
                    title: "نسبة الإشغال"
                    value: page.dashboard.occupancy
                    format: v => Format.grouped(v) + "%"
                    icon: "donut_large"
                    colors: HotelApp.theme.statCardGradient(0)
                }
                StatCard {
                    objectName: "stat-available"
                    width: stats.cardWidth
                    title: "الغرف المتاحة"
                    value: page.dashboard.available
                    icon: "door_front"
                    colors: HotelApp.theme.statCardGradient(1)
                    tappable: true
                    onTapped: page.dashboard.openAvailableRooms()
                }
                StatCard {
                    objectName: "stat-current-guests"
                    width: stats.cardWidth
                    title: "النزلاء الحاليون"
                    value: page.dashboard.occupied
                    icon: "groups"
                    colors: HotelApp.theme.statCardGradient(2)
                    tappable: true
                    onTapped: page.dashboard.openCurrentGuests()
                }
                StatCard {
                    objectName: "stat-weekly-revenue"
                    width: stats.cardWidth
                    title: "الإيرادات الأسبوعية"
                    value: page.dashboard.weeklyRevenue
                    format: v => Format.grouped(v) + " ألف"
                    icon: "payments"
                    colors: HotelApp.theme.statCardGradient(3)
                }
            }

            // Side by side above 800 units of window, 135 to 85 shares; stacked below.
            Item {
                id: middle
                readonly property bool sideBySide: page.dashboard.chartBeside(page.windowWidth)
                readonly property real share: (width - 16) / 220
                width: parent.width
                height: sideBySide ? 312 : chartPanel.implicitHeight + 16 + statusPanel.implicitHeight

                Panel {
                    id: chartPanel
                    objectName: "weekly-chart-panel"
                    anchors.left: parent.left
                    width: middle.sideBySide ? 135 * middle.share : middle.width
                    height: middle.sideBySide ? middle.height : implicitHeight
                    implicitHeight: chartColumn.implicitHeight + 2 * padding
                    padding: 18
                    Column {
                        id: chartColumn
                        width: parent.width
                        SectionHeading {
                            width: parent.width
                            title: "الإيرادات الأسبوعية"
                        }
                        WeeklyChart {
                            objectName: "weekly-chart"
                            width: parent.width
                            bars: page.dashboard.bars
                        }
                    }
                }
                Panel {
                    id: statusPanel
                    objectName: "room-status-panel"
                    anchors.right: parent.right
                    y: middle.sideBySide ? 0 : chartPanel.height + 16
                    width: middle.sideBySide ? 85 * middle.share : middle.width
                    height: middle.sideBySide ? middle.height : implicitHeight
                    implicitHeight: statusColumn.implicitHeight + 2 * padding
                    Column {
                        id: statusColumn
                        width: parent.width
                        SectionHeading {
                            width: parent.width
                            title: "حالة الغرف"
                        }
                        Flow {
                            id: tiles
                            readonly property int perRow: page.dashboard.tilesPerLine(width)
                            readonly property real tileWidth: (width - 9 * (perRow - 1)) / perRow
                            width: parent.width
                            spacing: 9
                            StatusTile {
                                width: tiles.tileWidth
                                label: "متاحة"
                                value: page.dashboard.available
                                numberColor: HotelApp.theme.statusTileNumber("available")
                            }
                            StatusTile {
                                width: tiles.tileWidth
                                label: "محجوزة"
                                value: page.dashboard.occupied
                                numberColor: HotelApp.theme.statusTileNumber("occupied")
                            }
                            StatusTile {
                                width: tiles.tileWidth
                                label: "صيانة"
                                value: page.dashboard.maintenance
                                numberColor: HotelApp.theme.statusTileNumber("maintenance")
                            }
                            StatusTile {
                                width: tiles.tileWidth
                                label: "المجموع"
                                value: page.dashboard.totalRooms
                                numberColor: HotelApp.theme.statusTileNumber("total")
                            }
                        }
                    }
                }
            }

            TodayStays {
                objectName: "today-stays"
                width: parent.width
            }

            Panel {
                id: latestPanel
                objectName: "latest-reservations"
                width: parent.width
                implicitHeight: latestColumn.implicitHeight + 2 * padding
                readonly property real tableWidth: Math.max(width - 2 * padding, BookingColumns.minimum(false, latestTexts.widths))
                readonly property real maxOffset: tableWidth - (width - 2 * padding)
                property real offset: 0
                onMaxOffsetChanged: offset = Math.max(0, Math.min(offset, maxOffset))
                onWidthChanged: offset = 0
                BookingColumnTexts {
                    id: latestTexts
                    widest: page.dashboard.latest.widest
                }

                Column {
                    id: latestColumn
                    width: parent.width
                    SectionHeading {
                        width: parent.width
                        title: "آخر الحجوزات"
                        action: Component {
                            ActionButton {
                                objectName: "show-all-reservations"
                                label: "عرض الكل"
                                link: true
                                onTapped: page.dashboard.showAllReservations()
                            }
                        }
                    }
                    BookingTable {
                        width: parent.width
                        part: latestRows.count > 0 ? "top" : "empty"
                        tableWidth: latestPanel.tableWidth
                        textWidths: latestTexts.widths
                        offset: latestPanel.offset
                        titles: page.dashboard.columnTitles
                        emptyTitle: "لا توجد حجوزات بعد"
                        emptyMessage: "ستظهر الحجوزات هنا بعد تسجيل أول نزيل."
                    }
                    Repeater {
                        id: latestRows
                        model: page.dashboard.latest
                        BookingRow {
                            width: latestColumn.width
                            tableWidth: latestPanel.tableWidth
                            textWidths: latestTexts.widths
                            offset: latestPanel.offset
                            last: index === latestRows.count - 1
                            onDetailsRequested: HotelApp.reservationDialogs.openDetails(reservationId)
                            onCheckoutRequested: HotelApp.reservationDialogs.openCheckout(reservationId)
                            onDeleteRequested: windowPoint => HotelApp.reservationDialogs.askDelete(reservationId, windowPoint)
                        }
                    }
                    Item {
                        width: parent.width
                        height: 14
                        visible: latestPanel.maxOffset > 0 && latestRows.count > 0
                        ScrollBar {
                            objectName: "latest-table-scrollbar"
                            orientation: Qt.Horizontal
                            policy: ScrollBar.AlwaysOn
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            Accessible.ignored: !parent.visible
                            size: (latestPanel.width - 2 * latestPanel.padding) / latestPanel.tableWidth
                            position: (latestPanel.maxOffset - latestPanel.offset) / latestPanel.tableWidth
                            onPositionChanged: if (pressed || active) latestPanel.offset = Math.max(0, Math.min(latestPanel.maxOffset, latestPanel.maxOffset - position * latestPanel.tableWidth))
                        }
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
