/*
 * Keeps the reservations table current, searches it and runs the booking dialog. Store and view
 * signals lead to refresh, which shows either the whole list or the rows left by the search and
 * the current-guests filter. The search keeps one text of all reservations between queries and
 * rebuilds it only after a change. A booking session lives in m_booking from the dialog's opening
 * until its form closes: the capacity, room and departure choices write to it, and submitting
 * reads from it. Details, checkout and deletion go straight to the shared dialogs.
 */
#include "reservations_page.h"

#include "store/hotel_store.h"
#include "store/numbers.h"
#include "store/time_stamp.h"
#include "ui/shared/booking_ahead.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/formatters.h"
#include "common/futures.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/record_lookup.h"
#include "ui/shared/toast_service.h"
#include "ui/shared/reservation_dialogs.h"

#include <QPromise>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace rivanta {

namespace {

// Ends every searched field: a search box holds one line, so no query contains it and no match
// can run from one field into the next.
constexpr QChar kFieldEnd = u'\n';

bool checkedIn(const Record &reservation) { return ReservationView(reservation).status() == StayStatus::CheckedIn; }

}  // namespace

// Scans one joined text instead of each record, and maps every hit back to its reservation through
// m_ends. Rows come out in list order, each reservation once however many of its fields match. The
// text is in lower case and the query is used as given, so it has to arrive in lower case.
RecordList BookingSearch::filter(const RecordList &reservations, const QString &query)
{
    if (query.isEmpty())
        return reservations;
    if (query.contains(kFieldEnd))
        return {};
    // Both checks are needed: an edit inside a record leaves the list equal but moves the change
    // count, while the comparison notices another set or order of records.
    if (m_builtAt != Record::changeCount() || m_order != reservations)
        rebuild(reservations);
    RecordList rows;
    for (qsizetype at = m_text.indexOf(query); at >= 0;) {
        // Each entry of m_ends is the offset just past one reservation's text, so the first end
        // greater than the hit marks its owner. With ends 20 and 45, a hit at 19 belongs to the
        // first reservation and a hit at 20 to the second.
        const auto end = std::upper_bound(m_ends.begin(), m_ends.end(), at);
        rows.push_back(m_order[std::size_t(end - m_ends.begin())]);
        at = m_text.indexOf(query, *end);  // on from the next reservation's fields
    }
    return rows;
}

// Builds the new text, ends and versions beside the old ones, copying the slice of each unchanged
// reservation and reading fields only for the others. The old members are read throughout the
// loop, so they are replaced together only after it.
void BookingSearch::rebuild(const RecordList &reservations)
{
    // Where each record was in the last text. Most changes append, delete or edit in place, so
    // the old list is followed alongside; a record found elsewhere is looked up.
    std::unordered_map<const Record *, std::size_t> elsewhere;
    std::size_t next = 0;
    auto lastPlace = [&](const Record *record) -> std::optional<std::size_t> {
        // Looks at up to eight old places from the cursor, which steps over as many as seven
        // deleted records in a row. With next at 10, a record found at 12 moves the cursor to 13.
        for (std::size_t i = next; i < std::min(next + 8, m_order.size()); ++i) {
            if (m_order[i].get() == record) {
                next = i + 1;
                return i;
            }
        }
        // Filled at the first miss and then reused for the rest of this rebuild, so a plain edit
        // in place never pays for it.
        if (elsewhere.empty()) {
            for (std::size_t i = 0; i < m_order.size(); ++i)
                elsewhere.emplace(m_order[i].get(), i);
        }
        const auto found = elsewhere.find(record);
        return found == elsewhere.end() ? std::nullopt : std::optional(found->second);
    };
    QString text;
    text.reserve(m_text.size() + 256);
    std::vector<std::shared_ptr<const Json>> versions;
    versions.reserve(reservations.size());
    std::vector<qsizetype> ends;
    ends.reserve(reservations.size());
    for (const RecordPtr &reservation : reservations) {
        std::shared_ptr<const Json> version = reservation->version();
        const std::optional<std::size_t> last = lastPlace(reservation.get());
        // Compares the version pointers, not the contents, so it relies on an edit giving the
        // record a new version object. m_versions keeps the old objects alive, so an address
        // cannot have been reused.
        if (last && m_versions[*last] == version) {
            // With ends 20 and 45, the second reservation's slice starts at 20 and is 25 long,
            // field ends included.
            const qsizetype from = *last ? m_ends[*last - 1] : 0;
            text += QStringView(m_text).mid(from, m_ends[*last] - from);
        } else {
            for (const QString &field :
                 {displayText(ReservationView(*reservation).guest()), displayText(ReservationView(*reservation).idno()),
                  displayText(ReservationView(*reservation).phone()), displayText(ReservationView(*reservation).bookingNumber()),
                  documentNumberText(*reservation, "receipt"), documentNumberText(*reservation, "invoice")}) {
                QString lower = field.toLower();
                // A line break inside a field would otherwise pass for the end of that field.
                lower.replace(kFieldEnd, u' ');
                text += lower;
                text += kFieldEnd;
            }
        }
        versions.push_back(std::move(version));
        // Taken after the last field end. Even a reservation with blank fields adds its six
        // separators, so the ends strictly increase, as the binary search in filter needs.
        ends.push_back(text.size());
    }
    m_text = std::move(text);
    m_order = reservations;
    m_versions = std::move(versions);
    m_ends = std::move(ends);
    m_builtAt = Record::changeCount();
}

