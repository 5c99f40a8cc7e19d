/*
 * Works out the dashboard's figures, chart bars, day lists and latest stays from the store and
 * hands them to QML as ready values. The free functions do the arithmetic; the page calls them
 * from one refresh, which store changes, view changes and clock ticks trigger. Refresh fills its
 * members first and signals at the end, so bindings read one consistent set. The shortcuts at the
 * end steer the shared home state to another page.
 */
#include "dashboard_page.h"

#include "store/hotel_store.h"
#include "store/time_stamp.h"
#include "ui/shared/booking_ahead.h"
#include "ui/shared/formatters.h"
#include "ui/shared/hotel_home_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rivanta {

int statCardColumns(qreal windowWidth) { return windowWidth > 1100 ? 4 : 2; }

bool chartBesideStatus(qreal windowWidth) { return windowWidth > 800; }

int statusTilesPerLine(qreal panelWidth) { return panelWidth >= 420 ? 4 : 2; }

int occupancyPercent(int occupied, int total)
{
    if (total <= 0)
        return 0;
    // 100.0 makes the division floating-point, and lround takes halves away from zero: 1 of 8
    // rooms is 12.5, shown as 13.
    return int(std::lround(occupied * 100.0 / total));
}

// Qt numbers Monday 1 to Sunday 7, so the remainder moves only Sunday, to 0.
int weekdayIndex(QDate date) { return date.dayOfWeek() % 7; }

QString thousandsLabel(double dinars) { return groupedRounded(dinars / 1000.0) + QStringLiteral(" ألف"); }

DashboardFigures dashboardFigures(const HotelStore &store, QDate today)
{
    DashboardFigures figures;
    for (const RecordPtr &room : store.rooms()) {
        ++figures.totalRooms;
        switch (RoomView(*room).status()) {
        case RoomStatus::Available:
            ++figures.available;
            break;
        case RoomStatus::Occupied:
            ++figures.occupied;
            break;
        case RoomStatus::Maintenance:
            ++figures.maintenance;
            break;
        // Still counted in totalRooms, so the three tiles can add up to less than the total, and
        // such a room lowers the occupancy.
        case RoomStatus::Unknown:
            break;
        }
    }
    figures.occupancy = occupancyPercent(figures.occupied, figures.totalRooms);
    figures.week = store.weeklyRevenue();
    double sum = 0;
    for (const RevenueDay &day : figures.week)
        sum += numberOrZero(day.amount);
    figures.weeklyThousands = sum / 1000.0;
    figures.todayIndex = weekdayIndex(today);
    return figures;
}

std::vector<ChartBarFigures> chartBars(const std::vector<RevenueDay> &week, int todayIndex)
{
    static const QString dayNames[] = {
        QStringLiteral("أحد"),    QStringLiteral("إثنين"), QStringLiteral("ثلاثاء"), QStringLiteral("أربعاء"),
        QStringLiteral("خميس"), QStringLiteral("جمعة"),  QStringLiteral("سبت")};
    // Starting at 1 keeps the divisor positive in a week without revenue.
    double scale = 1;
    for (const RevenueDay &day : week)
        scale = std::max(scale, numberOrZero(day.amount));
    std::vector<ChartBarFigures> bars;
    // Pairs week[i] with the i-th day name, so the week must start on Sunday; entries past the
    // seventh are dropped.
    for (size_t i = 0; i < week.size() && i < 7; ++i) {
        const double amount = numberOrZero(week[i].amount);
        int raw = 8;
        if (amount != 0) {
            // Against a best day of 400, an amount of 100 is a share of 25 and a height of 50; an
            // amount of 1 rounds to 0, is lifted to 8 and gives 16.
            const double share = std::clamp(std::round(amount / scale * 100.0), 8.0, 100.0);
            raw = 2 * int(share);
        }
        // The floor of 25 decides the height for an empty day (8) and for shares up to 12 (24).
        bars.push_back({std::max(raw, 25), dayNames[i], thousandsLabel(amount),
                        QString::number(week[i].bookings) + QStringLiteral(" تسجيل جديد · ") + money(amount),
                        int(i) == todayIndex});
    }
    return bars;
}

