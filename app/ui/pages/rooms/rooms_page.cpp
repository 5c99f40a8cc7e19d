/*
 * Turns the store's floors and rooms, together with the home screen's view state, into the rows,
 * chips and headings of the rooms page. Signals from the store and the home state lead to
 * refresh(), which derives the current view, fills the row models and notifies the properties that
 * differ. Navigation writes to the home state and leaves the rows to that same refresh(). Edits
 * and deletions go to the store as futures; dialog and menu callbacks keep an id rather than a
 * record and look it up again when they run.
 */
#include "rooms_page.h"

#include "store/hotel_store.h"
#include "store/numbers.h"
#include "store/room_form.h"
#include "store/store_error.h"
#include "ui/shared/delete_menu.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/formatters.h"
#include "common/futures.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/record_lookup.h"
#include "ui/shared/toast_service.h"

#include <QPromise>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace rivanta {

namespace {

QString status(const Record &room) { return displayText(RoomView(room).statusText()); }

// A capacity in the decimal form the filter values and the search compare with.
QString capacityText(const Record &room) { return displayText(RoomView(room).capacity()); }

// The home state holds its ids as QVariant, where an invalid one means nothing is selected. A
// value that does not convert to an integer counts as nothing too, so callers have one case to
// test.
std::optional<std::int64_t> idOf(const QVariant &value)
{
    bool ok = false;
    const qlonglong id = value.toLongLong(&ok);
    return value.isValid() && ok ? std::optional<std::int64_t>(id) : std::nullopt;
}

// An action on a record that has gone in the meantime: reported as the place's own fallback.
QFuture<void> vanished()
{
    // A future rather than a direct throw, so a vanished record takes the same path as a store
    // call that fails.
    return startOperation([]() -> QFuture<void> { throw std::runtime_error("record no longer stored"); });
}

// Sets a page field, notifying only a change.
template <typename T>
void update(RoomsPage *page, T &field, const T &value, void (RoomsPage::*changed)())
{
    if (field == value)
        return;
    // Assigned before the signal, because a handler reads the property back through its getter and
    // must find the new value.
    field = value;
    emit(page->*changed)();
}

bool knownStatus(const QString &status)
{
    return roomStatusOf(status.toStdString()) != RoomStatus::Unknown;
}

}  // namespace

// Both limits belong to the narrower layout: 680 gives one column, 681 and 1180 give two, 1181
// gives three.
int roomColumns(qreal windowWidth)
{
    if (windowWidth <= 680)
        return 1;
    return windowWidth <= 1180 ? 2 : 3;
}

int floorTilesPerLine(qreal innerWidth) { return innerWidth >= 650 ? 4 : 2; }

QString priceFieldText(const Json &price)
{
    // Only floats need this: a stored 85000.0 shows as "85000", while 85000.5 falls through to
    // displayText(). The 9.0e15 limit lies just under 2^53, up to which a double holds every
    // integer exactly, and it keeps the cast within qint64.
    if (price.is_number_float()) {
        const double value = price.get<double>();
        // Whole prices read back as integers; others keep the shortest text that reads back exactly.
        if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15)
            return QString::number(qint64(value));
    }
    return displayText(price);
}

bool roomVisible(const Record &room, std::int64_t floorId, std::optional<std::int64_t> focusedRoomId,
                 const QString &filter)
{
    // A room whose floor id does not read as a number gives an empty optional, which equals no
    // floor, so it shows on none.
    if (truncatedInteger(RoomView(room).floorId()) != floorId)
        return false;
    // Focus narrows the view but does not replace the filter: a focused room must still pass the
    // test below.
    if (focusedRoomId && truncatedInteger(RoomView(room).id()) != focusedRoomId)
        return false;
    if (filter == QLatin1String("all") || status(room) == filter)
        return true;
    // The prefix must match the one showFloor() puts into the chip values. The rest is compared as
    // whole text, so "capacity:2" takes rooms for 2 and not those for 20.
    static const QString capacityPrefix = QStringLiteral("capacity:");
    return filter.startsWith(capacityPrefix) && capacityText(room) == filter.mid(capacityPrefix.size());
}