// Search results keep the order of the given list, while an unsearched list is reversed so that
// its last entry comes first. The guest filter applies to both.
RecordList bookingRows(const RecordList &reservations, BookingSearch &search, const QString &query, bool searched,
                       bool currentGuestsOnly)
{
    RecordList rows = searched ? search.filter(reservations, query) : reservations;
    if (currentGuestsOnly)
        std::erase_if(rows, [](const RecordPtr &reservation) { return !checkedIn(*reservation); });
    if (!searched)
        std::reverse(rows.begin(), rows.end());
    return rows;
}


// One opening of the booking dialog: the rooms available at that moment, the choices made so far
// and the lists QML shows for them. An empty chosenClass means all capacities. The candidates are
// not gathered again while the dialog is open.
struct ReservationsPage::Booking {
    RecordList candidates;
    std::optional<std::int64_t> chosenClass;
    QString chosenRoom, departureText;
    QVariantList chips, options;
};

ReservationsPage::ReservationsPage(HotelStore &store, HotelHomeState &home, ToastService &toast, FormDialogState &form,
                                   ReservationDialogs &dialogs, QObject *parent)
    : QObject(parent), m_store(store), m_home(home), m_toast(toast), m_form(form), m_dialogs(dialogs), m_rows(store)
{
    // The table's view is kept, hidden, while another page shows, with the rows it had: a hidden
    // table does no work for changes it cannot show, and catches up in one diff when it is shown
    // again, keeping the rows both lists share.
    connect(&store, &HotelStore::changed, this, [this] {
        if (shown())
            refresh();
        else if (m_store.reservations().empty() && m_rows.count() > 0)
            m_rows.show({});  // wiped: nothing left to keep items for
    });
    connect(&home, &HotelHomeState::viewChanged, this, [this] {
        if (shown())
            refresh();
    });
    connect(&home, &HotelHomeState::clockTickChanged, this, [this] {
        // A tick changes no reservation, so the same rows are handed back without filtering or
        // searching again.
        if (shown())
            m_rows.show(m_rows.rows());
        // Outside the shown() test, because an open dialog displays the time whichever page is
        // behind it.
        if (m_booking)
            emit checkinTextChanged();
    });
    // Runs even when another page shows: refresh does not test shown() itself, its callers above
    // do.
    refresh();
}

// Defined here, where Booking is complete; the owning pointer could not delete it from the
// header's forward declaration.
ReservationsPage::~ReservationsPage() = default;

bool ReservationsPage::shown() const { return m_home.page() == pageNumber(Page::Reservations); }

void ReservationsPage::refresh()
{
    const bool searched = m_home.bookingSearched();
    if (!searched && !m_home.currentGuestsOnly())
        m_rows.showNewestFirst(m_store.reservations());
    else
        m_rows.show(bookingRows(m_store.reservations(), m_search, m_home.bookingQuery(), searched,
                                m_home.currentGuestsOnly()));
    // The identity column and the empty-table texts depend on m_searched alone, so switching the
    // guest filter does not signal here.
    if (searched != m_searched) {
        m_searched = searched;
        emit viewChanged();
    }
}

bool ReservationsPage::identity() const { return m_searched; }