TodayStays todayStays(const HotelStore &store)
{
    const QDate today = store.today();
    TodayStays out;
    store.forEachStayIn(today, today.addDays(1), [&](const RecordPtr &stay, StayStatus status, const StayRange &days) {
        TodayStay entry{displayText(ReservationView(*stay).id()), displayText(ReservationView(*stay).guest()), displayText(ReservationView(*stay).room()), {}};
        if (status == StayStatus::Reserved) {
            entry.day = days.from;
            out.arrivals.push_back(std::move(entry));
        } else if (status == StayStatus::CheckedIn) {
            // An open-ended stay has no departure date and so lands in neither list.
            const std::optional<QDate> departure = stayDateOf(ReservationView(*stay).departure());
            if (departure && *departure <= today) {
                entry.day = *departure;
                out.departures.push_back(std::move(entry));
            }
        }
    });
    // The earliest day comes first, which puts late entries on top; stays of the same day keep the
    // order the store gave them.
    for (auto *list : {&out.arrivals, &out.departures})
        std::stable_sort(list->begin(), list->end(), [](const TodayStay &a, const TodayStay &b) { return a.day < b.day; });
    return out;
}

DashboardPage::DashboardPage(HotelStore &store, HotelHomeState &home, QObject *parent)
    : QObject(parent), m_store(store), m_home(home), m_latest(store)
{
    connect(&store, &HotelStore::changed, this, &DashboardPage::refresh);
    connect(&home, &HotelHomeState::viewChanged, this, &DashboardPage::refresh);
    connect(&home, &HotelHomeState::clockTickChanged, this, &DashboardPage::refresh);
    // Only noted here: the signal has to follow the new figures, so the next refresh with the page
    // shown sends it.
    connect(&home, &HotelHomeState::databaseReset, this, [this] { m_afresh = true; });
    refresh();
}

void DashboardPage::refresh()
{
    // Other pages do not show these figures; they are worked out again when the page comes back.
    if (m_home.page() != pageNumber(Page::Dashboard)) {
        if (m_latest.count() > 0)
            m_latest.show({});
        // Leaves without a signal, keeping the old figures and a pending m_afresh for the page's
        // return.
        return;
    }
    m_figures = dashboardFigures(m_store, localDateTime(m_store.clock().nowMicros()).date());
    m_bars.clear();
    for (const ChartBarFigures &bar : chartBars(m_figures.week, m_figures.todayIndex))
        m_bars.append(QVariantMap{{QStringLiteral("height"), bar.height},
                                  {QStringLiteral("day"), bar.day},
                                  {QStringLiteral("value"), bar.value},
                                  {QStringLiteral("tooltip"), bar.tooltip},
                                  {QStringLiteral("today"), bar.today}});
    const RecordList &all = m_store.reservations();
    RecordList latest;
    // Walks back from the end of the list: of 8 reservations it takes the 8th down to the 4th.
    for (auto it = all.rbegin(); it != all.rend() && latest.size() < size_t(kLatestCount); ++it)
        latest.push_back(*it);
    m_latest.show(std::move(latest));
    const QDate today = m_store.today();
    // The late wording and the date are added only when the day is before today; an entry due
    // today shows just its room.
    auto entries = [&](const std::vector<TodayStay> &stays, const QString &late) {
        QVariantList out;
        for (const TodayStay &stay : stays) {
            QString line = QStringLiteral("الغرفة ") + stay.room;
            if (stay.day < today)
                line += QStringLiteral(" · ") + late + typedDate(stay.day);
            out.append(QVariantMap{{"id", stay.id}, {"guest", stay.guest}, {"line", line}});
        }
        return out;
    };
    const TodayStays stays = todayStays(m_store);
    m_arrivals = entries(stays.arrivals, QStringLiteral("كان موعده "));
    m_departures = entries(stays.departures, QStringLiteral("كان موعد مغادرته "));
    emit figuresChanged();
    // Clears the flag as it reads it, so a reset is announced once, after the figures it refers
    // to.
    if (std::exchange(m_afresh, false))
        emit startedAfresh();
}

void DashboardPage::openAvailableRooms()
{
    m_home.navigate(Page::Rooms);
    m_home.showRooms(QVariant(), QVariant(), QString::fromLatin1(roomStatusText(RoomStatus::Available)), true, QVariant());
}

void DashboardPage::openCurrentGuests()
{
    m_home.navigate(Page::Reservations);
    m_home.setCurrentGuestsOnly(true);
}

void DashboardPage::showAllReservations() { m_home.navigate(Page::Reservations); }

}  // namespace rivanta