// Three passes, the order of which decides ambiguous queries. With a room "2" stored, "2" finds
// that room even if others hold two people; with no room "3" but one that holds three, "3" is a
// capacity and not a partial match of room "13". Within a pass the first room in the list wins.
RoomSearch findRoom(const RecordList &rooms, const QString &text)
{
    const QString q = text.trimmed().toLower();
    // Must come first: every text contains the empty one, so an empty query would match the first
    // room in the partial pass.
    if (q.isEmpty())
        return {RoomSearch::Empty, 0, nullptr};
    auto guestOf = [](const Record &room) { return displayText(RoomView(room).guest()).trimmed().toLower(); };
    for (const RecordPtr &room : rooms) {
        if (displayText(RoomView(*room).number()).toLower() == q || guestOf(*room) == q)
            return {RoomSearch::Room, 0, room};
    }
    const std::optional<std::int64_t> k = parseDecimalInteger(westernNumberText(q).toStdString());
    if (k && *k > 0) {
        // Written back from the parsed number so that it has the plain decimal form capacityText()
        // is compared in. A capacity no room has is not an answer yet; the query goes on to the
        // partial pass, where "10" can still find room "101".
        const QString wanted = QString::number(*k);
        if (std::any_of(rooms.begin(), rooms.end(), [&](const RecordPtr &r) { return capacityText(*r) == wanted; }))
            return {RoomSearch::Capacity, *k, nullptr};
    }
    for (const RecordPtr &room : rooms) {
        const QString guest = guestOf(*room);
        if (displayText(RoomView(*room).number()).toLower().contains(q) || (!guest.isEmpty() && guest.contains(q)))
            return {RoomSearch::Room, 0, room};
    }
    return {RoomSearch::NotFound, 0, nullptr};
}

// These names and the values show() lists for each row go by position, so a field added or moved
// here must be added or moved there as well.
RoomRowsModel::RoomRowsModel(QObject *parent)
    : RecordRowsModel({"roomId", "number", "floorLine", "status", "statusKnown", "statusLabel", "guest", "capacity",
                       "price"},
                      parent)
{
}

void RoomRowsModel::show(const HotelStore &store, const RecordList &rooms, bool otherRooms)
{
    std::vector<Row> rows;
    rows.reserve(rooms.size());
    for (const RecordPtr &room : rooms) {
        const RoomView r(*room);
        const QString roomStatus = status(*room);
        const QString guest = displayText(r.guest());
        const std::optional<std::int64_t> floorId = truncatedInteger(r.floorId());
        // A price stored as something other than a number is shown as its own text instead of
        // being formatted as money.
        const Json &price = r.price();
        rows.push_back({room,
                        {displayText(r.id()), displayText(r.number()),
                         QStringLiteral("الطابق ") + (floorId ? QString::number(store.floorNumber(*floorId)) : QString()),
                         roomStatus, knownStatus(roomStatus), statusLabel(roomStatus),
                         guest.isEmpty() ? QStringLiteral("لا يوجد نزيل") : guest,
                         people(capacityText(*room)),
                         price.is_number() ? money(price.get<double>()) : displayText(price)}});
    }
    // replace() is for another floor's rooms, sync() for a new state of the rooms already shown.
    if (otherRooms)
        replace(std::move(rows));
    else
        sync(std::move(rows));
}

// As with the room rows, the order of names here is the order of values in show().
FloorRowsModel::FloorRowsModel(QObject *parent)
    : RecordRowsModel({"floorId", "name", "roomCount", "available", "occupied", "maintenance", "numbers", "accent"},
                      parent)
{
}

