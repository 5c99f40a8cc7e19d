#pragma once

#include "ui/shared/booking_rows_model.h"

#include <QDate>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace rivanta {

class HotelStore;
class HotelHomeState;
struct RevenueDay;

// The dashboard's figures, worked out from the store at each refresh.
struct DashboardFigures {
    int totalRooms = 0, available = 0, occupied = 0, maintenance = 0;
    int occupancy = 0;            // percent, rounded
    double weeklyThousands = 0;   // the week's revenue in thousands of dinars
    int todayIndex = 0;           // Sunday 0 .. Saturday 6
    std::vector<RevenueDay> week;
};

// One bar of the weekly chart.
struct ChartBarFigures {
    int height = 25;
    QString day, value, tooltip;
    bool today = false;
};

// Layout by window width: stat cards per line (4 above 1100, else 2), and the chart beside the
// status panel above 800 (else stacked); status tiles per line by the panel's own width (4 from
// 420, else 2).
int statCardColumns(qreal windowWidth);
bool chartBesideStatus(qreal windowWidth);
int statusTilesPerLine(qreal panelWidth);

// Occupied rooms as a rounded percentage of all rooms; 0 without rooms.
int occupancyPercent(int occupied, int total);
// Sunday 0, Monday 1 .. Saturday 6.
int weekdayIndex(QDate date);
// "<rounded thousands, grouped> ألف".
QString thousandsLabel(double dinars);
DashboardFigures dashboardFigures(const HotelStore &store, QDate today);
// The seven bars: heights between 25 and 200 against the week's best day.
std::vector<ChartBarFigures> chartBars(const std::vector<RevenueDay> &week, int todayIndex);

// The dashboard: stat cards, the week's chart, the room-status tiles and the latest stays. It
// follows the store and the minute tick only while it is the page shown.
// Today's comings and goings: bookings ahead due by today and not yet come (also those whose day
// has passed, while their stay lasts), and guests due to leave today or already past their day.
struct TodayStay {
    QString id, guest, room;
    QDate day;  // the arrival or the departure
};
struct TodayStays {
    std::vector<TodayStay> arrivals, departures;
};
TodayStays todayStays(const HotelStore &store);

class DashboardPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dashboard belongs to HotelApp")

    Q_PROPERTY(int totalRooms READ totalRooms NOTIFY figuresChanged)
    Q_PROPERTY(int available READ available NOTIFY figuresChanged)
    Q_PROPERTY(int occupied READ occupied NOTIFY figuresChanged)
    Q_PROPERTY(int maintenance READ maintenance NOTIFY figuresChanged)
    Q_PROPERTY(int occupancy READ occupancy NOTIFY figuresChanged)
    Q_PROPERTY(double weeklyRevenue READ weeklyRevenue NOTIFY figuresChanged)
    Q_PROPERTY(int todayIndex READ todayIndex NOTIFY figuresChanged)
    // Seven maps: height, day, value, tooltip, today. Bound by index, so the bars stay the same items.
    Q_PROPERTY(QVariantList bars READ bars NOTIFY figuresChanged)
    Q_PROPERTY(rivanta::BookingRowsModel *latest READ latest CONSTANT)
    // "الوصول اليوم" and "المغادرة اليوم": [{id, guest, line}] each, the late ones first.
    Q_PROPERTY(QVariantList arrivals READ arrivals NOTIFY figuresChanged)
    Q_PROPERTY(QVariantList departures READ departures NOTIFY figuresChanged)
    Q_PROPERTY(QStringList columnTitles READ columnTitles CONSTANT)

public:
    static constexpr int kLatestCount = 5;

    DashboardPage(HotelStore &store, HotelHomeState &home, QObject *parent = nullptr);

    int totalRooms() const { return m_figures.totalRooms; }
    int available() const { return m_figures.available; }
    int occupied() const { return m_figures.occupied; }
    int maintenance() const { return m_figures.maintenance; }
    int occupancy() const { return m_figures.occupancy; }
    double weeklyRevenue() const { return m_figures.weeklyThousands; }
    int todayIndex() const { return m_figures.todayIndex; }
    QVariantList bars() const { return m_bars; }
    BookingRowsModel *latest() { return &m_latest; }
    QVariantList arrivals() const { return m_arrivals; }
    QVariantList departures() const { return m_departures; }
    // The reservations table in its default form: no identity column.
    static QStringList columnTitles() { return bookingColumnTitles(false); }

    Q_INVOKABLE static int statColumns(qreal windowWidth) { return statCardColumns(windowWidth); }
    Q_INVOKABLE static bool chartBeside(qreal windowWidth) { return chartBesideStatus(windowWidth); }
    Q_INVOKABLE static int tilesPerLine(qreal panelWidth) { return statusTilesPerLine(panelWidth); }

    // The shortcuts of the cards and of "عرض الكل": navigate first, then set the filters.
    Q_INVOKABLE void openAvailableRooms();
    Q_INVOKABLE void openCurrentGuests();
    Q_INVOKABLE void showAllReservations();

    void refresh();

signals:
    void figuresChanged();
    // The figures are those of a hotel reset: they count up from nothing, as at the first
    // showing, not down from what was shown before.
    void startedAfresh();

private:
    HotelStore &m_store;
    HotelHomeState &m_home;
    bool m_afresh = false;
    DashboardFigures m_figures;
    QVariantList m_bars, m_arrivals, m_departures;
    BookingRowsModel m_latest;
};

}  // namespace rivanta
