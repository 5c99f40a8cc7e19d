/*
 * Drives the dialog for booking a room ahead, and the check-in, cancelling and expected departure
 * of existing stays. While the booking dialog is open, a `Session` holds the chosen room and the
 * two dates as typed; the setters and steppers change those texts and then call `update`, which
 * works out the room list and the summary line again and emits `changed`. Submitting parses the
 * texts once more and hands them to the store, which may still refuse. The other actions first
 * test the stay's status, then go through a form, a confirmation or straight to the store,
 * depending on what is missing.
 */
#include "booking_ahead.h"

#include "common/futures.h"
#include "store/hotel_store.h"
#include "store/numbers.h"
#include "store/store_error.h"
#include "ui/shared/confirm_service.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/formatters.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/record_lookup.h"
#include "ui/shared/toast_service.h"

#include <QPointer>
#include <QRegularExpression>

namespace rivanta {

namespace {

constexpr int kGuestMax = 100, kIdnoMax = 40, kPhoneMax = 40;
const QString kDateUnreadable = QStringLiteral("أدخل التاريخ بالصيغة يوم/شهر/سنة");
const QString kNoRoomFree = QStringLiteral("لا توجد غرف متاحة في هذه الفترة");
const QString kCheckedIn = QStringLiteral("تم تسجيل الوصول");

// Western digits for Arabic-Indic and Eastern Arabic-Indic ones; everything else as it is.
QString westernDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Both digit blocks run from 0 to 9 in order, so the distance from the block's zero is the
        // digit: U+0663 minus U+0660 is 3, which becomes '3'.
        if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
    }
    return out;
}

// A name inside an Arabic sentence keeps its own direction, a Latin name included.
QString isolatedName(const QString &name)
{
    // U+2068 opens an isolate whose direction comes from its first strong letter, and U+2069
    // closes it. Both are needed, or the name would affect the order of the words after it.
    return QChar(0x2068) + name + QChar(0x2069);
}

}  // namespace

