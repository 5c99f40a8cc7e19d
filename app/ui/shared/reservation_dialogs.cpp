/*
 * Runs the details and check-out dialogs of a reservation and the list of its paid days. Opening a
 * dialog keeps the record, and refresh() derives what is displayed from the store again on each
 * store change or clock tick, closing a dialog whose record has gone. Actions that lead out of the
 * details dialog copy the record, close the dialog, then hand the record on. A check-out runs as a
 * shared session: confirmCheckout starts it, checkoutSettled notes the outcome, and finishCheckout
 * opens the invoice and completes the dialog's opener, even if the dialog was closed meanwhile.
 */
#include "reservation_dialogs.h"

#include "store/hotel_store.h"
#include "store/numbers.h"
#include "store/store_error.h"
#include "ui/shared/accents.h"
#include "ui/shared/booking_ahead.h"
#include "ui/shared/delete_menu.h"
#include "ui/shared/formatters.h"
#include "common/futures.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/record_lookup.h"
#include "ui/shared/toast_service.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace rivanta {

namespace {

// These two keys travel to QML in each card's "type" and come back through openDocument, which
// ignores other strings; documentCardState takes anything but the invoice key as a receipt.
const QString kReceipt = QStringLiteral("receipt");
const QString kInvoice = QStringLiteral("invoice");

// The number of the stored document of `type`, from the store's cache of the record.
std::optional<QString> storedNumber(const Record &reservation, const QString &type)
{
    const std::optional<std::string> number = HotelStore::documentNumber(reservation, type);
    return number ? std::optional<QString>(QString::fromStdString(*number)) : std::nullopt;
}

}  // namespace

int bookingTileColumns(qreal sectionWidth)
{
    // The limit itself still gives one column: 560 is 1, 560.5 is 2.
    return sectionWidth > 560 ? 2 : 1;
}

bool documentCardInRow(qreal cardWidth)
{
    return cardWidth > 520;
}

// Works out one document card from the stay's status and the stored number. A checked-in guest
// without documents gets a receipt card ready to create and a disabled invoice card; before
// arrival both are disabled, each with its own line saying when it becomes available.
DocumentCardState documentCardState(const QString &status, const std::optional<QString> &documentNumber,
                                    const QString &type)
{
    const bool invoice = type == kInvoice;
    DocumentCardState card;
    card.title = invoice ? QStringLiteral("تسجيل خروج النزيل") : QStringLiteral("تسجيل دخول النزيل");
    const StayStatus stayStatus = stayStatusOf(status.toStdString());
    const bool ahead = isBookingAhead(stayStatus);
    // An invoice needs a completed check-out, while a receipt needs only that the stay is no
    // longer a booking ahead.
    const bool canCreate = invoice ? stayStatus == StayStatus::CheckedOut : !ahead;
    // An existing number takes the line whatever the status, but enabled below still follows the
    // status alone.
    if (documentNumber)
        card.line = QStringLiteral("رقم المستند: ") + *documentNumber;
    else if (canCreate)
        card.line = QStringLiteral("جاهز للإنشاء بصيغة PDF مع رمز QR");
    else if (ahead && !invoice)
        card.line = QStringLiteral("يتوفر عند تسجيل الوصول");
    else
        card.line = QStringLiteral("يتوفر تلقائيًا عند تسجيل المغادرة");
    card.primary = !documentNumber;
    card.buttonLabel = documentNumber ? QStringLiteral("عرض") : QStringLiteral("إنشاء");
    card.enabled = canCreate;
    return card;
}

QString reservationHeaderLine(const QString &room, const QString &status)
{
    QString state;
    switch (stayStatusOf(status.toStdString())) {
    case StayStatus::CheckedIn:
        state = QStringLiteral("داخل الفندق");
        break;
    case StayStatus::Reserved:
        state = QStringLiteral("محجوز");
        break;
    case StayStatus::Cancelled:
        state = QStringLiteral("ملغى");
        break;
    // Every status without its own case reads as departed, so a new status that means something
    // else needs a case here.
    default:
        state = QStringLiteral("تم تسجيل المغادرة");
    }
    return QStringLiteral("الغرفة ") + room + QStringLiteral(" · ") + state;
}

