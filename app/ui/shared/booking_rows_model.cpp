#include "booking_rows_model.h"

#include "store/hotel_store.h"
#include "store/numbers.h"
#include "ui/shared/booking_ahead.h"
#include "ui/shared/formatters.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>
#include <vector>

namespace rivanta {

namespace {

bool checkedIn(const Record &reservation) { return ReservationView(reservation).status() == StayStatus::CheckedIn; }

QString statusLabelOf(StayStatus status)
{
    switch (status) {
    case StayStatus::CheckedIn:
        return QStringLiteral("داخل الفندق");
    case StayStatus::Reserved:
        return QStringLiteral("محجوز");
    case StayStatus::Cancelled:
        return QStringLiteral("ملغى");
    default:
        return QStringLiteral("تم الخروج");
    }
}

QString statusKindOf(StayStatus status)
{
    switch (status) {
    case StayStatus::CheckedIn:
        return QString::fromLatin1(roomStatusText(RoomStatus::Occupied));
    case StayStatus::Reserved:
        return QString::fromLatin1(stayStatusText(StayStatus::Reserved));
    case StayStatus::Cancelled:
        return QString::fromLatin1(stayStatusText(StayStatus::Cancelled));
    default:
        return QString::fromLatin1(roomStatusText(RoomStatus::Available));
    }
}

// `after` with `before` reaching it by removals only (or `before` from `after`): true when each
// record of `part` appears in `whole` in the same order.
bool isSubsequence(RecordList::const_iterator part, RecordList::const_iterator partEnd,
                   RecordList::const_iterator whole, RecordList::const_iterator wholeEnd)
{
    // Takes the first match each time and steps past it, so one entry of `whole` never serves two
    // of `part`. {B, D} is found in {A, B, C, D}; {D, B} is not, as nothing follows D. An empty
    // `part` always passes.
    for (; part != partEnd; ++part) {
        while (whole != wholeEnd && *whole != *part)
            ++whole;
        if (whole == wholeEnd)
            return false;
        ++whole;
    }
    return true;
}

}  // namespace

QString documentNumberText(const Record &reservation, const char *type)
{
    const std::optional<std::string> number = HotelStore::documentNumber(reservation, QLatin1String(type));
    return number ? QString::fromStdString(*number) : QString();
}

QStringList bookingColumnTitles(bool identity)
{
    QStringList titles{QStringLiteral("النزيل"),  QStringLiteral("رقم الهاتف"),     QStringLiteral("الغرفة"),
                       QStringLiteral("الدخول"),  QStringLiteral("الأيام"),         QStringLiteral("الحالة"),
                       QStringLiteral("المبلغ المتبقي"), QStringLiteral("تسجيل الدخول"), QString()};
    // Moves each later title up by one; columnSizes() drops the same position when the column is
    // hidden.
    if (identity)
        titles.insert(1, QStringLiteral("رقم الهوية"));
    return titles;
}

namespace {

// A column's width for its content whole (cell insets of 15 included) and its share of the rest.
struct ColumnSize {
    qreal need;
    qreal share;
};

// In the order of bookingColumnTitles(true).
constexpr ColumnSize kColumnSizes[] = {
    {236, 6},  // guest: avatar and a name of 24 letters, Arabic or Latin
    {106, 2},  // identity: 12 digits
    {118, 2},  // phone: 14 characters
    {64, 0.5},  // room: its title
    {90, 0.5},  // check-in date
    {54, 0.5},  // days
    {88, 1},  // status badge
    {132, 3},  // amount: "9,999 ألف دينار عراقي"
    {102, 1},  // receipt number
    {70, 1},  // check-out link
};
// The widths above add up to 1060, or 954 without the identity column, so this floor decides only
// when that column is hidden.
constexpr qreal kTableFloor = 960;

// A cell's insets: 15 on either side.
constexpr qreal kCellInsets = 30;

// The least the guest keeps when other columns take its room: the avatar and some 12 letters.
constexpr qreal kGuestFloor = 170;

std::vector<ColumnSize> columnSizes(bool identity, const QList<qreal> &textWidths)
{
    std::vector<ColumnSize> sizes(std::begin(kColumnSizes), std::end(kColumnSizes));
    qreal grown = 0;
    for (qsizetype i = 1; i < textWidths.size() && i < qsizetype(sizes.size()); ++i) {
        if (textWidths[i] <= 0 || (i == 1 && !identity))
            continue;
        const qreal need = std::max(sizes[size_t(i)].need, std::ceil(textWidths[i]) + kCellInsets);
        grown += need - sizes[size_t(i)].need;
        sizes[size_t(i)].need = need;
    }
    // The name gives up what the wider texts took (it shows whole in a tooltip), so the table
    // needs no more room than before until the guest is down to its floor.
    sizes.front().need = std::max(kGuestFloor, sizes.front().need - grown);
    if (!identity)
        sizes.erase(sizes.begin() + 1);
    return sizes;
}

}  // namespace

qreal bookingTableMinimum(bool identity, const QList<qreal> &textWidths)
{
    qreal needs = 0;
    for (const ColumnSize &size : columnSizes(identity, textWidths))
        needs += size.need;
    return std::max(kTableFloor, needs);
}

QList<qreal> bookingColumnEdges(qreal tableWidth, bool identity, const QList<qreal> &textWidths)
{
    const std::vector<ColumnSize> sizes = columnSizes(identity, textWidths);
    qreal needs = 0, shares = 0;
    for (const ColumnSize &size : sizes) {
        needs += size.need;
        shares += size.share;
    }
    tableWidth = std::max<qreal>(0, tableWidth);
    const qreal spare = std::max<qreal>(0, tableWidth - needs);
    const qreal scale = tableWidth < needs ? tableWidth / needs : 1;
    QList<qreal> edges{0};
    for (const ColumnSize &size : sizes)
        edges << edges.back() + size.need * scale + spare * size.share / shares;
    // Sums of reals drift; the last edge is the table's end exactly.
    edges.back() = tableWidth;
    return edges;
}

BookingRowsModel::BookingRowsModel(const HotelStore &store, QObject *parent)
    : QAbstractListModel(parent), m_store(store)
{
}

// A flat list: rows have no children of their own.
int BookingRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QHash<int, QByteArray> BookingRowsModel::roleNames() const
{
    return {{ReservationId, "reservationId"}, {Guest, "guest"},         {Initial, "initial"},
            {Idno, "idno"},                   {Phone, "phone"},         {Room, "room"},
            {Checkin, "checkin"},             {Days, "days"},           {CheckedIn, "checkedIn"},
            {Remaining, "remaining"},         {Receipt, "receipt"},     {Summary, "summary"},
            {StatusLabel, "statusLabel"},     {StatusKind, "statusKind"}};
}

QVariant BookingRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Record &r = *m_rows[size_t(index.row())];
    // A booking ahead shows its arrival where a stay shows its check-in, and its nights as its days.
    const StayStatus status = HotelStore::status(r);
    const std::optional<StayRange> ahead =
        isBookingAhead(status) ? m_store.stayRange(r) : std::optional<StayRange>();
    auto checkinText = [&] { return ahead ? typedDate(ahead->from) : date(displayText(ReservationView(r).checkin())); };
    auto daysCount = [&] { return ahead ? qlonglong(ahead->from.daysTo(ahead->to)) : qlonglong(m_store.days(r)); };
    switch (role) {
    case ReservationId:
        return displayText(ReservationView(r).id());
    case Guest:
        return displayText(ReservationView(r).guest());
    case Initial:
        return badgeLetter(displayText(ReservationView(r).guest()));
    case Idno:
        return displayText(ReservationView(r).idno());
    case Phone:
        return displayText(ReservationView(r).phone());
    case Room:
        return displayText(ReservationView(r).room());
    case Checkin:
        return checkinText();
    case Days:
        return daysCount();
    case StatusLabel:
        return statusLabelOf(status);
    case StatusKind:
        return statusKindOf(status);
    case CheckedIn:
        return checkedIn(r);
    case Remaining: {
        const Json remaining = m_store.remaining(r);
        return money(numberOrZero(remaining));
    }
    case Receipt:
        return documentNumberText(r, "receipt");
    case Summary: {
        const QStringList titles = bookingColumnTitles(false);
        const QString receipt = documentNumberText(r, "receipt");
        const QStringList cells{
            titles[1] + u' ' + displayText(ReservationView(r).phone()),
            titles[2] + u' ' + displayText(ReservationView(r).room()),
            (ahead ? QStringLiteral("الوصول") : titles[3]) + u' ' + checkinText(),
            titles[4] + u' ' + QString::number(daysCount()),
            statusLabelOf(status),
            titles[6] + u' ' + data(index, Remaining).toString(),
            titles[7] + u' ' + (receipt.isEmpty() ? QStringLiteral("غير صادر") : receipt),
        };
        return cells.join(QStringLiteral("، "));
    }
    default:
        return {};
    }
}