void FloorRowsModel::show(const HotelStore &store)
{
    struct Counts {
        int all = 0, available = 0, occupied = 0, maintenance = 0;
        QStringList numbers;
    };
    // One pass over the rooms for every card.
    std::map<std::int64_t, Counts> byFloor;
    for (const RecordPtr &room : store.rooms()) {
        const std::optional<std::int64_t> floorId = truncatedInteger(RoomView(*room).floorId());
        // A room without a readable floor id belongs to no card and is left out of the counts.
        if (!floorId)
            continue;
        Counts &c = byFloor[*floorId];
        ++c.all;
        const RoomStatus s = RoomView(*room).status();
        // Each comparison adds 0 or 1. A room of unknown status counts in the total only, so five
        // rooms may read as three available, one occupied and none in maintenance.
        c.available += s == RoomStatus::Available;
        c.occupied += s == RoomStatus::Occupied;
        c.maintenance += s == RoomStatus::Maintenance;
        // Each number its own unit, so "A12" and the digits after it keep the stored order.
        c.numbers << firstStrongIsolated(displayText(RoomView(*room).number()));
    }
    std::vector<Row> rows;
    rows.reserve(store.floors().size());
    for (const RecordPtr &floor : store.floors()) {
        const std::optional<std::int64_t> id = truncatedInteger(FloorView(*floor).id());
        // A floor without rooms gets a fresh entry of zeros from the map. A floor whose id cannot
        // be read still gets its card, with zero counts and no name.
        const Counts c = id ? byFloor[*id] : Counts{};
        rows.push_back({floor,
                        {displayText(FloorView(*floor).id()), id ? QString::fromStdString(store.floorName(*id)) : QString(),
                         c.all, c.available, c.occupied, c.maintenance, c.numbers.join(QStringLiteral(" ، ")),
                         id ? floorAccent(*id) : 0}});
    }
    sync(std::move(rows));
}

// The list is flat: under a valid parent there are no rows, as Qt expects of a list model.
int FilterChipsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_chips.size()); }

QVariant FilterChipsModel::data(const QModelIndex &index, int role) const
{
    static const char *const keys[] = {"value", "label", "accent"};
    // Roles start at UserRole + 1, so that role is column 0. The keys are those of the chip maps,
    // and their order must follow the role numbers in roleNames(), where two of the names differ
    // from the keys.
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= rowCount() || column < 0 || column > 2)
        return {};
    return m_chips[index.row()].toMap().value(QLatin1String(keys[column]));
}

QHash<int, QByteArray> FilterChipsModel::roleNames() const
{
    return {{Qt::UserRole + 1, "value"}, {Qt::UserRole + 2, "chipLabel"}, {Qt::UserRole + 3, "chipAccent"}};
}

// Turns the old rows into the new ones by single removals and inserts. From [all, 2, 4] to [all,
// 3, 4], the 2 is removed, then 3 is inserted at row 1, and 4 keeps its item throughout. Each
// change to m_chips must stay between its begin and end call, or views lose track of the rows.
void FilterChipsModel::show(const QVariantList &chips)
{
    auto valueOf = [](const QVariant &chip) { return chip.toMap().value(QStringLiteral("value")).toString(); };
    QSet<QString> wanted;
    for (const QVariant &chip : chips)
        wanted.insert(valueOf(chip));
    // Backwards, so a removal does not shift the rows still to be visited.
    for (int i = int(m_chips.size()) - 1; i >= 0; --i) {
        if (!wanted.contains(valueOf(m_chips[i]))) {
            beginRemoveRows({}, i, i);
            m_chips.removeAt(i);
            endRemoveRows();
        }
    }
    // The chips left are in the new order: keep each where it matches, insert the new ones.
    for (int i = 0; i < int(chips.size()); ++i) {
        if (i < int(m_chips.size()) && valueOf(m_chips[i]) == valueOf(chips[i])) {
            // The same value with another label or accent is changed in place. A chip that moved
            // along gets a new accent, since accents go by position.
            if (m_chips[i] != chips[i]) {
                m_chips[i] = chips[i];
                emit dataChanged(index(i), index(i));
            }
            continue;
        }
        beginInsertRows({}, i, i);
        m_chips.insert(i, chips[i]);
        endInsertRows();
    }
    // Surplus rows remain only if a kept chip changed its order or a value occurs twice. From [a,
    // b] to [b, a], b is inserted in front, a matches, and the old b is left at the end to be cut
    // here.
    if (m_chips.size() > chips.size()) {
        beginRemoveRows({}, int(chips.size()), int(m_chips.size()) - 1);
        m_chips.resize(chips.size());
        endRemoveRows();
    }
}