PaymentDaysModel::PaymentDaysModel(QObject *parent) : QAbstractListModel(parent)
{
}

int PaymentDaysModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

bool PaymentDaysModel::isPaid(std::int64_t day) const
{
    // The binary search relies on m_paid being sorted, which show() ensures before storing the
    // list.
    return std::binary_search(m_paid.begin(), m_paid.end(), day);
}

QVariant PaymentDaysModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return {};
    // Rows count from 0 and days from 1, so row 0 is day 1; show() makes the opposite step when it
    // reports a changed day.
    const int day = index.row() + 1;
    switch (role) {
    case DayRole:
        return day;
    case LabelRole:
        return QStringLiteral("اليوم ") + QString::number(day);
    case PriceRole:
        return m_price;
    case PaidRole:
        return isPaid(day);
    default:
        return {};
    }
}

QHash<int, QByteArray> PaymentDaysModel::roleNames() const
{
    return {{DayRole, "day"}, {LabelRole, "label"}, {PriceRole, "price"}, {PaidRole, "paid"}};
}

// Moves the list to a new length, price and set of paid days in the order views need: surplus rows
// go first, then the rows that stay are updated, then new rows are added at the end. Rows that
// stay are not rebuilt, and each add or remove is enclosed by its begin and end calls with m_count
// changed between them.
void PaymentDaysModel::show(std::int64_t days, const QString &price, std::vector<std::int64_t> paidDays)
{
    // A negative stay length gives no rows, and a length beyond int is capped, since model rows
    // are ints.
    const int count = int(std::clamp<std::int64_t>(days, 0, std::numeric_limits<int>::max()));
    // Sorted, unique and within 1 to count: the set difference below and isPaid() depend on the
    // order, and days outside the stay have no row. For 4 days, {3, 1, 3, 9} becomes {1, 3}.
    std::sort(paidDays.begin(), paidDays.end());
    paidDays.erase(std::unique(paidDays.begin(), paidDays.end()), paidDays.end());
    std::erase_if(paidDays, [count](std::int64_t day) { return day < 1 || day > count; });

    if (count < m_count) {
        beginRemoveRows({}, count, m_count - 1);
        m_count = count;
        // Paid days past the new end are dropped with their rows, otherwise the comparison below
        // would report them as moved.
        std::erase_if(m_paid, [count](std::int64_t day) { return day > count; });
        endRemoveRows();
    }
    const int kept = m_count;

    // Rows kept whose values moved: all of them for a new price, else only the days whose paid
    // flag changed (the symmetric difference of the two sorted lists).
    if (price != m_price) {
        m_price = price;
        m_paid = paidDays;
        if (kept > 0)
            emit dataChanged(index(0), index(kept - 1), {PriceRole, PaidRole});
    } else {
        std::vector<std::int64_t> moved;
        // With 3 rows kept and a fourth to come, {1, 2} against {1, 4} gives {2, 4}: day 2 is
        // announced as row 1, while day 4 is skipped because its row does not exist yet and is
        // read when inserted.
        std::set_symmetric_difference(m_paid.begin(), m_paid.end(), paidDays.begin(), paidDays.end(),
                                      std::back_inserter(moved));
        // Stored before any signal, because a view may read isPaid() again as soon as dataChanged
        // arrives.
        m_paid = paidDays;
        for (const std::int64_t day : moved) {
            if (day <= kept)
                emit dataChanged(index(int(day - 1)), index(int(day - 1)), {PaidRole});
        }
    }

    if (count > kept) {
        beginInsertRows({}, kept, count - 1);
        m_count = count;
        endInsertRows();
    }
    if (count != kept)
        emit countChanged();
}

ReservationDialogs::ReservationDialogs(HotelStore &store, HotelHomeState &home, ToastService &toast,
                                       DeleteMenuState &deleteMenu, QObject *parent)
    : QObject(parent), m_store(store), m_home(home), m_toast(toast), m_deleteMenu(deleteMenu)
{
    connect(&store, &HotelStore::changed, this, &ReservationDialogs::refresh);
    // A guest still in the hotel gets a new day row once another day has begun.
    connect(&home, &HotelHomeState::clockTickChanged, this, &ReservationDialogs::refresh);
    // A dialog dismissed by the user goes through the same close methods as one closed from code,
    // so the kept record and the opener are dealt with in one place.
    connect(&m_detailsDialog, &DialogState::dismissed, this, &ReservationDialogs::closeDetails);
    connect(&m_checkoutDialog, &DialogState::dismissed, this, &ReservationDialogs::closeCheckout);
    m_shown.labels = tileLabels();
}