QVariant BookingRowsModel::value(int row, const QByteArray &role) const
{
    // An unknown role name becomes -1 and a row out of range an invalid index; data() answers both
    // with an empty value.
    return data(index(row), roleNames().key(role, -1));
}

void BookingRowsModel::show(RecordList rows)
{
    const int before = count();
    // The common changes are one stay booked or deleted, or a search narrowing or widening the
    // list: trim what both lists share at either end, then the middle is removals only,
    // insertions only, or (after a while hidden) both; rows that changed places are replaced.
    size_t head = 0;
    while (head < m_rows.size() && head < rows.size() && m_rows[head] == rows[head])
        ++head;
    size_t tail = 0;
    while (tail < m_rows.size() - head && tail < rows.size() - head &&
           m_rows[m_rows.size() - 1 - tail] == rows[rows.size() - 1 - tail])
        ++tail;
    const auto newBegin = rows.cbegin() + long(head), newEnd = rows.cend() - long(tail);
    const auto oldMiddle = [&] { return std::pair{m_rows.cbegin() + long(head), m_rows.cend() - long(tail)}; };

    // Removals, in runs, from the end so earlier rows keep their places.
    const auto removeRuns = [&](auto gone) {
        for (size_t i = m_rows.size() - tail; i > head;) {
            if (!gone(i - 1)) {
                --i;
                continue;
            }
            size_t first = i - 1;
            while (first > head && gone(first - 1))
                --first;
            beginRemoveRows({}, int(first), int(i - 1));
            m_rows.erase(m_rows.begin() + long(first), m_rows.begin() + long(i));
            m_measures.erase(m_measures.begin() + long(first), m_measures.begin() + long(i));
            endRemoveRows();
            i = first;
        }
    };

    if (const auto [oldBegin, oldEnd] = oldMiddle(); isSubsequence(newBegin, newEnd, oldBegin, oldEnd)) {
        // Walking both forward, a row is gone when it is not the next one still wanted.
        std::vector<bool> dropped(m_rows.size());
        auto wanted = newBegin;
        for (size_t i = head; i < m_rows.size() - tail; ++i) {
            if (wanted != newEnd && *wanted == m_rows[i])
                ++wanted;
            else
                dropped[i] = true;
        }
        removeRuns([&](size_t i) { return bool(dropped[i]); });
    } else {
        if (!isSubsequence(oldBegin, oldEnd, newBegin, newEnd)) {
            std::unordered_set<const Record *> kept;
            kept.reserve(size_t(newEnd - newBegin));
            for (auto row = newBegin; row != newEnd; ++row)
                kept.insert(row->get());
            removeRuns([&](size_t i) { return !kept.contains(m_rows[i].get()); });
        }
        if (const auto [keptBegin, keptEnd] = oldMiddle(); isSubsequence(keptBegin, keptEnd, newBegin, newEnd)) {
            // Insertions, in runs, walking forward.
            size_t at = head;
            for (auto next = newBegin; next != newEnd;) {
                if (at < m_rows.size() - tail && m_rows[at] == *next) {
                    ++at;
                    ++next;
                    continue;
                }
                auto runEnd = next;
                while (runEnd != newEnd && !(at < m_rows.size() - tail && m_rows[at] == *runEnd))
                    ++runEnd;
                const int count = int(runEnd - next);
                beginInsertRows({}, int(at), int(at) + count - 1);
                m_rows.insert(m_rows.begin() + long(at), next, runEnd);
                m_measures.insert(m_measures.begin() + long(at), size_t(count), Measure{});
                endInsertRows();
                at += size_t(count);
                next = runEnd;
            }
        } else {
            if (keptEnd != keptBegin) {
                beginRemoveRows({}, int(head), int(m_rows.size() - tail) - 1);
                m_rows.erase(m_rows.begin() + long(head), m_rows.end() - long(tail));
                m_measures.erase(m_measures.begin() + long(head), m_measures.end() - long(tail));
                endRemoveRows();
            }
            if (newEnd != newBegin) {
                beginInsertRows({}, int(head), int(head) + int(newEnd - newBegin) - 1);
                m_rows.insert(m_rows.begin() + long(head), newBegin, newEnd);
                m_measures.insert(m_measures.begin() + long(head), size_t(newEnd - newBegin), Measure{});
                endInsertRows();
            }
        }
    }
    if (!m_rows.empty())
        emit dataChanged(index(0), index(count() - 1));
    if (count() != before)
        emit countChanged();
    findWidest();
}