RoomsPage::RoomsPage(HotelStore &store, HotelHomeState &home, ToastService &toast, FormDialogState &form,
                     DeleteMenuState &deleteMenu, QObject *parent)
    : QObject(parent), m_store(store), m_home(home), m_toast(toast), m_form(form), m_deleteMenu(deleteMenu)
{
    connect(&store, &HotelStore::changed, this, &RoomsPage::refresh);
    connect(&home, &HotelHomeState::viewChanged, this, &RoomsPage::refresh);
    // Resizing moves the width constantly, but the grid cares only for the column count: from 1000
    // to 1100 it stays at two and nothing is emitted.
    connect(&home, &HotelHomeState::viewportChanged, this, [this] {
        const int c = columns();
        if (c != m_columns) {
            m_columns = c;
            emit columnsChanged();
        }
    });
    // Set before any signal can arrive, so the first viewport change is compared with the real
    // count and not with 0.
    m_columns = columns();
    refresh();
    // The kept floors list is built before its first visit, with these rows; the kept floor view
    // with the first floor's, so the first floor opened only takes over its cards.
    m_floors.show(m_store);
    // With a floor already selected, refresh() has filled the floor view, and this must not put
    // the first floor's rooms over it.
    if (!selectedFloor() && !m_store.floors().empty()) {
        if (const std::optional<std::int64_t> first = truncatedInteger(FloorView(*m_store.floors().front()).id()))
            showFloor(*first, std::nullopt, QStringLiteral("all"));
    }
}

QString RoomsPage::view() const { return m_view; }

// Computed from the current viewport at each call; m_columns only remembers the last count
// announced.
int RoomsPage::columns() const { return roomColumns(m_home.viewport()); }

std::optional<std::int64_t> RoomsPage::selectedFloor() const { return idOf(m_home.selectedFloorId()); }

void RoomsPage::refresh()
{
    const std::optional<std::int64_t> floorId = selectedFloor();
    // A selected floor wins over the available-rooms mode, so that mode can stay set while a floor
    // is open and brings the overview back when the floor is left.
    const QString view = floorId ? QStringLiteral("floor")
                         : m_home.availableRoomsMode() ? QStringLiteral("overview")
                                                       : QStringLiteral("floors");

    // Only the view on screen follows the store. The floors list and the overview are kept,
    // hidden, with the rows they had, and catch up in one diff when shown again.
    // Wiped, they have nothing left to keep items for.
    const bool onScreen = m_home.page() == pageNumber(Page::Rooms);
    const bool wiped = m_store.floors().empty() && m_store.rooms().empty();
    if ((onScreen && view == QLatin1String("floors")) || wiped)
        m_floors.show(m_store);

    // Stays empty unless a room is focused, which clears the old search line as soon as the focus
    // goes.
    QString line;
    if (floorId) {
        const std::optional<std::int64_t> focused = idOf(m_home.focusedRoomId());
        showFloor(*floorId, focused, m_home.roomFilter());
        if (focused)
            line = QStringLiteral("نتيجة البحث عن: ") + m_home.roomSearchText().trimmed();
    } else if (wiped) {
        m_floorRooms.show(m_store, {}, true);
        // With no floor remembered, the next showFloor() treats its rooms as another floor's, even
        // if the floor has the same id as before.
        m_floorRowsOf.reset();
    }

    if ((onScreen && view == QLatin1String("overview")) || wiped) {
        RecordList listed;
        const std::optional<std::int64_t> capacity = idOf(m_home.availableCapacity());
        for (const RecordPtr &room : m_store.rooms()) {
            // A chosen capacity lists the rooms of that size whatever their status; without one,
            // only available rooms are listed.
            if (capacity ? capacityText(*room) == QString::number(*capacity)
                         : RoomView(*room).status() == RoomStatus::Available)
                listed.push_back(room);
        }
        m_overview.show(m_store, listed);
    }

    // The overview's title, subtitle and empty text depend on the row count and the capacity
    // alone, so "7/2" stands for the three of them and one signal covers them. It is built after
    // the rows are shown, because it reads their count.
    const QString overviewKey = QStringLiteral("%1/%2").arg(m_overview.count()).arg(m_home.availableCapacity().toString());
    update(this, m_searchLine, line, &RoomsPage::searchLineChanged);
    update(this, m_overviewKey, overviewKey, &RoomsPage::overviewChanged);

    // Taken before m_shownFloorId is overwritten. Going from floor 3 to floor 4 leaves the view at
    // "floor" and moves the remembered id to 4, so going back then names 4 as the floor that was
    // left.
    const QString leftFloorId = m_shownFloorId;
    m_shownFloorId = floorId ? QString::number(*floorId) : QString();
    if (view != m_view) {
        // Set before viewChanged, which also notifies returnFloorId. A change that does not start
        // from a floor clears it.
        m_returnFloorId = m_view == QLatin1String("floor") ? leftFloorId : QString();
        m_view = view;
        emit viewChanged();
    }
}