ReservationDialogs::~ReservationDialogs() = default;

QStringList ReservationDialogs::sectionLabels()
{
    return {QStringLiteral("الحجز"), QStringLiteral("الدفعات"), QStringLiteral("المستندات")};
}

QStringList ReservationDialogs::sectionIcons()
{
    return {QStringLiteral("event_note"), QStringLiteral("payments"), QStringLiteral("description")};
}

// The order of these labels is shared with tileIcons(), aheadTileLabels() and the values in
// refresh(), which are paired by place; a tile added or moved in one must be changed in all of
// them.
QStringList ReservationDialogs::tileLabels()
{
    return {QStringLiteral("رقم الحجز"),        QStringLiteral("رقم الهاتف"),   QStringLiteral("رقم الهوية"),
            QStringLiteral("الغرفة والطابق"),   QStringLiteral("تاريخ الدخول"), QStringLiteral("تاريخ المغادرة"),
            QStringLiteral("عدد أيام الإقامة"), QStringLiteral("سعر اليوم")};
}

// The same eight places for a stay not yet begun: only the fifth, seventh and eighth labels
// differ, naming arrival, nights and the price per night.
QStringList ReservationDialogs::aheadTileLabels()
{
    return {QStringLiteral("رقم الحجز"),      QStringLiteral("رقم الهاتف"),   QStringLiteral("رقم الهوية"),
            QStringLiteral("الغرفة والطابق"), QStringLiteral("تاريخ الوصول"), QStringLiteral("تاريخ المغادرة"),
            QStringLiteral("عدد الليالي"),    QStringLiteral("سعر الليلة")};
}

QStringList ReservationDialogs::tileIcons()
{
    return {QStringLiteral("confirmation_number"),
            QStringLiteral("phone"),
            QStringLiteral("badge"),
            QStringLiteral("bed"),
            QStringLiteral("login"),
            QStringLiteral("logout"),
            QStringLiteral("calendar_today"),
            QStringLiteral("payments")};
}

// Compares the pointers, not the ids, so a record replaced by another object with the same id
// counts as gone and its dialog closes.
bool ReservationDialogs::stored(const RecordPtr &reservation) const
{
    const RecordList &all = m_store.reservations();
    return std::find(all.begin(), all.end(), reservation) != all.end();
}

void ReservationDialogs::openDetails(const QString &reservationId)
{
    if (const RecordPtr reservation = findRecord(m_store.reservations(), reservationId, LookFrom::Newest))
        reservationDetailsDialog(reservation);
}

void ReservationDialogs::openCheckout(const QString &reservationId)
{
    if (const RecordPtr reservation = findRecord(m_store.reservations(), reservationId, LookFrom::Newest))
        checkoutDialog(reservation);
}

void ReservationDialogs::askDelete(const QString &reservationId, QPointF windowPoint)
{
    const RecordPtr r = findRecord(m_store.reservations(), reservationId, LookFrom::Newest);
    if (!r)
        return;
    // The confirmed action keeps the id, not the record, and looks it up again when it runs,
    // because the stay may have been removed while the question was open.
    m_deleteMenu.show(windowPoint,
                      {QStringLiteral("حذف النزيل"),
                       QStringLiteral("هل تريد حذف ") + displayText(ReservationView(*r).guest()) +
                           QStringLiteral(" وجميع معلومات هذا الحجز من الجدول؟"),
                       QStringLiteral("تم حذف النزيل ومعلوماته"), [this, reservationId] {
                           const RecordPtr gone = findRecord(m_store.reservations(), reservationId, LookFrom::Newest);
                           return startOperation([&]() -> QFuture<void> {
                               // Thrown inside the operation's callable, so a vanished record is
                               // met at the same point as a deleteGuest that fails, rather than in
                               // the menu's own call.
                               if (!gone)
                                   throw std::runtime_error("reservation no longer stored");
                               return m_store.deleteGuest(gone);
                           });
                       }});
}