void BookingRowsModel::showNewestFirst(const RecordList &oldestFirst)
{
    // A few bookings since the list was last shown, or none (a change to a stay in place).
    constexpr size_t kFew = 16;
    const size_t total = oldestFirst.size(), shown = m_rows.size();
    if (total >= shown && total - shown <= kFew) {
        const size_t added = total - shown;
        bool same = true;
        for (size_t i = 0; same && i < shown; ++i)
            same = m_rows[i].get() == oldestFirst[total - 1 - added - i].get();
        if (same) {
            const int before = count();
            if (added) {
                beginInsertRows({}, 0, int(added) - 1);
                m_rows.insert(m_rows.begin(), oldestFirst.rbegin(), oldestFirst.rbegin() + long(added));
                m_measures.insert(m_measures.begin(), added, Measure{});
                endInsertRows();
            }
            if (!m_rows.empty())
                emit dataChanged(index(0), index(count() - 1));
            if (count() != before)
                emit countChanged();
            findWidest();
            return;
        }
    }
    show(RecordList(oldestFirst.rbegin(), oldestFirst.rend()));
}

void BookingRowsModel::measure(Measure &m, const Record &r) const
{
    const auto length = [](const Json &value) {
        return value.is_string() ? value.get_ref<const std::string &>().size() : size_t(displayText(value).size());
    };
    m.version = r.versionPointer();
    m.staying = checkedIn(r);
    m.idno = length(ReservationView(r).idno());
    m.phone = length(ReservationView(r).phone());
    m.room = length(ReservationView(r).room());
    m.remaining = std::abs(numberOrZero(m_store.remaining(r)));
    m.days = m_store.days(r);
}