// The floor's view is kept from floor to floor, and so is its heading while no floor is open: the
// floor shown next changes only the cards' values, the title and the chips that differ.
void RoomsPage::showFloor(std::int64_t floorId, std::optional<std::int64_t> focused, const QString &filter)
{
    RecordList shown;
    QStringList capacities;
    QSet<QString> seen;  // a search of the list per room made many rooms quadratic
    for (const RecordPtr &room : m_store.rooms()) {
        if (roomVisible(*room, floorId, focused, filter))
            shown.push_back(room);
        // Capacities are gathered from the whole floor and not just the rooms shown, so choosing a
        // filter does not take away the chips for the others.
        if (truncatedInteger(RoomView(*room).floorId()) != floorId)
            continue;
        const QString capacity = capacityText(*room);
        if (!seen.contains(capacity)) {
            seen.insert(capacity);
            capacities << capacity;
        }
    }
    // Numbers come first and by value, so 2 stands before 10, which text order would reverse.
    // Capacities that are not numbers follow in text order.
    std::sort(capacities.begin(), capacities.end(), [](const QString &a, const QString &b) {
        bool aNumber = false, bNumber = false;
        const double x = a.toDouble(&aNumber), y = b.toDouble(&bNumber);
        if (aNumber != bNumber)
            return aNumber;
        return aNumber && x != y ? x < y : a < b;
    });
    QList<QPair<QString, QString>> values{{QStringLiteral("all"), QStringLiteral("الكل")}};
    for (const QVariant &option : statusOptions())
        values.append({option.toList().value(0).toString(), option.toList().value(1).toString()});
    for (const QString &capacity : capacities)
        values.append({QStringLiteral("capacity:") + capacity, people(capacity)});
    // Accents repeat after five chips: "all" has 0, the three statuses 1 to 3, the first capacity
    // 4 and the second 0 again.
    QVariantList chips;
    for (int i = 0; i < values.size(); ++i)
        chips.append(QVariantMap{{"value", values[i].first}, {"label", values[i].second}, {"accent", i % 5}});

    // The comparison needs the floor of the previous call, so m_floorRowsOf is updated only
    // afterwards.
    m_floorRooms.show(m_store, shown, floorId != m_floorRowsOf);
    m_floorRowsOf = floorId;
    update(this, m_floorTitle, QStringLiteral("غرف ") + QString::fromStdString(m_store.floorName(floorId)),
           &RoomsPage::floorTitleChanged);
    // chips() reads from the model, so the model is filled before the signal.
    if (chips != m_chipRows.chips()) {
        m_chipRows.show(chips);
        emit chipsChanged();
    }
}

// Each option pairs the stored status text with its label. showFloor() builds the status chips
// from this list as well, so its order is also theirs, and the text is what roomVisible()
// compares.
QVariantList RoomsPage::statusOptions()
{
    QVariantList options;
    for (RoomStatus s : {RoomStatus::Available, RoomStatus::Occupied, RoomStatus::Maintenance}) {
        const QString text = QString::fromLatin1(roomStatusText(s));
        options.append(QVariant(QVariantList{text, statusLabel(text)}));
    }
    return options;
}

QString RoomsPage::overviewTitle() const
{
    const std::optional<std::int64_t> k = idOf(m_home.availableCapacity());
    return k ? QStringLiteral("غرف بسعة %1 في جميع الطوابق").arg(people(*k))
             : QStringLiteral("الغرف المتاحة في جميع الطوابق");
}

QString RoomsPage::overviewSubtitle() const
{
    // The count is that of the rows last given to the overview, so number and list agree.
    const bool byCapacity = idOf(m_home.availableCapacity()).has_value();
    return QString::number(m_overview.count()) +
           (byCapacity ? QStringLiteral(" غرفة مطابقة في جميع الطوابق") : QStringLiteral(" غرفة متاحة حالياً"));
}