QFuture<void> ReservationDialogs::reservationDetailsDialog(const RecordPtr &reservation)
{
    // The record must be set before refresh(), which fills nothing without one; the contents are
    // then ready before the dialog opens. Each opening starts at the first section.
    m_details = reservation;
    setSection(0);
    refresh();
    return m_detailsDialog.open();
}

void ReservationDialogs::closeDetails()
{
    // With no record the dialog has already been closed, so a repeated call, such as one set off
    // by dismissed, does not finish the opener twice.
    if (!m_details)
        return;
    m_details.reset();
    m_detailsDialog.finish();
}

void ReservationDialogs::checkInShown()
{
    // A copy, because closeDetails() empties m_details. The flag tested next comes from the last
    // refresh, so the action is open only for a stay last displayed as reserved, and nothing
    // closes if no handler is set.
    const RecordPtr record = m_details;
    if (!record || !m_shown.bookedAhead || !m_checkIn)
        return;
    closeDetails();
    m_checkIn(record);
}

void ReservationDialogs::cancelShown()
{
    const RecordPtr record = m_details;
    if (!record || !m_shown.bookedAhead || !m_cancel)
        return;
    closeDetails();
    m_cancel(record);
}

void ReservationDialogs::expectedDepartureShown()
{
    const RecordPtr record = m_details;
    // Unlike check-in and cancelling, this one is for guests already in the hotel, so it tests the
    // other flag.
    if (!record || !m_shown.inHotel || !m_expectedDeparture)
        return;
    closeDetails();
    m_expectedDeparture(record);
}

void ReservationDialogs::setSection(int section)
{
    // Three sections, so 7 becomes 2 and -1 becomes 0; asking for the section already open emits
    // nothing.
    section = std::clamp(section, 0, 2);
    if (section == m_section)
        return;
    m_section = section;
    emit sectionChanged();
}

QString ReservationDialogs::checkoutQuestion(const Record &reservation)
{
    return QStringLiteral("هل تريد تسجيل خروج ") + displayText(ReservationView(reservation).guest()) + QStringLiteral(" من الغرفة ") +
           displayText(ReservationView(reservation).room()) + QStringLiteral("؟ ستتوقف تكلفة الإقامة عند هذه اللحظة.");
}

QString ReservationDialogs::owedText(const Record &reservation) const
{
    // Nothing owed, an overpaid stay and a balance that reads as no number all give an empty text,
    // so only a positive amount is mentioned.
    const double owed = numberOrZero(m_store.remaining(reservation));
    return owed > 0 ? QStringLiteral("المبلغ المتبقي: ") + money(owed) : QString();
}

