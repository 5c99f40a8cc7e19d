/*
 * Lays out the hotel's stays as a grid of rooms against days and keeps it current on screen.
 * calendarLines() reads the store into one flat list, a heading for each floor with rooms followed
 * by those rooms and their bars; CalendarModel::show() takes that list over and tells the views
 * what changed. CalendarPage owns the first day and the day count, and calls refresh() when these,
 * the store or the date change. Columns are day offsets from the first day, so a set of lines has
 * meaning only together with the range it was built for, and show() receives both at once.
 */
#include "calendar_page.h"

#include "common/json_value.h"
#include "common/text.h"
#include "store/hotel_store.h"
#include "store/numbers.h"
#include "ui/shared/booking_ahead.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/reservation_dialogs.h"
#include "ui/shared/toast_service.h"

#include <algorithm>
#include <unordered_map>

namespace rivanta {

int calendarDayCount(bool compactWidth) { return compactWidth ? 7 : 14; }

QString weekdayName(QDate date)
{
    static const QString names[] = {QStringLiteral("الأحد"),    QStringLiteral("الإثنين"), QStringLiteral("الثلاثاء"),
                                    QStringLiteral("الأربعاء"), QStringLiteral("الخميس"),  QStringLiteral("الجمعة"),
                                    QStringLiteral("السبت")};
    // Qt numbers Monday 1 to Sunday 7, so the remainder sends Sunday to 0, the first name, and
    // leaves Saturday at 6. An invalid date gives 0 too and would be named Sunday.
    return names[date.dayOfWeek() % 7];
}

namespace {

// The end date spoken is days.to itself, the day of departure, although the grid does not fill
// that day. An open stay of a guest in the house has no end to name, so only its start is spoken.
QString spokenStay(const QString &guest, StayStatus status, const StayRange &days)
{
    const QString from = typedDate(days.from);
    switch (status) {
    case StayStatus::Reserved:
        return guest + QStringLiteral("، محجوز من ") + from + QStringLiteral(" إلى ") + typedDate(days.to);
    case StayStatus::CheckedIn:
        if (days.open)
            return guest + QStringLiteral("، داخل الفندق منذ ") + from;
        return guest + QStringLiteral("، داخل الفندق من ") + from + QStringLiteral(" إلى ") + typedDate(days.to);
    default:
        return guest + QStringLiteral("، غادر، أقام من ") + from + QStringLiteral(" إلى ") + typedDate(days.to);
    }
}

// These keys reach QML as a bar's "kind". A status other than reserved or checked in counts as
// departed, as in spokenStay().
QString statusKey(StayStatus status)
{
    switch (status) {
    case StayStatus::Reserved:
        return QStringLiteral("ahead");
    case StayStatus::CheckedIn:
        return QStringLiteral("in");
    default:
        return QStringLiteral("left");
    }
}

}  // namespace

std::vector<CalendarLine> calendarLines(const HotelStore &store, QDate first, int dayCount)
{
    // The end is exclusive: 14 days from 10 March give 24 March, the first day without a column.
    const QDate end = first.addDays(dayCount);
    const QDate tomorrow = store.today().addDays(1);
    // The stays in the days shown, by room; the rest of the years of stays is passed over.
    std::unordered_map<std::string, std::vector<CalendarBar>> byRoom;
    store.forEachStayIn(first, end, [&](const RecordPtr &stay, StayStatus status, const StayRange &days) {
        CalendarBar bar;
        bar.status = status;
        bar.days = days;
        // A guest with no expected departure is drawn up to today.
        const QDate to = days.open ? tomorrow : days.to;
        // The stay is cut to the window, and its own end is exclusive as well. With a window of 10
        // to 24 March, a stay from 8 to 12 March starts at column 0, spans 2 days and has before
        // set. The 12th stays free, so the next guest can arrive that day without a clash.
        const QDate shownFrom = std::max(days.from, first);
        const QDate shownTo = std::min(to, end);
        // Nothing is left to draw, for example for an open stay when the window starts after
        // today.
        if (shownTo <= shownFrom)
            return;
        bar.first = int(first.daysTo(shownFrom));
        bar.span = int(shownFrom.daysTo(shownTo));
        bar.before = days.from < first;
        // An open stay counts as going on even where its bar ends inside the window, since its
        // real end is unknown.
        bar.after = to > end || days.open;
        bar.id = displayText(ReservationView(*stay).id());
        bar.guest = displayText(ReservationView(*stay).guest());
        bar.spoken = spokenStay(bar.guest, status, days);
        // Stays name their room by number, not by id. The lookup below builds its key from the
        // room's number with the same function, and the two must stay alike or the bars find no
        // room.
        byRoom[compactJson(ReservationView(*stay).room())].push_back(std::move(bar));
    });

    // Grouped in one pass, keeping the store's room order within each floor. The map holds
    // pointers to the store's records, so the room list must not change before the lines are
    // built. A room whose floor id does not read as an integer gets no line.
    std::unordered_map<std::int64_t, std::vector<const RecordPtr *>> roomsByFloor;
    for (const RecordPtr &room : store.rooms()) {
        if (const auto floorId = truncatedInteger(RoomView(*room).floorId()))
            roomsByFloor[*floorId].push_back(&room);
    }
    std::vector<CalendarLine> lines;
    lines.reserve(store.rooms().size() + store.floors().size());
    for (const RecordPtr &floor : store.floors()) {
        const std::optional<std::int64_t> floorId = truncatedInteger(FloorView(*floor).id());
        // A floor whose id cannot be read takes the same way out as one without rooms, so floorId
        // holds a value from here on.
        const auto rooms = floorId ? roomsByFloor.find(*floorId) : roomsByFloor.end();
        if (rooms == roomsByFloor.end())
            continue;  // a floor without rooms has no line to show
        CalendarLine heading;
        heading.floor = true;
        // The prefix keeps a floor and a room with the same id apart; show() compares these keys
        // to tell whether the lines are still the same ones.
        heading.key = QStringLiteral("floor:") + displayText(FloorView(*floor).id());
        heading.title = QString::fromStdString(store.floorName(*floorId));
        lines.push_back(std::move(heading));
        for (const RecordPtr *room : rooms->second) {
            CalendarLine line;
            line.key = QStringLiteral("room:") + displayText(RoomView(**room).id());
            line.title = displayText(RoomView(**room).number());
            line.roomId = displayText(RoomView(**room).id());
            line.maintenance = RoomView(**room).status() == RoomStatus::Maintenance;
            if (auto found = byRoom.find(compactJson(RoomView(**room).number())); found != byRoom.end()) {
                // The bars are moved, not copied, which relies on each room number belonging to
                // one room.
                line.bars = std::move(found->second);
                // The clash test below needs this order: a later bar starts no earlier, so it
                // overlaps exactly when it starts before the current one ends. A bar at column 2
                // with span 3 fills 2 to 4; one starting at 4 clashes, one starting at 5 does not.
                // barAt() also depends on it to find the earliest bar.
                std::sort(line.bars.begin(), line.bars.end(),
                          [](const CalendarBar &a, const CalendarBar &b) { return a.first < b.first; });
                // Overlapping stays are only possible in older data; both are marked.
                for (std::size_t i = 0; i < line.bars.size(); ++i) {
                    CalendarBar &bar = line.bars[i];
                    // Maintenance conflicts with guests who are present or expected; a stay that
                    // is over is left unmarked.
                    if (line.maintenance && bar.status != StayStatus::CheckedOut)
                        bar.clash = true;
                    for (std::size_t j = i + 1; j < line.bars.size(); ++j) {
                        if (line.bars[j].first < bar.first + bar.span)
                            bar.clash = line.bars[j].clash = true;
                    }
                }
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The model.

int CalendarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QHash<int, QByteArray> CalendarModel::roleNames() const
{
    return {{FloorRole, "floor"},       {KeyRole, "key"},     {TitleRole, "title"},
            {RoomIdRole, "roomId"},     {MaintenanceRole, "maintenance"}, {BarsRole, "bars"},
            {CellStaysRole, "cellStays"}, {CellNamesRole, "cellNames"}};
}

// Where stays overlap, the one that starts first in the window wins. The pointer leads into
// m_lines and is good only until the next show(). Headings carry no bars and give null.
const CalendarBar *CalendarModel::barAt(int line, int day) const
{
    if (line < 0 || line >= int(m_lines.size()) || day < 0 || day >= m_dayCount)
        return nullptr;
    for (const CalendarBar &bar : m_lines[std::size_t(line)].bars) {
        if (day >= bar.first && day < bar.first + bar.span)
            return &bar;
    }
    return nullptr;
}

QString CalendarModel::cellName(int line, int day) const
{
    if (line < 0 || line >= int(m_lines.size()) || day < 0 || day >= m_dayCount)
        return {};
    const CalendarLine &l = m_lines[std::size_t(line)];
    if (l.floor)
        return l.title;
    const QDate date = m_first.addDays(day);
    QString name = QStringLiteral("الغرفة ") + l.title + QStringLiteral("، ") + weekdayName(date) +
                   QStringLiteral(" ") + typedDate(date) + QStringLiteral("، ");
    if (const CalendarBar *bar = barAt(line, day)) {
        name += bar->spoken;
        // One flag covers both kinds of clash, so in a room under maintenance the maintenance
        // wording is used even if another stay overlaps too.
        if (bar->clash)
            name += l.maintenance ? QStringLiteral("، تعارض: الغرفة في الصيانة") : QStringLiteral("، تعارض مع حجز آخر");
    } else {
        name += l.maintenance ? QStringLiteral("في الصيانة") : QStringLiteral("متاحة");
    }
    return name;
}

QVariant CalendarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_lines.size()))
        return {};
    const CalendarLine &line = m_lines[std::size_t(index.row())];
    switch (role) {
    case FloorRole:
        return line.floor;
    case KeyRole:
        return line.key;
    case TitleRole:
        return line.title;
    case RoomIdRole:
        return line.roomId;
    case MaintenanceRole:
        return line.maintenance;
    case BarsRole: {
        QVariantList bars;
        for (const CalendarBar &bar : line.bars)
            bars.append(QVariantMap{{"first", bar.first},   {"span", bar.span},     {"before", bar.before},
                                    {"after", bar.after},   {"kind", statusKey(bar.status)},
                                    {"clash", bar.clash},   {"id", bar.id},         {"guest", bar.guest}});
        return bars;
    }
    // One entry for each day, empty where the cell is free or the line is a heading, so that
    // positions match columns.
    case CellStaysRole: {
        QStringList stays;
        for (int day = 0; day < m_dayCount; ++day) {
            const CalendarBar *bar = line.floor ? nullptr : barAt(index.row(), day);
            stays << (bar ? bar->id : QString());
        }
        return stays;
    }
    case CellNamesRole: {
        QStringList names;
        for (int day = 0; day < m_dayCount; ++day)
            names << cellName(index.row(), day);
        return names;
    }
    default:
        return {};
    }
}

void CalendarModel::show(std::vector<CalendarLine> lines, QDate first, int dayCount)
{
    // Only the keys and their order decide. A renamed room keeps its key and counts as changed
    // data, while an added, removed or moved line needs a full reset.
    const bool sameLines = lines.size() == m_lines.size() &&
                           std::equal(lines.begin(), lines.end(), m_lines.begin(),
                                      [](const CalendarLine &a, const CalendarLine &b) { return a.key == b.key; });
    const bool sameDays = first == m_first && dayCount == m_dayCount;
    if (!sameLines) {
        beginResetModel();
        m_lines = std::move(lines);
        m_first = first;
        m_dayCount = dayCount;
        endResetModel();
        emit countChanged();
        return;
    }
    // The new lines and range are in place before the first signal, because views read data() back
    // while dataChanged is being delivered. The old lines are kept only for the comparison.
    std::vector<CalendarLine> old = std::exchange(m_lines, std::move(lines));
    m_first = first;
    m_dayCount = dayCount;
    // Other days change every cell's name; otherwise only the lines that changed are told.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (!sameDays || !(old[i] == m_lines[i]))
            emit dataChanged(index(int(i)), index(int(i)));
    }
}

// The page.

CalendarPage::CalendarPage(HotelStore &store, HotelHomeState &home, ToastService &toast, BookingAhead &bookingAhead,
                           ReservationDialogs &dialogs, QObject *parent)
    : QObject(parent), m_store(store), m_home(home), m_toast(toast), m_bookingAhead(bookingAhead), m_dialogs(dialogs),
      m_model(this)
{
    m_today = store.today();
    m_first = m_today;
    m_dayCount = calendarDayCount(home.compactWidth());
    connect(&store, &HotelStore::changed, this, &CalendarPage::refresh);
    connect(&home, &HotelHomeState::viewChanged, this, &CalendarPage::refresh);
    connect(&home, &HotelHomeState::viewportChanged, this, [this] {
        const int count = calendarDayCount(m_home.compactWidth());
        // The viewport can change often; work is done only when the width class moves the count
        // between 7 and 14. The first day stays where it is.
        if (count != m_dayCount) {
            m_dayCount = count;
            emit viewChanged();
            refresh();
        }
    });
    // A new day moves today's mark, and what has begun or ended.
    connect(&home, &HotelHomeState::clockTickChanged, this, [this] {
        const QDate today = m_store.today();
        if (today != m_today) {
            // Stored before the signal, so that a listener reading days() or todayColumn() gets
            // the new date. The first day is not moved, so the grid stays on the days the user
            // chose.
            m_today = today;
            emit viewChanged();
            refresh();
        }
    });
}

bool CalendarPage::shown() const { return m_home.page() == pageNumber(Page::Calendar); }

void CalendarPage::refresh()
{
    // Only the page on screen follows the store; it catches up when shown again.
    if (!shown()) {
        // A hidden page keeps its old lines, except when the store has no rooms left; then they
        // are dropped at once instead of waiting for the page to be shown.
        if (m_store.rooms().empty() && m_model.rowCount() > 0)
            m_model.show({}, m_first, m_dayCount);
        return;
    }
    m_model.show(calendarLines(m_store, m_first, m_dayCount), m_first, m_dayCount);
}

QVariantList CalendarPage::days() const
{
    QVariantList out;
    for (int day = 0; day < m_dayCount; ++day) {
        const QDate date = m_first.addDays(day);
        out.append(QVariantMap{{"name", weekdayName(date)},
                               {"date", date.toString(QStringLiteral("dd/MM"))},
                               {"full", weekdayName(date) + QStringLiteral(" ") + typedDate(date)},
                               {"today", date == m_today}});
    }
    return out;
}

int CalendarPage::todayColumn() const
{
    // Negative when today lies before the window. With 7 days from 10 March, 16 March is column 6
    // and 17 March gives -1.
    const qint64 column = m_first.daysTo(m_today);
    return column >= 0 && column < m_dayCount ? int(column) : -1;
}

QString CalendarPage::startText() const { return typedDate(m_first); }

QString CalendarPage::rangeText() const
{
    // The text names the last day shown, hence one less than the count: 14 days from 1 March end
    // on 14 March.
    return typedDate(m_first) + QStringLiteral(" – ") + typedDate(m_first.addDays(m_dayCount - 1));
}

void CalendarPage::setFirst(QDate first)
{
    // Every move of the window passes through here. An invalid date never replaces the current
    // one, and an unchanged one causes no signal or rebuild.
    if (!first.isValid() || first == m_first)
        return;
    m_first = first;
    emit viewChanged();
    refresh();
}

void CalendarPage::previousWeek() { setFirst(m_first.addDays(-7)); }
void CalendarPage::nextWeek() { setFirst(m_first.addDays(7)); }
void CalendarPage::showToday() { setFirst(m_store.today()); }
void CalendarPage::shift(int days) { setFirst(m_first.addDays(days)); }

// Returns whether the text could be read as a date, not whether the view moved: typing the first
// day already shown gives true. Unreadable text leaves the view as it was.
bool CalendarPage::jumpTo(const QString &typed)
{
    const std::optional<QDate> date = parseTypedDate(typed);
    if (!date) {
        m_toast.show(QStringLiteral("أدخل التاريخ بالصيغة يوم/شهر/سنة"));
        return false;
    }
    setFirst(*date);
    return true;
}

void CalendarPage::openCell(int line, int day)
{
    const auto &lines = m_model.lines();
    if (line < 0 || line >= int(lines.size()) || lines[std::size_t(line)].floor || day < 0 || day >= m_dayCount)
        return;
    // Looked up before the date is tested, so past stays can still be opened; only a free cell in
    // the past is refused.
    if (const CalendarBar *bar = m_model.barAt(line, day)) {
        m_dialogs.openDetails(bar->id);
        return;
    }
    const QDate date = m_first.addDays(day);
    if (date < m_store.today()) {
        m_toast.show(QStringLiteral("لا يمكن الحجز في تاريخ مضى"));
        return;
    }
    // A room line's title is its number, and that is what the booking receives, with the date as
    // ISO text.
    m_bookingAhead.open(lines[std::size_t(line)].title, date.toString(Qt::ISODate));
}

void CalendarPage::bookAhead() { m_bookingAhead.open(); }

}  // namespace rivanta