QString RoomsPage::overviewEmptyText() const
{
    return idOf(m_home.availableCapacity()) ? QStringLiteral("لا توجد غرف بهذه السعة")
                                            : QStringLiteral("لا توجد غرف متاحة حالياً");
}

RecordPtr RoomsPage::room(const QString &id) const { return findRecord(m_store.rooms(), id); }

RecordPtr RoomsPage::floor(const QString &id) const { return findRecord(m_store.floors(), id); }

// An id that is no longer stored leaves the view as it is. Opening a floor drops the focus, the
// filter and the overview's mode and capacity.
void RoomsPage::openFloor(const QString &floorId)
{
    const RecordPtr f = floor(floorId);
    if (!f)
        return;
    m_home.showRooms(qint64(truncatedInteger(FloorView(*f).id()).value_or(0)), {}, QStringLiteral("all"), false, {});
    m_home.scrollToTop();
}

// Clears the focused room, since with one set the floor would go on showing at most that room
// whatever chip is chosen.
void RoomsPage::chooseFilter(const QString &value)
{
    m_home.showRooms(m_home.selectedFloorId(), {}, value, m_home.availableRoomsMode(), m_home.availableCapacity());
}

void RoomsPage::showWholeFloor() { m_home.setFocusedRoomId({}); }

// Keeps the mode and capacity, so a floor opened with the overview's mode still set leads back to
// the overview. showFloors() resets them and ends at the floors list.
void RoomsPage::backToFloors()
{
    m_home.showRooms({}, {}, m_home.roomFilter(), m_home.availableRoomsMode(), m_home.availableCapacity());
}

void RoomsPage::showFloors() { m_home.showRooms({}, {}, QStringLiteral("all"), false, {}); }

void RoomsPage::findRoom()
{
    // Qualified because the member function of the same name hides the free one.
    const RoomSearch found = rivanta::findRoom(m_store.rooms(), m_home.roomSearchText());
    switch (found.kind) {
    case RoomSearch::Empty:
        m_toast.show(QStringLiteral("اكتب رقم الغرفة أو اسم النزيل أو السعة أولاً"));
        return;
    case RoomSearch::NotFound:
        m_toast.show(QStringLiteral("لم يتم العثور على غرفة أو نزيل أو سعة مطابقة"));
        return;
    case RoomSearch::Capacity:
        // No floor and the mode set to true is the combination for which refresh() picks the
        // overview.
        m_home.showRooms({}, {}, m_home.roomFilter(), true, qint64(found.capacity));
        break;
    case RoomSearch::Room:
        // The filter goes back to "all": under a filter for occupied rooms, roomVisible() would
        // hide an available room even though it is the focused one.
        m_home.showRooms(qint64(truncatedInteger(RoomView(*found.room).floorId()).value_or(0)),
                         qint64(truncatedInteger(RoomView(*found.room).id()).value_or(0)), QStringLiteral("all"), false, {});
        break;
    }
    m_home.scrollToTop();
    emit searchResultsShown();
}

void RoomsPage::addFloor()
{
    // The continuation drops the new floor's id to give a QFuture<void>. It does not run if adding
    // fails; the exception passes on to the report.
    m_toast.report(m_store.addFloor().then([](std::int64_t) {}), QStringLiteral("تمت إضافة الطابق الجديد"));
}

void RoomsPage::changeStatus(const QString &roomId, const QString &status)
{
    const RecordPtr r = room(roomId);
    m_toast.report(r ? m_store.changeStatus(r, status) : vanished(), QStringLiteral("تم تحديث حالة الغرفة"));
}