// Brings both dialogs in line with the store. The check-out part comes first because that dialog
// can be open without any details, where the rest returns early. Signals are sent only when a text
// or value really differs, so the frequent clock ticks do not make QML bind everything again.
void ReservationDialogs::refresh()
{
    // A running check-out is left alone: it changes the very record its question is about, and
    // checkoutSettled() decides what happens to the dialog.
    if (showing(m_checkout) && !m_checkout->busy) {
        if (!stored(m_checkout->record)) {
            closeCheckout();
        } else {
            const QString question = checkoutQuestion(*m_checkout->record);
            const QString owed = owedText(*m_checkout->record);
            if (question != m_checkoutText || owed != m_checkoutOwed) {
                m_checkoutText = question;
                m_checkoutOwed = owed;
                emit checkoutChanged();
            }
        }
    }
    if (!m_details)
        return;
    // Holds the record for the whole method, as the references taken from it below must stay valid
    // even if m_details is reset.
    const RecordPtr record = m_details;
    if (!stored(record)) {
        closeDetails();
        return;
    }
    const Record &r = *record;
    const QString status = displayText(ReservationView(r).statusText());
    const QString room = displayText(ReservationView(r).room());
    const std::int64_t days = m_store.days(r);
    const QString price = money(numberOrZero(m_store.rate(r)));
    const Json &checkout = ReservationView(r).checkout();

    // Built from scratch each time, so flags and texts of the previous state, such as bookedAhead
    // after a check-in, cannot linger.
    Shown shown;
    shown.id = displayText(ReservationView(r).id());
    shown.guest = displayText(ReservationView(r).guest());
    shown.badge = badgeLetter(shown.guest);
    const std::optional<std::int64_t> id = truncatedInteger(ReservationView(r).id());
    // An id that does not read as an integer takes the first accent.
    shown.accent = id ? floorAccent(*id) : 0;
    shown.headerLine = reservationHeaderLine(room, status);
    shown.tiles = {displayText(ReservationView(r).bookingNumber()),
                   displayText(ReservationView(r).phone()),
                   displayText(ReservationView(r).idno()),
                   QStringLiteral("الغرفة ") + room + QStringLiteral(" · الطابق ") +
                       QString::number(m_store.reservationFloorNumber(r)),
                   date(displayText(ReservationView(r).checkin())),
                   checkout.is_null() || displayText(checkout).isEmpty() ? QStringLiteral("لم يسجل الخروج")
                                                                         : date(displayText(checkout)),
                   rivanta::days(days),
                   price};
    shown.labels = tileLabels();
    const StayStatus stayStatus = HotelStore::status(r);
    const std::optional<StayRange> range = m_store.stayRange(r);
    // A booking ahead has no real check-in or running cost yet, so its tiles are overwritten by
    // place with planned values, and a dash where the store gives no range.
    if (isBookingAhead(stayStatus)) {
        // Narrower than the branch it is in: of the statuses isBookingAhead() accepts, only
        // Reserved offers check-in and cancelling.
        shown.bookedAhead = stayStatus == StayStatus::Reserved;
        shown.labels = aheadTileLabels();
        const QString idno = displayText(ReservationView(r).idno());
        shown.tiles[2] = idno.trimmed().isEmpty() ? QStringLiteral("يُطلب عند الوصول") : idno;
        shown.tiles[4] = range ? typedDate(range->from) : QStringLiteral("-");
        shown.tiles[5] = range ? typedDate(range->to) : QStringLiteral("-");
        // Nights are the days between the two dates: from the 3rd to the 6th is 3.
        shown.tiles[6] = range ? nightsLabel(range->from.daysTo(range->to)) : QStringLiteral("-");
        // The price the room had when it was booked.
        shown.tiles[7] = money(numberOrZero(ReservationView(r).rate()));
    } else if (stayStatus == StayStatus::CheckedIn) {
        shown.inHotel = true;
        // An open range has no planned end, so the tile then keeps the text set above; a fixed one
        // displays the expected departure instead.
        if (range && !range->open)
            shown.tiles[5] = QStringLiteral("متوقعة ") + typedDate(range->to);
    }
    shown.remaining = money(numberOrZero(m_store.remaining(r)));
    for (const QString &type : {kReceipt, kInvoice}) {
        const DocumentCardState card = documentCardState(status, storedNumber(r, type), type);
        shown.cards.append(
            QVariantMap{{"type", type},
                        {"title", card.title},
                        {"line", card.line},
                        {"buttonLabel", card.buttonLabel},
                        {"primary", card.primary},
                        {"enabled", card.enabled},
                        {"icon", type == kReceipt ? QStringLiteral("receipt_long") : QStringLiteral("description")}});
    }

    // The day list has its own change signals, so it is updated apart from the comparison that
    // guards detailsChanged.
    m_days.show(days, price, m_store.paidDays(r));
    if (shown != m_shown) {
        m_shown = std::move(shown);
        emit detailsChanged();
    }
}

// Only asks the store for the change; the day rows are not touched here and move when refresh()
// next reads the paid days. A failure leaves them as they were and displays a toast.
void ReservationDialogs::setDayPaid(int day, bool paid)
{
    if (!m_details)
        return;
    const RecordPtr record = m_details;
    QPointer<ReservationDialogs> self(this);
    auto tell = [self](const QString &message) {
        if (self)
            self->m_toast.show(message);
    };
    startOperation([&] {
        return m_store.setDayPaid(record, day, paid);
    }).onFailed(this, [tell](const StoreError &error) {
          tell(error.message());
      }).onFailed(this, [tell] { tell(QStringLiteral("تعذر تحديث الدفعة")); });
}

