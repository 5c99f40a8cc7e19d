#pragma once

// Named, read-only access to the records the store keeps. A record holds every key it was loaded
// with, in order; these views only read it, so the keys and status texts are spelled here and in
// the store, nowhere else. A view holds a reference: it lives no longer than the record it reads.

#include "store/json.h"
#include "store/record.h"
#include "store/stay.h"

#include <string>
#include <string_view>

namespace rivanta {

// A room's `status`, read from and written as its stored text through these two functions only.
// A text the program does not know reads as Unknown, and the record keeps it as written.
enum class RoomStatus { Available, Occupied, Maintenance, Unknown };

RoomStatus roomStatusOf(std::string_view text);
RoomStatus roomStatusOf(const Json &value);
inline RoomStatus roomStatusOf(const std::string &text) { return roomStatusOf(std::string_view(text)); }
inline RoomStatus roomStatusOf(const char *text) { return roomStatusOf(std::string_view(text)); }
// The stored text; Unknown has none and gives "".
const char *roomStatusText(RoomStatus status);

// Every kind of record's `id`, by which pages find it again.
inline const Json &idOf(const Record &record) { return record["id"]; }

// A stay: a guest in the hotel or gone, or a booking ahead.
class ReservationView {
public:
    explicit ReservationView(const Record &record) : m_record(record) {}

    const Json &id() const { return m_record["id"]; }
    const Json &bookingNumber() const { return m_record["bookingNumber"]; }
    const Json &guest() const { return m_record["guest"]; }
    const Json &phone() const { return m_record["phone"]; }
    const Json &idno() const { return m_record["idno"]; }
    const Json &room() const { return m_record["room"]; }
    const Json &floorId() const { return m_record["floorId"]; }
    const Json &statusText() const { return m_record["status"]; }
    StayStatus status() const { return stayStatusOf(statusText()); }
    // Local time stamps of arriving and leaving (`checkout` null while the guest is in).
    const Json &checkin() const { return m_record["checkin"]; }
    const Json &checkout() const { return m_record["checkout"]; }
    // Calendar dates of a booking ahead ("yyyy-MM-dd"); `departure` is also the expected one.
    const Json &arrival() const { return m_record["arrival"]; }
    const Json &departure() const { return m_record["departure"]; }
    const Json &rate() const { return m_record["rate"]; }

private:
    const Record &m_record;
};

class RoomView {
public:
    explicit RoomView(const Record &record) : m_record(record) {}

    const Json &id() const { return m_record["id"]; }
    const Json &number() const { return m_record["number"]; }
    const Json &floorId() const { return m_record["floorId"]; }
    const Json &capacity() const { return m_record["capacity"]; }
    const Json &price() const { return m_record["price"]; }
    const Json &guest() const { return m_record["guest"]; }
    const Json &statusText() const { return m_record["status"]; }
    RoomStatus status() const { return roomStatusOf(statusText()); }

private:
    const Record &m_record;
};

class FloorView {
public:
    explicit FloorView(const Record &record) : m_record(record) {}

    const Json &id() const { return m_record["id"]; }
    const Json &number() const { return m_record["number"]; }
    const Json &name() const { return m_record["name"]; }

private:
    const Record &m_record;
};

// The hotel's own details, printed on its documents.
class HotelInfoView {
public:
    explicit HotelInfoView(const Record &record) : m_record(record) {}

    const Json &name() const { return m_record["name"]; }
    const Json &phone() const { return m_record["phone"]; }
    const Json &address() const { return m_record["address"]; }
    const Json &email() const { return m_record["email"]; }
    const Json &receiptNote() const { return m_record["receiptNote"]; }

private:
    const Record &m_record;
};

// A receipt or invoice as the store issued it (a reservation's `documents` entry), with the hotel's
// details as they were then. A key absent, or a value that is no object, reads as null.
class IssuedDocumentView {
public:
    explicit IssuedDocumentView(const Json &document) : m_document(document) {}

    const Json &type() const { return field(m_document, "type"); }
    const Json &number() const { return field(m_document, "number"); }
    const Json &issuedAt() const { return field(m_document, "issuedAt"); }
    const Json &bookingNumber() const { return field(m_document, "bookingNumber"); }
    const Json &guest() const { return field(m_document, "guest"); }
    const Json &phone() const { return field(m_document, "phone"); }
    const Json &room() const { return field(m_document, "room"); }
    const Json &checkin() const { return field(m_document, "checkin"); }
    const Json &checkout() const { return field(m_document, "checkout"); }
    const Json &days() const { return field(m_document, "days"); }
    const Json &rate() const { return field(m_document, "rate"); }
    const Json &total() const { return field(m_document, "total"); }
    const Json &paid() const { return field(m_document, "paid"); }
    const Json &hotelName() const { return field(hotel(), "name"); }
    const Json &hotelPhone() const { return field(hotel(), "phone"); }
    const Json &hotelAddress() const { return field(hotel(), "address"); }
    const Json &hotelEmail() const { return field(hotel(), "email"); }
    const Json &hotelNote() const { return field(hotel(), "receiptNote"); }

private:
    const Json &hotel() const { return field(m_document, "hotel"); }
    static const Json &field(const Json &object, const char *key);

    const Json &m_document;
};

}  // namespace rivanta