std::optional<QDate> parseTypedDate(const QString &text)
{
    // Day, month, four-digit year, with slash, hyphen or dot between them, mixed if need be:
    // "3-4/2025" is 3 April 2025. By default `\d` matches only Western digits here, which is why
    // the text is converted first.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})\\s*[/\\-.]\\s*(\\d{1,2})\\s*[/\\-.]\\s*(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = form.match(westernDigits(text));
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    // The pattern lets through days that do not exist, such as 31/02/2025; the calendar check
    // stops them.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString typedDate(QDate date)
{
    // Pads day and month to two digits, a form `parseTypedDate` reads back to the same date.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString exportedStatus(StayStatus status)
{
    switch (status) {
    case StayStatus::CheckedIn:
        return QStringLiteral("داخل الفندق");
    case StayStatus::Reserved:
        return QStringLiteral("محجوز");
    case StayStatus::Cancelled:
        return QStringLiteral("ملغى");
    default:
        return QStringLiteral("تم تسجيل المغادرة");
    }
}

QString exportedArrival(const Record &reservation)
{
    // A missing or unreadable date becomes an empty text rather than a failure.
    const std::optional<QDate> arrival = stayDateOf(ReservationView(reservation).arrival());
    return arrival ? QString::fromStdString(formatStayDate(*arrival)) : QString();
}

QString exportedDeparture(const Record &reservation)
{
    const std::optional<QDate> departure = stayDateOf(ReservationView(reservation).departure());
    return departure ? QString::fromStdString(formatStayDate(*departure)) : QString();
}

QString nightsLabel(qint64 nights)
{
    // Arabic counts one and two with words of their own, 3 to 10 with the plural, and from 11 with
    // the singular: 5 gives "5 ليالٍ", 12 gives "12 ليلة". Zero also takes the last form.
    if (nights == 1)
        return QStringLiteral("ليلة واحدة");
    if (nights == 2)
        return QStringLiteral("ليلتان");
    if (nights >= 3 && nights <= 10)
        return QString::number(nights) + QStringLiteral(" ليالٍ");
    return QString::number(nights) + QStringLiteral(" ليلة");
}

// The state of one open booking dialog. `m_session` is null when none is open, and the setters and
// steppers then do nothing.
struct BookingAhead::Session {
    // The dates are kept as typed, even when half written, so that the user's text is not
    // rewritten under the cursor; whoever needs a date parses them again.
    QString room, arrivalText, departureText, summary;
    QDate lastArrival;  // the last arrival typed whole, which a departure keeps its nights from
    // Each entry is a pair: the room's number, then the label to show.
    QVariantList options;
};

BookingAhead::BookingAhead(HotelStore &store, HotelHomeState &home, ToastService &toast, ConfirmService &confirm,
                           FormDialogState &form, QObject *parent)
    : QObject(parent), m_store(store), m_home(home), m_toast(toast), m_confirm(confirm), m_form(form)
{
    // Another booking may take a room while the dialog is open.
    connect(&store, &HotelStore::changed, this, [this] {
        // `update` dereferences the session without checking, so each caller must know there is
        // one.
        if (m_session)
            update();
    });
}

BookingAhead::~BookingAhead() = default;

QFuture<void> BookingAhead::bookingAheadDialog(const QString &room, QDate arrival)
{
    const QDate today = m_store.today();
    // An invalid day, such as one `open` could not parse, and a day already past both become
    // today.
    if (!arrival.isValid() || arrival < today)
        arrival = today;
    auto session = std::make_unique<Session>();
    session->room = room;
    session->arrivalText = typedDate(arrival);
    session->departureText = typedDate(arrival.addDays(1));
    session->lastArrival = arrival;
    // Replaces the session of a dialog still open, whose callbacks notice this by comparing
    // pointers. `update` follows at once, so the rooms and summary are ready before the form
    // opens.
    m_session = std::move(session);
    update();

    const QList<FormDialogState::Field> fields{
        {QStringLiteral("اسم النزيل"), {}, false, kGuestMax},
        {QStringLiteral("رقم الهاتف"), {}, true, kPhoneMax},
        {QStringLiteral("رقم الهوية"), {}, true, kIdnoMax},
    };
    Session *opened = m_session.get();
    QFuture<void> closed = m_form.open(
        QStringLiteral("booking-ahead-dialog"), QStringLiteral("حجز مسبق"), fields, QStringLiteral("حفظ الحجز"),
        [this, opened](const QStringList &texts) -> QFuture<void> {
            // `opened` may point to a session already destroyed, so it is compared with the
            // current one before anything is read from it.
            if (m_session.get() != opened)
                throw std::runtime_error("booking-ahead dialog replaced");
            const auto arrival = parseTypedDate(opened->arrivalText);
            const auto departure = parseTypedDate(opened->departureText);
            if (!arrival || !departure)
                throw StoreError(kDateUnreadable);
            // Without a room the cause is told here only when the dates form a range and none is
            // free. A departure not after the arrival goes on to `bookAhead` instead.
            if (opened->room.isEmpty() && opened->options.isEmpty() && *departure > *arrival)
                throw StoreError(kNoRoomFree);
            return m_store.bookAhead(texts.value(0), texts.value(1), texts.value(2), opened->room, *arrival,
                                     *departure);
        },
        QStringLiteral("يُحجز للنزيل من يوم وصوله حتى يوم مغادرته، ورقم الهوية اختياري حتى تسجيل الوصول."),
        QStringLiteral("ahead"), QStringLiteral("تم حفظ الحجز"));
    return closed.then(this, [this, opened] {
        // If another dialog has taken over meanwhile, its session must survive the closing of this
        // one.
        if (m_session.get() == opened) {
            m_session.reset();
            emit changed();
        }
    });
}

void BookingAhead::open(const QString &room, const QString &isoDay)
{
    bookingAheadDialog(room, QDate::fromString(isoDay, Qt::ISODate));
}

void BookingAhead::update()
{
    Session &s = *m_session;
    const auto arrival = parseTypedDate(s.arrivalText);
    const auto departure = parseTypedDate(s.departureText);
    // Only a departure after the arrival makes a range. Otherwise the range stays null and no room
    // is tested for overlap.
    const bool ranged = arrival && departure && *departure > *arrival;
    const StayRange range{ranged ? *arrival : QDate(), ranged ? *departure : QDate(), false};

    s.options.clear();
    bool chosenListed = false, chosenBusy = false;
    Json chosenPrice;
    QString first;
    Json firstPrice;
    for (const RecordPtr &room : m_store.rooms()) {
        const RoomView r(*room);
        const QString number = displayText(r.number());
        // Until the dates make a range every room is listed; the store has the last word. The
        // room chosen stays chosen when the days no longer suit it (the desk is told, rather than
        // the booking moved to another room unseen); other busy rooms are not offered.
        const bool busy = ranged && m_store.overlappingStay(number, range);
        const bool chosen = number == s.room;
        if (busy && !chosen)
            continue;
        // A room whose floor id is no usable number is still listed, with 0 as its floor.
        const std::optional<std::int64_t> floorId = truncatedInteger(r.floorId());
        QString label = QStringLiteral("غرفة ") + number + QStringLiteral(" · الطابق ") +
                        QString::number(floorId ? m_store.floorNumber(*floorId) : 0) + QStringLiteral(" · ") +
                        people(displayText(r.capacity())) + QStringLiteral(" · ") + money(numberOrZero(r.price())) +
                        QStringLiteral(" / ليلة");
        if (busy)
            label += QStringLiteral(" · محجوزة في هذه الفترة");
        s.options.append(QVariant(QVariantList{number, label}));
        // Remembers the first free room in the store's order, the fallback when the chosen one is
        // not in the list.
        if (first.isEmpty() && !busy) {
            first = number;
            firstPrice = r.price();
        }
        if (chosen) {
            chosenListed = true;
            chosenBusy = busy;
            chosenPrice = r.price();
        }
    }
    // Reached when no room was chosen yet or the chosen one has left the store. The first free
    // room takes its place, or an empty text when there is none; `chosenPrice` must change with
    // it, or the total would use the wrong price.
    if (!chosenListed) {
        s.room = first;
        chosenPrice = firstPrice;
    }
    if (!arrival || !departure) {
        s.summary = kDateUnreadable;
    } else if (!ranged) {
        s.summary = QStringLiteral("تاريخ المغادرة يجب أن يكون بعد تاريخ الوصول");
    } else {
        // From 03/04 to 06/04 is 3 nights, since the departure day is not counted; at a price of
        // 100 the total is 300. A busy room gets a warning in place of the total.
        const qint64 nights = arrival->daysTo(*departure);
        s.summary = nightsLabel(nights);
        if (chosenBusy)
            s.summary += QStringLiteral(" · الغرفة محجوزة في هذه الفترة");
        else if (!s.room.isEmpty())
            s.summary += QStringLiteral(" · المجموع ") + money(double(nights) * numberOrZero(chosenPrice));
        else
            s.summary += QStringLiteral(" · ") + kNoRoomFree;
    }
    emit changed();
}

void BookingAhead::chooseRoom(const QString &number)
{
    if (!m_session)
        return;
    // Stored unchecked: `update` replaces a number that matches no room.
    m_session->room = number;
    update();
}

void BookingAhead::setArrivalText(const QString &text)
{
    // An unchanged text stops here, so a field that writes back the value it was given causes no
    // further update.
    if (!m_session || m_session->arrivalText == text)
        return;
    // A departure the new arrival reaches moves on with it, keeping the nights.
    const QDate oldArrival = m_session->lastArrival;
    const auto arrival = parseTypedDate(text);
    const auto departure = parseTypedDate(m_session->departureText);
    m_session->arrivalText = text;
    if (arrival) {
        // With arrival on the 10th and departure on the 12th, moving the arrival to the 12th
        // reaches the departure, which moves to the 14th and keeps 2 nights. Moving it to the 11th
        // leaves the departure alone, with 1 night.
        if (oldArrival.isValid() && departure && *departure > oldArrival && *departure <= *arrival)
            m_session->departureText = typedDate(arrival->addDays(oldArrival.daysTo(*departure)));
        // Updated only by a readable date. While the arrival is half typed, the earlier one is
        // kept, so the nights can still be counted when the new date is complete.
        m_session->lastArrival = *arrival;
    }
    update();
}

void BookingAhead::setDepartureText(const QString &text)
{
    if (!m_session || m_session->departureText == text)
        return;
    // The arrival is not moved to fit; a departure on or before it shows up in the summary.
    m_session->departureText = text;
    update();
}

void BookingAhead::stepArrival(int days)
{
    if (!m_session)
        return;
    const auto arrival = parseTypedDate(m_session->arrivalText);
    // An unreadable arrival restarts at today, whatever the step.
    const QDate next = arrival ? arrival->addDays(days) : m_store.today();
    if (next < m_store.today())
        return;
    // Goes through the setter so that the departure moves along by the same rule as for typing.
    setArrivalText(typedDate(next));
}

void BookingAhead::stepDeparture(int days)
{
    if (!m_session)
        return;
    const auto arrival = parseTypedDate(m_session->arrivalText);
    const auto departure = parseTypedDate(m_session->departureText);
    // An unreadable departure restarts one night after the arrival, or tomorrow when the arrival
    // cannot be read either.
    QDate next = departure ? departure->addDays(days) : (arrival ? arrival->addDays(1) : m_store.today().addDays(1));
    // Keeps at least one night: with arrival on the 10th, a step back from the 11th does nothing.
    if (arrival && next <= *arrival)
        return;
    setDepartureText(typedDate(next));
}

QVariantList BookingAhead::roomOptions() const { return m_session ? m_session->options : QVariantList(); }
QString BookingAhead::chosenRoom() const { return m_session ? m_session->room : QString(); }
QString BookingAhead::arrivalText() const { return m_session ? m_session->arrivalText : QString(); }
QString BookingAhead::departureText() const { return m_session ? m_session->departureText : QString(); }
QString BookingAhead::summary() const { return m_session ? m_session->summary : QString(); }

// Check-in and cancelling.

QFuture<void> BookingAhead::runCheckIn(const RecordPtr &reservation)
{
    QPointer<BookingAhead> self(this);
    auto tell = [self](const QString &message) {
        if (self)
            self->m_toast.show(message);
    };
    // The order of the handlers matters: a `StoreError` carries a message for the user and is
    // shown as it is, while the one without a type catches whatever is left and would hide those
    // messages if it came first.
    return startOperation([&] { return m_store.checkIn(reservation); })
        .then(this, [tell] { tell(kCheckedIn); })
        .onFailed(this, [tell](const StoreError &error) { tell(error.message()); })
        .onFailed(this, [tell] { tell(QStringLiteral("تعذر تسجيل الوصول")); });
}

QFuture<void> BookingAhead::checkIn(const RecordPtr &reservation)
{
    // The stay may have been checked in or cancelled since the page drew it, so the status is read
    // again and anything but a reservation is left alone.
    if (!reservation || HotelStore::status(*reservation) != StayStatus::Reserved)
        return readyFuture();
    const QString guest = isolatedName(displayText(ReservationView(*reservation).guest()));
    const std::optional<StayRange> range = m_store.stayRange(*reservation);
    // A stay without a readable range is not treated as early.
    const bool early = range && range->from > m_store.today();
    const QString earlyLine = early ? QStringLiteral("موعد وصول ") + guest + QStringLiteral(" هو ") +
                                          typedDate(range->from) + QStringLiteral(".")
                                    : QString();
    // The identity left out when booking is asked for now, and the number and check-in go to the
    // store in one call. An early arrival is mentioned in the same form, so there is no second
    // question.
    if (displayText(ReservationView(*reservation).idno()).trimmed().isEmpty()) {
        const QList<FormDialogState::Field> fields{{QStringLiteral("رقم الهوية"), {}, true, kIdnoMax}};
        QString note = QStringLiteral("أدخل رقم هوية ") + guest + QStringLiteral(" لتسجيل وصوله.");
        if (early)
            note = earlyLine + QStringLiteral(" ") + note;
        return m_form.open(
            QStringLiteral("checkin-identity-dialog"), QStringLiteral("تسجيل الوصول"), fields,
            QStringLiteral("تسجيل الوصول"),
            [this, reservation](const QStringList &texts) { return m_store.checkIn(reservation, texts.value(0)); },
            note, {}, kCheckedIn);
    }
    if (early) {
        return m_confirm.ask(earlyLine + QStringLiteral(" هل تريد تسجيل وصوله الآن؟"), kCheckedIn,
                             QStringLiteral("تسجيل الوصول قبل موعده"),
                             [this, reservation] { return m_store.checkIn(reservation); },
                             QStringLiteral("تسجيل الوصول"), QStringLiteral("login"));
    }
    // Identity known and day reached: nothing to ask, so the outcome is told by `runCheckIn`
    // rather than by a dialog.
    return runCheckIn(reservation);
}

void BookingAhead::checkIn(const QString &reservationId)
{
    // An id that matches no stay is ignored silently.
    if (const RecordPtr reservation = findRecord(m_store.reservations(), reservationId, LookFrom::Newest))
        checkIn(reservation);
}

QFuture<void> BookingAhead::cancel(const RecordPtr &reservation)
{
    // Only a stay not yet begun can be cancelled here; a guest already in the hotel is left alone.
    if (!reservation || HotelStore::status(*reservation) != StayStatus::Reserved)
        return readyFuture();
    return m_confirm.ask(QStringLiteral("هل تريد إلغاء هذا الحجز؟"), QStringLiteral("تم إلغاء الحجز"),
                         QStringLiteral("إلغاء الحجز"), [this, reservation] { return m_store.cancelBooking(reservation); },
                         QStringLiteral("إلغاء الحجز"), QStringLiteral("event_busy"));
}

QFuture<void> BookingAhead::expectedDepartureDialog(const RecordPtr &reservation)
{
    if (!reservation || HotelStore::status(*reservation) != StayStatus::CheckedIn)
        return readyFuture();
    const std::optional<QDate> known = stayDateOf(ReservationView(*reservation).departure());
    const QList<FormDialogState::Field> fields{
        {QStringLiteral("تاريخ المغادرة المتوقع"), known ? typedDate(*known) : QString(), true, 10}};
    return m_form.open(
        QStringLiteral("expected-departure-dialog"), QStringLiteral("تاريخ المغادرة المتوقع"), fields,
        QStringLiteral("حفظ"),
        [this, reservation](const QStringList &texts) -> QFuture<void> {
            // Stays invalid when the field is left empty, which the dialog's note offers for a
            // departure not known yet. A text that is there but cannot be read is refused instead,
            // so a typing error does not pass for an empty field.
            QDate departure;
            if (!texts.value(0).trimmed().isEmpty()) {
                const std::optional<QDate> typed = parseTypedDate(texts.value(0));
                if (!typed)
                    throw StoreError(kDateUnreadable);
                departure = *typed;
            }
            return m_store.setExpectedDeparture(reservation, departure);
        },
        QStringLiteral("يُحجز للنزيل ما قبل هذا اليوم، وتُتاح الغرفة للحجز المسبق منه. اتركه فارغاً إن لم يُعرف بعد."),
        {}, QStringLiteral("تم حفظ تاريخ المغادرة"));
}

void BookingAhead::cancel(const QString &reservationId)
{
    if (const RecordPtr reservation = findRecord(m_store.reservations(), reservationId, LookFrom::Newest))
        cancel(reservation);
}

}  // namespace rivanta