QString ReservationsPage::emptyTitle() const
{
    return m_searched ? QStringLiteral("لا توجد نتائج مطابقة") : QStringLiteral("لا توجد حجوزات بعد");
}

QString ReservationsPage::emptyMessage() const
{
    return m_searched ? QStringLiteral("جرّب البحث باسم آخر أو رقم هاتف أو رقم حجز.")
                      : QStringLiteral("ستظهر الحجوزات هنا بعد تسجيل أول نزيل.");
}

RecordPtr ReservationsPage::reservation(const QString &id) const
{
    return findRecord(m_store.reservations(), id, LookFrom::Newest);
}

void ReservationsPage::showAll() { m_home.setCurrentGuestsOnly(false); }

void ReservationsPage::openDetails(const QString &reservationId)
{
    m_dialogs.openDetails(reservationId);
}

void ReservationsPage::openCheckout(const QString &reservationId)
{
    m_dialogs.openCheckout(reservationId);
}

void ReservationsPage::askDelete(const QString &reservationId, QPointF windowPoint)
{
    m_dialogs.askDelete(reservationId, windowPoint);
}

// The booking dialog.

QString namingEmptyFields(const QString &message, const QStringList &labels, const QStringList &texts)
{
    // Recognised by its exact wording, which must stay the same as the message the store fails
    // with; other messages pass unchanged.
    if (message != QStringLiteral("يرجى إكمال البيانات"))
        return message;
    QStringList empty;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // value() gives an empty string past the end of the list, so a missing text counts as an
        // empty field.
        if (texts.value(i).trimmed().isEmpty())
            empty << labels[i];
    }
    return empty.isEmpty() ? message : message + QStringLiteral(": ") + empty.join(QStringLiteral("، "));
}

QFuture<void> ReservationsPage::bookingDialog()
{
    auto booking = std::make_unique<Booking>();
    for (const RecordPtr &room : m_store.rooms()) {
        if (RoomView(*room).status() == RoomStatus::Available)
            booking->candidates.push_back(room);
    }
    // Without a free room no form opens and no session starts; the caller gets a future that is
    // already finished.
    if (booking->candidates.empty()) {
        m_toast.show(QStringLiteral("لا توجد غرف متاحة حالياً"));
        return readyFuture();
    }
    m_booking = std::move(booking);
    // Needs m_booking to be set, or it returns at once. Called before the form opens so that the
    // chips, the options and a first chosen room are ready.
    chooseCapacity(QStringLiteral("all"));

    const QList<FormDialogState::Field> fields{
        {QStringLiteral("اسم النزيل"), {}, false, kGuestMax},
        {QStringLiteral("رقم الهوية"), {}, true, kIdnoMax},
        {QStringLiteral("رقم الهاتف"), {}, true, kPhoneMax},
    };
    // The address identifies this session: the callbacks below compare it with m_booking to learn
    // whether another dialog has taken its place.
    Booking *session = m_booking.get();
    QStringList labels;
    for (const FormDialogState::Field &field : fields)
        labels << field.label;
    QFuture<void> closed = m_form.open(
        QStringLiteral("booking-dialog"), QStringLiteral("تسجيل حجز جديد"), fields, QStringLiteral("تسجيل"),
        [this, session, labels](const QStringList &texts) -> QFuture<void> {
            // Has to come before any use of session, since replacing m_booking frees the object it
            // points to.
            if (m_booking.get() != session)
                throw std::runtime_error("booking dialog replaced");
            // Empty: the stay is open-ended, as before there were bookings ahead.
            QDate departure;
            if (!session->departureText.trimmed().isEmpty()) {
                const std::optional<QDate> typed = parseTypedDate(session->departureText);
                if (!typed)
                    throw StoreError(QStringLiteral("أدخل التاريخ بالصيغة يوم/شهر/سنة"));
                departure = *typed;
            }
            // Only a StoreError is reworded with the empty fields' labels; any other exception
            // travels on through the future.
            return m_store.book(texts.value(0), texts.value(1), texts.value(2), session->chosenRoom, departure)
                .onFailed([labels, texts](const StoreError &error) {
                    throw StoreError(namingEmptyFields(error.message(), labels, texts));
                });
        },
        QStringLiteral("يبدأ احتساب اليوم الأول فور تسجيل الدخول، ويُضاف يوم جديد كل 24 ساعة."),
        QStringLiteral("booking"));
    // Passing this as context runs the step in the page's thread and drops it if the page is gone.
    // The comparison keeps the closing of an earlier dialog from ending a newer session.
    return closed.then(this, [this, session] {
        if (m_booking.get() == session) {
            m_booking.reset();
            emit bookingChanged();
        }
    });
}