void RoomsPage::openRoomDialog(const QString &roomId)
{
    const RecordPtr r = roomId.isEmpty() ? nullptr : room(roomId);
    // An empty id means a new room, but a given id that finds nothing must not turn into one, so
    // no dialog opens.
    if (!roomId.isEmpty() && !r)
        return;
    // Fixed when the dialog opens and captured by value: a new room goes to the floor viewed at
    // that moment, even if the selection changes before it is saved.
    const std::optional<std::int64_t> floorId = r ? truncatedInteger(RoomView(*r).floorId()) : selectedFloor();
    // The callback reads the texts by these positions: 0 is the number, 1 the capacity, 2 the
    // price.
    const QList<FormDialogState::Field> fields{
        {QStringLiteral("رقم الغرفة"), r ? displayText(RoomView(*r).number()) : QString(), false},
        {QStringLiteral("سعة الغرفة (أشخاص)"), r ? displayText(RoomView(*r).capacity()) : QStringLiteral("1"), true},
        {QStringLiteral("سعر الليلة (دينار عراقي)"), r ? priceFieldText(RoomView(*r).price()) : QStringLiteral("85000"), true}};
    m_form.open(QStringLiteral("room-dialog"), r ? QStringLiteral("تعديل معلومات الغرفة") : QStringLiteral("إضافة غرفة"),
                fields, r ? QStringLiteral("حفظ التعديلات") : QStringLiteral("إضافة الغرفة"),
                [this, roomId, floorId](const QStringList &texts) {
                    // Looked up again on saving, as the room may have been deleted while the
                    // dialog was open. Without the check below, the null record would be passed on
                    // as if for a new room.
                    const RecordPtr edited = roomId.isEmpty() ? nullptr : room(roomId);
                    if (!roomId.isEmpty() && !edited)
                        return vanished();
                    // Checked before the parse calls below, so they see only texts the form
                    // accepts. A problem comes back as a failed operation carrying its message,
                    // like a refusal by the store.
                    if (const QString problem = roomFormProblem(texts.value(0), texts.value(1), texts.value(2));
                        !problem.isEmpty())
                        return startOperation([problem]() -> QFuture<void> { throw StoreError(problem); });
                    return m_store.saveRoom(edited, texts.value(0).trimmed(), parseRoomCapacity(texts.value(1)),
                                            parseRoomPrice(texts.value(2)), floorId);
                });
}

void RoomsPage::openRenameDialog(const QString &floorId)
{
    const RecordPtr f = floor(floorId);
    const std::optional<std::int64_t> id = f ? truncatedInteger(FloorView(*f).id()) : std::nullopt;
    // Covers both a floor that is gone and one whose id cannot be read, since its current name is
    // found by that id.
    if (!id)
        return;
    m_form.open(QStringLiteral("floor-name-dialog"), QStringLiteral("تعديل اسم الطابق"),
                {{QStringLiteral("اسم الطابق"), QString::fromStdString(m_store.floorName(*id)), false}},
                QStringLiteral("حفظ الاسم"), [this, floorId](const QStringList &texts) {
                    const RecordPtr renamed = floor(floorId);
                    return renamed ? m_store.renameFloor(renamed, texts.value(0)) : vanished();
                });
}

void RoomsPage::askDeleteRoom(const QString &roomId, QPointF windowPoint)
{
    const RecordPtr r = room(roomId);
    if (!r)
        return;
    m_deleteMenu.show(windowPoint,
                      {QStringLiteral("حذف الغرفة ") + displayText(RoomView(*r).number()),
                       QStringLiteral("هل تريد حذف هذه الغرفة؟ سيبقى سجل الإقامات السابقة محفوظاً."),
                       QStringLiteral("تم حذف الغرفة"), [this, roomId] {
                           // The menu may stay open for a while, so the room is looked up when the
                           // deletion is confirmed; one already gone ends as a failed operation.
                           const RecordPtr gone = room(roomId);
                           return gone ? m_store.deleteRoom(gone) : vanished();
                       }});
}

void RoomsPage::askDeleteFloor(const QString &floorId, QPointF windowPoint)
{
    const RecordPtr f = floor(floorId);
    const std::optional<std::int64_t> id = f ? truncatedInteger(FloorView(*f).id()) : std::nullopt;
    // Without a readable id there is no floor name to put in the question, so no menu is shown.
    if (!id)
        return;
    m_deleteMenu.show(windowPoint, {QStringLiteral("حذف ") + QString::fromStdString(m_store.floorName(*id)),
                                    QStringLiteral("سيتم حذف الطابق وجميع غرفه. تبقى سجلات الإقامات السابقة محفوظة."),
                                    QStringLiteral("تم حذف الطابق"), [this, floorId] {
                                        const RecordPtr gone = floor(floorId);
                                        return gone ? m_store.deleteFloor(gone) : vanished();
                                    }});
}

}  // namespace rivanta