void ReservationDialogs::openDocument(const QString &type)
{
    if (!m_details || (type != kReceipt && type != kInvoice))
        return;
    const RecordPtr record = m_details;
    // Checked again here against the record itself, so a card drawn before a status change cannot
    // open a document the stay does not allow.
    if (!documentCardState(displayText(ReservationView(*record).statusText()), storedNumber(*record, type), type).enabled)
        return;
    closeDetails();
    // One turn of the event loop first, so the dialog has closed before the preview opens.
    QPointer<ReservationDialogs> self(this);
    QTimer::singleShot(0, this, [self, record, type] {
        // The state is tested when the timer fires, not when it is set, since the home screen may
        // have been left in between.
        if (self && self->m_home.shown() && self->m_openDocument)
            startOperation([&] { return self->m_openDocument(record, type); });
    });
}

QFuture<void> ReservationDialogs::checkoutDialog(const RecordPtr &reservation)
{
    // An earlier question is closed before its session is replaced, so its opener is not left
    // waiting.
    if (showing(m_checkout))
        closeCheckout();
    // Shared, so that a running check-out keeps its record and flags after the dialog is closed or
    // another session takes its place.
    auto session = std::make_shared<Checkout>();
    session->record = reservation;
    m_checkout = session;
    m_checkoutText = checkoutQuestion(*reservation);
    m_checkoutOwed = owedText(*reservation);
    emit checkoutChanged();
    return m_checkoutDialog.open();
}

void ReservationDialogs::closeCheckout()
{
    const std::shared_ptr<Checkout> session = m_checkout;
    if (!showing(session))
        return;
    m_checkoutDialog.hide();
    emit checkoutChanged();
    // A check-out still running decides, when it settles, whether the invoice follows.
    if (!session->busy)
        finishCheckout(session);
}

void ReservationDialogs::confirmCheckout()
{
    const std::shared_ptr<Checkout> session = m_checkout;
    if (!showing(session) || session->busy)
        return;
    // Set before the store is called: it stops a second press from checking out twice and keeps
    // refresh() away from the dialog while the store changes.
    session->busy = true;
    emit checkoutChanged();
    QPointer<ReservationDialogs> self(this);
    auto settled = [self, session](const QString &toast, bool confirmed) {
        if (self)
            self->checkoutSettled(session, toast, confirmed);
    };
    startOperation([&] { return m_store.checkout(session->record); })
        .then(this, [settled] { settled(QStringLiteral("تم تسجيل الخروج وتثبيت التكلفة"), true); })
        // The guest has left in memory; only the write failed. The check-out stands, so the
        // invoice follows as after any other.
        .onFailed(this, [settled](const WriteError &error) { settled(error.message(), true); })
        .onFailed(this, [settled] { settled(QStringLiteral("تعذر تسجيل خروج النزيل"), false); });
}

// Three outcomes: a confirmed check-out closes the dialog if it is still open and finishes; a
// failed one whose dialog was already closed finishes without an invoice; a failed one still open
// stays, with busy cleared so that it can be tried again.
void ReservationDialogs::checkoutSettled(const std::shared_ptr<Checkout> &session, const QString &toast, bool confirmed)
{
    session->busy = false;
    session->confirmed = confirmed;
    m_toast.show(toast);
    const bool open = showing(session);
    if (confirmed || !open) {
        if (open) {
            m_checkoutDialog.hide();
            emit checkoutChanged();
        }
        finishCheckout(session);
    } else {
        emit checkoutChanged();
    }
}

void ReservationDialogs::finishCheckout(const std::shared_ptr<Checkout> &session)
{
    // A check-out replaced meanwhile had its opener completed by the new one.
    const bool current = m_checkout == session;
    if (current) {
        m_checkout.reset();
        emit checkoutChanged();
    }
    // The invoice depends on the session, not on whether it is current, so a confirmed check-out
    // that was replaced still opens its document; only the current one goes on to complete the
    // dialog's opener. Without an invoice a ready future stands in, and the opener has nothing to
    // wait for.
    const QFuture<void> invoice = session->confirmed && m_home.shown() && m_openDocument
                                      ? startOperation([&] { return m_openDocument(session->record, kInvoice); })
                                      : readyFuture();
    if (current)
        m_checkoutDialog.finishAfter(invoice);
}

}  // namespace rivanta