void BookingRowsModel::findWidest()
{
    // The longest stored texts, and the largest sum and stay: only those are formatted.
    size_t longest[3] = {0, 0, 0};  // rows of the longest identity, phone and room
    double most = 0;
    std::int64_t days = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Each row's record is read for its version: ask for those ahead early, since at a long
        // history that read, not the comparisons, is what the pass costs.
        if (constexpr size_t kAhead = 16; i + kAhead < m_rows.size())
            __builtin_prefetch(m_rows[i + kAhead].get());
        Measure &m = m_measures[i];
        const Record &r = *m_rows[i];
        if (m.staying || m.version != r.versionPointer())
            measure(m, r);
        if (m.idno > m_measures[longest[0]].idno)
            longest[0] = i;
        if (m.phone > m_measures[longest[1]].phone)
            longest[1] = i;
        if (m.room > m_measures[longest[2]].room)
            longest[2] = i;
        most = std::max(most, m.remaining);
        days = std::max(days, m.days);
    }
    QStringList widest(10);
    if (!m_rows.empty()) {
        widest[1] = displayText(ReservationView(*m_rows[longest[0]]).idno());
        widest[2] = displayText(ReservationView(*m_rows[longest[1]]).phone());
        widest[3] = displayText(ReservationView(*m_rows[longest[2]]).room());
        widest[4] = date(displayText(ReservationView(*m_rows.front()).checkin()));
        widest[5] = QString::number(days);
        widest[7] = money(most);
    }
    if (widest != m_widest) {
        m_widest = widest;
        emit widestChanged();
    }
}

}  // namespace rivanta
