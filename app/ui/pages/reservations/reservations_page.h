#pragma once

#include "store/record.h"
#include "ui/shared/booking_rows_model.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rivanta {

class HotelStore;
class HotelHomeState;
class ToastService;
class FormDialogState;
class ReservationDialogs;

// What the reservations search looks in, lower-cased once per record version: guest, identity,
// phone, booking number, receipt and invoice numbers.
class BookingSearch {
public:
    // The reservations, in their order, with `query` (trimmed and lower-cased already) in one of
    // their searched fields. An empty query matches every reservation.
    RecordList filter(const RecordList &reservations, const QString &query);

private:
    void rebuild(const RecordList &reservations);

    // Every reservation's fields in one text, in the list's order, each field followed by a
    // separator no typed query holds: while the list and its records stay as they were, a search
    // is one pass through it. A rebuild copies the fields of versions it has seen from the last
    // text, so only new and changed records are read again.
    QString m_text;
    RecordList m_order;
    std::vector<std::shared_ptr<const Json>> m_versions;  // each one's version, kept alive
    std::vector<qsizetype> m_ends;                        // where each one's fields end in m_text
    std::uint64_t m_builtAt = 0;                          // Record::changeCount() when built
};

// The rows of the reservations table in display order: every stay (or the current guests),
// newest first; while a search is active, the matching ones oldest first.
RecordList bookingRows(const RecordList &reservations, BookingSearch &search, const QString &query, bool searched,
                       bool currentGuestsOnly);

// A booking refused as incomplete names the fields left empty ("يرجى إكمال البيانات: اسم النزيل"),
// so it is clear, also to the ear, what to fill in; any other refusal stays as it is.
QString namingEmptyFields(const QString &message, const QStringList &labels, const QStringList &texts);

// The reservations page: the table with its search and current-guests filter, the booking dialog,
// and the way into a stay's details, check-out and deletion.
class ReservationsPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reservations page comes from HotelApp.reservations")

    Q_PROPERTY(rivanta::BookingRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool identity READ identity NOTIFY viewChanged)
    Q_PROPERTY(QStringList columnTitles READ columnTitles NOTIFY viewChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY viewChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY viewChanged)
    // The booking dialog's own part: capacity chips [{key, label, chosen, accent}], the room
    // select's options [[number, label]], the chosen room and the check-in date shown.
    Q_PROPERTY(QVariantList capacityChips READ capacityChips NOTIFY bookingChanged)
    Q_PROPERTY(QVariantList roomOptions READ roomOptions NOTIFY bookingChanged)
    Q_PROPERTY(QString chosenRoom READ chosenRoom NOTIFY bookingChanged)
    Q_PROPERTY(QString checkinText READ checkinText NOTIFY checkinTextChanged)

public:
    static constexpr int kGuestMax = 100, kIdnoMax = 40, kPhoneMax = 40;

    ReservationsPage(HotelStore &store, HotelHomeState &home, ToastService &toast, FormDialogState &form,
                     ReservationDialogs &dialogs, QObject *parent = nullptr);
    ~ReservationsPage() override;

    BookingRowsModel *rows() { return &m_rows; }
    bool identity() const;
    QStringList columnTitles() const { return bookingColumnTitles(identity()); }
    QString emptyTitle() const;
    QString emptyMessage() const;
    QVariantList capacityChips() const;
    QVariantList roomOptions() const;
    QString chosenRoom() const;
    QString checkinText() const;

    // "حجز جديد": the booking dialog, or only a toast when no room is free. Completes when the
    // dialog has closed.
    QFuture<void> bookingDialog();
    Q_INVOKABLE void openBooking() { bookingDialog(); }
    // A capacity chip: "all" or a capacity as text.
    Q_INVOKABLE void chooseCapacity(const QString &key);
    Q_INVOKABLE void chooseRoom(const QString &number);
    // "تاريخ المغادرة المتوقع" as typed; empty leaves the stay open-ended.
    Q_INVOKABLE void setDepartureText(const QString &text);

    Q_INVOKABLE void openDetails(const QString &reservationId);
    Q_INVOKABLE void openCheckout(const QString &reservationId);
    Q_INVOKABLE void askDelete(const QString &reservationId, QPointF windowPoint);
    // "عرض كل الحجوزات".
    Q_INVOKABLE void showAll();

    // The stay whose id reads as `id`, or null.
    RecordPtr reservation(const QString &id) const;

signals:
    void viewChanged();
    void bookingChanged();
    void checkinTextChanged();

private:
    struct Booking;
    bool shown() const;
    void refresh();

    HotelStore &m_store;
    HotelHomeState &m_home;
    ToastService &m_toast;
    FormDialogState &m_form;
    ReservationDialogs &m_dialogs;
    BookingRowsModel m_rows;
    BookingSearch m_search;
    std::unique_ptr<Booking> m_booking;
    bool m_identity = false, m_searched = false;
};

}  // namespace rivanta