// Rebuilds the chips and the room options for one capacity, or for all of them, from the session's
// candidates. It also replaces the chosen room, so a choice made earlier does not survive a change
// of capacity.
void ReservationsPage::chooseCapacity(const QString &key)
{
    if (!m_booking)
        return;
    Booking &b = *m_booking;
    const std::optional<std::int64_t> parsed = parseDecimalInteger(key.toStdString());
    // A key that is not a number leaves the class empty too, which shows all rooms.
    b.chosenClass = key == QLatin1String("all") ? std::nullopt : parsed;

    // The set gives one chip per capacity in ascending order. A room whose capacity yields no
    // integer gets no chip and is listed only under "all".
    std::set<std::int64_t> classes;
    for (const RecordPtr &room : b.candidates) {
        if (const auto capacity = truncatedInteger(RoomView(*room).capacity()))
            classes.insert(*capacity);
    }
    b.chips.clear();
    b.chips.append(QVariantMap{{"key", "all"}, {"label", "كل السعات"}, {"chosen", !b.chosenClass}, {"accent", 0}});
    int position = 1;
    // Accents run 1, 2, 3, 4, 0 and then start over, so the fifth capacity shares accent 0 with
    // the "all" chip.
    for (std::int64_t capacity : classes) {
        b.chips.append(QVariantMap{{"key", QString::number(capacity)},
                                   {"label", people(capacity)},
                                   {"chosen", b.chosenClass == capacity},
                                   {"accent", position++ % 5}});
    }

    b.options.clear();
    // The earlier room may not belong to the new class; the first room that matches takes its
    // place below, and without a match it stays empty.
    b.chosenRoom.clear();
    const QDate today = m_store.today();
    for (const RecordPtr &room : b.candidates) {
        const RoomView r(*room);
        if (b.chosenClass && truncatedInteger(r.capacity()) != b.chosenClass)
            continue;
        const QString number = displayText(r.number());
        const std::optional<std::int64_t> floorId = truncatedInteger(r.floorId());
        const Json &price = r.price();
        QString label = QStringLiteral("غرفة ") + number + QStringLiteral(" · الطابق ") +
                              QString::number(floorId ? m_store.floorNumber(*floorId) : 0) + QStringLiteral(" · ") +
                              people(displayText(r.capacity())) + QStringLiteral(" · ") + money(numberOrZero(price)) +
                              QStringLiteral(" / ليلة");
        // A walk-in may stay only until the next arrival; the desk sees it before choosing.
        if (const std::optional<QDate> next = m_store.nextArrival(number, today))
            label += QStringLiteral(" · محجوزة من ") + typedDate(*next);
        if (b.chosenRoom.isEmpty())
            b.chosenRoom = number;
        // The outer QVariant keeps the pair as one item; a bare list would have its two values
        // appended separately.
        b.options.append(QVariant(QVariantList{number, label}));
    }
    emit bookingChanged();
    emit checkinTextChanged();
}

// Kept as typed and parsed only on submitting, so a half-typed date raises no error. No signal is
// sent.
void ReservationsPage::setDepartureText(const QString &text)
{
    if (m_booking)
        m_booking->departureText = text;
}

// The options stay as they are; a later chooseCapacity overrides this choice with its own first
// room.
void ReservationsPage::chooseRoom(const QString &number)
{
    if (!m_booking)
        return;
    m_booking->chosenRoom = number;
    emit bookingChanged();
}

// This and the two getters below give empty values without a session, which is what bindings read
// after the dialog closes.
QVariantList ReservationsPage::capacityChips() const { return m_booking ? m_booking->chips : QVariantList(); }

QVariantList ReservationsPage::roomOptions() const { return m_booking ? m_booking->options : QVariantList(); }

QString ReservationsPage::chosenRoom() const { return m_booking ? m_booking->chosenRoom : QString(); }

// Reads the clock at each call and stores nothing, so it needs checkinTextChanged on every tick to
// stay current on screen.
QString ReservationsPage::checkinText() const
{
    return date(QString::fromStdString(formatTimeStamp(m_store.clock().nowMicros())));
}

}  // namespace rivanta
