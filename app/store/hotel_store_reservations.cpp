// Reservations: booking, check-out, deletion and the documents of a stay.

#include "hotel_store.h"

#include "store/hotel_store_internal.h"
#include "store/numbers.h"
#include "store/time_stamp.h"

#include <algorithm>
#include <limits>

namespace rivanta {

namespace {

// Carries a stay from booking to departure and files its documents inside the reservation record.
// A stay is created by a booking, later edits change its status in place, and the room record
// mirrors a guest in the hotel through its own `status` and `guest`. Operations that can refuse do
// so before they change a record or counter, by returning a failed future; a stay in the wrong
// status gives a finished future and no change. Booking, check-out and deletion also patch the
// stay index they fetched before the change and hand it to keepIndexes ahead of save(), while the
// other edits leave it to be built again.
const QString kIncomplete = QStringLiteral("يرجى إكمال البيانات");
const QString kRoomUnavailable = QStringLiteral("الغرفة غير متاحة حالياً");
const QString kUnknownDocument = QStringLiteral("نوع المستند غير معروف");
const QString kHotelDetailsMissing = QStringLiteral("أكمل معلومات الفندق من صفحة الإعدادات أولاً");
const QString kNotCheckedOut = QStringLiteral("يتوفر تسجيل خروج النزيل بعد تسجيل المغادرة");
const QString kCannotIssue = QStringLiteral("تعذر إنشاء المستند");

const QString kRoomBooked = QStringLiteral("الغرفة محجوزة في هذه الفترة");
const QString kDepartureNotAfterArrival = QStringLiteral("تاريخ المغادرة يجب أن يكون بعد تاريخ الوصول");
const QString kArrivalPast = QStringLiteral("لا يمكن الحجز في تاريخ مضى");

// A hotel still carrying this name counts as unnamed: issueDocument refuses it just as it refuses
// a blank name.
const char *const kDefaultHotelName = "اسم الفندق";

// The room keeps its own copy of the guest's name, so both fields are reset in one edit; changing
// the status alone would leave the old name on a free room. Saving is left to the caller.
void freeRoom(Record &room)
{
    room.edit([](Json &r) {
        r["status"] = roomStatusText(RoomStatus::Available);
        r["guest"] = "";
    });
}

// Ids are creation times in microseconds; two creations in the same microsecond (or a clock set
// back) must still get distinct ids, since records are deleted by id.
// `ceiling`: an id no stay's id is above (see StayIndex::idCeiling), when known.
std::int64_t freshId(std::int64_t now, const RecordList &records, std::optional<std::int64_t> ceiling)
{
    // Strictly above: with a ceiling of 500, the time 501 is free without a look at the list,
    // while at 500 a stay may hold that very id and the search below has to run.
    if (ceiling && now > *ceiling)
        return now;
    std::int64_t id = now;
    // With stays 100 and 101 and a clock at 100, the third pass returns 102. Each step up looks
    // through the whole list again, because stays are not ordered by id.
    for (;;) {
        // Through the stays' kept facts: reading every stay's id from its record would take a
        // lock and a lookup per stay, a booking's largest cost at ten years of stays.
        const bool taken = std::any_of(records.begin(), records.end(), [id](const RecordPtr &r) {
            const Json &stored = r->facts<detail::ReservationFacts>().id;
            // Whole numbers compared as such, as Json's own comparison does, without its dispatch.
            return stored.is_number_integer() ? stored.get<std::int64_t>() == id : stored == id;
        });
        if (!taken)
            return id;
        ++id;
    }
}

}  // namespace

// Books a guest who arrives now: the stay is written as checked in and its room as occupied in the
// same call. An invalid `departure` means that no date was given, not that the input is wrong.
QFuture<void> HotelStore::book(const QString &guest, const QString &idno, const QString &phone, const QString &room,
                               QDate departure)
{
    const QString name = guest.trimmed();
    if (name.isEmpty() || idno.trimmed().isEmpty() || phone.trimmed().isEmpty())
        return detail::failedFuture(kIncomplete);
    // A room that no longer exists is as unavailable as an occupied one.
    const std::string number = room.toStdString();
    // The number is wrapped as JSON text before the key is made, so it can match only a room whose
    // `number` is stored as text.
    const RecordPtr *found = findRoom(detail::roomKey(Json(number)));
    if (!found || RoomView(**found).status() != RoomStatus::Available)
        return detail::failedFuture(kRoomUnavailable);
    // A reference of its own, since `found` points into storage this method does not own and the
    // room is edited further down.
    const RecordPtr chosen = *found;
    const QDate arrival = today();
    // A stay covers at least one night: for an arrival on the 10th, the 11th is the first
    // departure accepted.
    if (departure.isValid() && departure <= arrival)
        return detail::failedFuture(kDepartureNotAfterArrival);
    // Without an expected departure the stay is open-ended, so it may not reach a booking ahead.
    if (overlappingStay(room, StayRange{arrival, departure, !departure.isValid()}))
        return detail::failedFuture(kRoomBooked);
    // Right after the overlap check: kept right below across this booking.
    detail::StayIndex *stays = currentStayIndex();
    // Both indexes are fetched before the new record exists. Creating or editing a record moves
    // Record::changeCount(), by which an index is judged out of date, so from here on they have to
    // be patched, not fetched again.
    detail::RoomIndex *rooms = currentRoomIndex();

    const std::int64_t now = m_clock.nowMicros();
    Json reservation = Json::object();
    reservation["id"] = freshId(now, m_reservations, stays ? stays->idCeiling : std::nullopt);
    reservation["guest"] = name.toStdString();
    reservation["idno"] = idno.trimmed().toStdString();
    reservation["phone"] = phone.trimmed().toStdString();
    reservation["room"] = number;
    // Floor and price are copied into the stay, so a later edit of the room's price leaves the
    // rate stored here as it was.
    reservation["floorId"] = (*chosen)["floorId"];
    reservation["rate"] = (*chosen)["price"];
    reservation["checkin"] = formatTimeStamp(now);
    // A null `checkout` is what marks the stay as open in ReservationFacts.
    reservation["checkout"] = nullptr;
    reservation["status"] = stayStatusText(StayStatus::CheckedIn);
    reservation["paidDays"] = Json::array();
    reservation["paidAt"] = Json::object();
    reservation["documents"] = Json::object();
    // Without a date the key is left out altogether, the same form setExpectedDeparture leaves
    // when it clears one.
    if (departure.isValid())
        reservation["departure"] = formatStayDate(departure);
    // Worked out from the reservation itself, so it comes after the other fields are filled in.
    reservation["bookingNumber"] = _bookingNumber(reservation);
    // `reservation` is moved from here; the new record is reached through the back of the list.
    m_reservations.push_back(makeRecord(std::move(reservation)));

    chosen->edit([&](Json &r) {
        r["status"] = roomStatusText(RoomStatus::Occupied);
        r["guest"] = name.toStdString();
    });
    if (stays)
        stays->add(m_reservations.back().get());
    // Comes after the last record change of the booking, so that the indexes handed over take in
    // both the new stay and the room's edit.
    keepIndexes(stays, rooms);
    return save();
}

// Unlike book(), this needs both dates but accepts a blank `idno`, which checkIn asks for later.
// The room record is not edited: it may hold another guest until the arrival day.
QFuture<void> HotelStore::bookAhead(const QString &guest, const QString &phone, const QString &idno,
                                    const QString &room, QDate arrival, QDate departure)
{
    const QString name = guest.trimmed();
    if (name.isEmpty() || phone.trimmed().isEmpty() || !arrival.isValid() || !departure.isValid())
        return detail::failedFuture(kIncomplete);
    if (departure <= arrival)
        return detail::failedFuture(kDepartureNotAfterArrival);
    // Arriving today is allowed; only earlier days are refused.
    if (arrival < today())
        return detail::failedFuture(kArrivalPast);
    // A room under maintenance today may be ready by then; the calendar shows the clash.
    const std::string number = room.toStdString();
    const RecordPtr *found = findRoom(detail::roomKey(Json(number)));
    if (!found)
        return detail::failedFuture(kRoomUnavailable);
    if (overlappingStay(room, StayRange{arrival, departure, false}))
        return detail::failedFuture(kRoomBooked);
    detail::StayIndex *stays = currentStayIndex();
    detail::RoomIndex *rooms = currentRoomIndex();

    Json reservation = Json::object();
    reservation["id"] = freshId(m_clock.nowMicros(), m_reservations, stays ? stays->idCeiling : std::nullopt);
    reservation["guest"] = name.toStdString();
    reservation["idno"] = idno.trimmed().toStdString();
    reservation["phone"] = phone.trimmed().toStdString();
    reservation["room"] = number;
    reservation["floorId"] = (**found)["floorId"];
    reservation["rate"] = (**found)["price"];
    // Stays null until the guest turns up. The planned day lives in `arrival`, and checkIn stamps
    // the real time here.
    reservation["checkin"] = nullptr;
    reservation["checkout"] = nullptr;
    reservation["status"] = stayStatusText(StayStatus::Reserved);
    reservation["arrival"] = formatStayDate(arrival);
    reservation["departure"] = formatStayDate(departure);
    reservation["paidDays"] = Json::array();
    reservation["paidAt"] = Json::object();
    reservation["documents"] = Json::object();
    reservation["bookingNumber"] = _bookingNumber(reservation);
    m_reservations.push_back(makeRecord(std::move(reservation)));
    if (stays)
        stays->add(m_reservations.back().get());
    keepIndexes(stays, rooms);
    return save();
}

// Turns a booking ahead into a stay in the hotel. Calling it again after success changes nothing,
// because the status is no longer Reserved.
QFuture<void> HotelStore::checkIn(const RecordPtr &reservation, const QString &idno)
{
    if (status(*reservation) != StayStatus::Reserved)
        return readyFuture();
    const QString storedIdno = displayText((*reservation)["idno"]).trimmed();
    const QString givenIdno = idno.trimmed();
    // The booking may have been taken without an identity number; one from either source is
    // enough.
    if (storedIdno.isEmpty() && givenIdno.isEmpty())
        return detail::failedFuture(kIncomplete);
    // The key is made from the stored value itself, so a room number kept as a JSON number is
    // looked up as a number.
    const RecordPtr *found = findRoom(detail::roomKey((*reservation)["room"]));
    // Here the room's present status counts, unlike in bookAhead: the guest needs it today.
    if (!found || RoomView(**found).status() != RoomStatus::Available)
        return detail::failedFuture(kRoomUnavailable);
    const RecordPtr room = *found;
    // From today on: an early arrival must not run into another stay before the booked days.
    const QDate from = today();
    const std::optional<QDate> departure = reservation->facts<detail::ReservationFacts>().departure;
    // A missing or unreadable departure is refused along with one that has come. For a booking
    // from the 10th to the 12th, check-in on the 11th passes with the range 11 to 12, and on the
    // 12th it fails.
    if (!departure || *departure <= from)
        return detail::failedFuture(kDepartureNotAfterArrival);
    // The reservation is passed along so that its own booking is not taken for the clash.
    if (overlappingStayOn(detail::roomKey((*reservation)["room"]), StayRange{from, *departure, false},
                          reservation.get()))
        return detail::failedFuture(kRoomBooked);

    const std::string guest = displayText((*reservation)["guest"]).toStdString();
    reservation->edit([&](Json &r) {
        r["status"] = stayStatusText(StayStatus::CheckedIn);
        r["checkin"] = formatTimeStamp(m_clock.nowMicros());
        // A number given now replaces the stored one; a blank one leaves it alone.
        if (!givenIdno.isEmpty())
            r["idno"] = givenIdno.toStdString();
    });
    room->edit([&](Json &r) {
        r["status"] = roomStatusText(RoomStatus::Occupied);
        r["guest"] = guest;
    });
    return save();
}

// The record stays in the list with its new status and a time stamp, unlike in deleteGuest. No
// room is freed, since booking ahead did not mark one as occupied.
QFuture<void> HotelStore::cancelBooking(const RecordPtr &reservation)
{
    if (status(*reservation) != StayStatus::Reserved)
        return readyFuture();
    reservation->edit([&](Json &r) {
        r["status"] = stayStatusText(StayStatus::Cancelled);
        r["cancelledAt"] = formatTimeStamp(m_clock.nowMicros());
    });
    return save();
}

// Moves the expected departure of a guest in the hotel, or clears it when `departure` is invalid,
// which makes the stay open-ended.
QFuture<void> HotelStore::setExpectedDeparture(const RecordPtr &reservation, QDate departure)
{
    if (status(*reservation) != StayStatus::CheckedIn)
        return readyFuture();
    const std::optional<StayRange> stay = stayRange(*reservation);
    const QDate from = stay ? stay->from : today();
    if (departure.isValid() && departure <= from)
        return detail::failedFuture(kDepartureNotAfterArrival);
    // With a guest in since the 5th and today the 8th, the 5th fails the check above, the 7th
    // fails this one, and the 8th passes.
    if (departure.isValid() && departure < today())
        return detail::failedFuture(kArrivalPast);
    // Clearing the date can fail too: an open-ended stay runs into a later booking of the same
    // room.
    if (overlappingStayOn(detail::roomKey((*reservation)["room"]), StayRange{from, departure, !departure.isValid()},
                          reservation.get()))
        return detail::failedFuture(kRoomBooked);
    reservation->edit([&](Json &r) {
        if (departure.isValid())
            r["departure"] = formatStayDate(departure);
        else
            r.erase("departure");
    });
    return save();
}

QFuture<void> HotelStore::checkout(const RecordPtr &reservation)
{
    if (ReservationView(*reservation).status() != StayStatus::CheckedIn)
        return readyFuture();
    // Look the room up first: the edit below replaces the reservation's version.
    const RecordPtr *room = findRoom(detail::roomKey((*reservation)["room"]));
    // Null when the room is gone, which must not stop the check-out.
    const RecordPtr roomRecord = room ? *room : nullptr;
    // A guest who has left holds her room no longer: her entry goes from the stay index.
    detail::StayIndex *stays = currentStayIndex();
    detail::RoomIndex *rooms = currentRoomIndex();
    // Taken out before the edit, while the stay still reads as checked in. If the index had no
    // entry for it, the index does not match the data and is not carried over.
    if (stays && !stays->remove(reservation.get()))
        stays = nullptr;
    reservation->edit([&](Json &r) {
        r["checkout"] = formatTimeStamp(m_clock.nowMicros());
        r["status"] = stayStatusText(StayStatus::CheckedOut);
    });
    // Older data can name a room that is gone; the guest still leaves.
    if (roomRecord)
        freeRoom(*roomRecord);
    // Checked out, the stay holds no room, so this only takes its id into the ceiling.
    if (stays)
        stays->add(reservation.get());
    keepIndexes(stays, rooms);
    return save();
}

// Removes the stay from the data for good, whatever its status.
QFuture<void> HotelStore::deleteGuest(const RecordPtr &reservation)
{
    // The stays removed leave the stay index; the ids left stay under its ceiling.
    detail::StayIndex *stays = currentStayIndex();
    detail::RoomIndex *rooms = currentRoomIndex();
    // Only a guest still in the hotel frees the room: for a past stay, it may belong to someone
    // else by now.
    if (ReservationView(*reservation).status() == StayStatus::CheckedIn) {
        if (const RecordPtr *room = findRoom(detail::roomKey((*reservation)["room"])))
            freeRoom(**room);
    }
    // A copy, because the record it is read from may be erased during the loop.
    const Json id = (*reservation)["id"];
    std::erase_if(m_reservations, [&](const RecordPtr &r) {
        // Other records with an equal id go too. A null id matches just the given record;
        // otherwise deleting one stay without an id would take every such stay with it.
        if (r != reservation && (id.is_null() || (*r)["id"] != id))
            return false;
        // Done while the record is still alive, as the index holds plain pointers. A false result
        // is normal here: a stay that holds no room has no entry.
        if (stays)
            stays->remove(r.get());
        return true;
    });
    keepIndexes(stays, rooms);
    return save();
}

std::optional<Json> HotelStore::documentFor(const Record &reservation, const QString &type)
{
    const Json &documents = reservation["documents"];
    if (!documents.is_object())
        return std::nullopt;
    const auto it = documents.find(type.toStdString());
    if (it == documents.end() || !it->is_object())
        return std::nullopt;
    return *it;
}

// For the two known types the number comes from the facts kept with the record, which spares
// copying a whole document with its hotel details.
std::optional<std::string> HotelStore::documentNumber(const Record &reservation, const QString &type)
{
    const auto &facts = reservation.facts<detail::ReservationFacts>();
    if (type == QLatin1String("receipt"))
        return facts.receiptNumber;
    if (type == QLatin1String("invoice"))
        return facts.invoiceNumber;
    // Any other key still answers as documentFor does.
    const auto document = documentFor(reservation, type);
    if (!document || !document->contains("number") || (*document)["number"].is_null())
        return std::nullopt;
    return textOf((*document)["number"]);
}

// Issues a document once per type and stay. It is a snapshot: hotel, guest and figures are copied
// in, so later edits elsewhere do not alter it.
QFuture<Json> HotelStore::issueDocument(const RecordPtr &reservation, const QString &type)
{
    const bool invoice = type == QLatin1String("invoice");
    if (!invoice && type != QLatin1String("receipt"))
        return detail::failedFuture<Json>(kUnknownDocument);
    // Asking again returns the stored document under its first number and uses up no new one.
    if (auto existing = documentFor(*reservation, type))
        return readyFuture(std::move(*existing));
    const QString hotelName = displayText(m_hotelInfo->json().value("name", Json())).trimmed();
    if (hotelName.isEmpty() || hotelName == QString::fromUtf8(kDefaultHotelName))
        return detail::failedFuture<Json>(kHotelDetailsMissing);
    // An invoice needs the final length of the stay; a receipt can be issued in any status.
    if (invoice && ReservationView(*reservation).status() != StayStatus::CheckedOut)
        return detail::failedFuture<Json>(kNotCheckedOut);

    // A reference, so that the increment below reaches the store's own counter. Receipts and
    // invoices are numbered separately.
    std::int64_t &counter = invoice ? m_nextInvoiceNumber : m_nextReceiptNumber;
    // A counter at the top of its range has no next number to give.
    if (counter == std::numeric_limits<std::int64_t>::max())
        return detail::failedFuture<Json>(kCannotIssue);
    // Taken after the last refusal, so a refused request leaves no gap. With the counter at 7,
    // this document gets 7 and the next one 8.
    const std::int64_t taken = counter++;
    const std::int64_t now = m_clock.nowMicros();
    const std::string typeKey = type.toStdString();
    // Refers to the record's current version, which the edit at the end replaces; everything read
    // through it is read before that.
    const Json &r = reservation->json();
    auto field = [&r](const char *key) { return r.value(key, Json()); };

    Json document = Json::object();
    document["type"] = typeKey;
    // The year comes from the same instant as `issuedAt`, so the two agree even at the turn of a
    // year.
    document["number"] = formatDocumentNumber(typeKey, localYear(now), taken);
    document["issuedAt"] = formatTimeStamp(now);
    // A stay stored without a booking number gets one worked out for the document; the reservation
    // itself is not given it.
    document["bookingNumber"] = field("bookingNumber").is_null() ? Json(_bookingNumber(r)) : field("bookingNumber");
    document["hotel"] = m_hotelInfo->json();
    document["guest"] = field("guest");
    document["identity"] = field("idno");
    document["phone"] = field("phone");
    document["room"] = field("room");
    document["floor"] = reservationFloorNumber(*reservation);
    document["checkin"] = field("checkin");
    document["status"] = field("status");
    if (invoice) {
        // The figures as the details dialog shows them at this moment.
        const std::int64_t stayDays = days(*reservation);
        const Json dayRate = rate(*reservation);
        const std::int64_t paidCount = std::int64_t(paidDays(*reservation).size());
        document["checkout"] = field("checkout");
        document["days"] = stayDays;
        document["rate"] = dayRate;
        // Three days at 85000 give a total of 255000; with two of them paid, `paid` is 170000.
        document["total"] = detail::multiplyNumber(stayDays, dayRate);
        document["paid"] = detail::multiplyNumber(paidCount, dayRate);
    }

    reservation->edit([&](Json &changed) {
        // Starts from the documents already there, so an invoice keeps the receipt beside it; a
        // missing or malformed value is replaced by an empty object.
        Json documents =
            changed.contains("documents") && changed["documents"].is_object() ? changed["documents"] : Json::object();
        documents[typeKey] = document;
        changed["documents"] = std::move(documents);
    });
    // The document is captured by value because the save may finish after this method has
    // returned. If the save fails, the caller gets its exception in place of the document.
    return save().then([document] { return document; });
}

}  // namespace rivanta
