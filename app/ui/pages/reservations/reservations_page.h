#pragma once

#include "store/record.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace rivanta {

class HotelStore;
class HotelHomeState;
class FormDialogState;
class DeleteMenuState;
class ReservationDialogs;

// What the reservations search looks in, lower-cased once per record version: guest, identity,
// phone, booking number, receipt and invoice numbers.
class BookingSearch {
public:
    // Whether `query` (trimmed and lower-cased already) is part of one of the searched fields. An
    // empty query matches every reservation.
    bool matches(const Record &reservation, const QString &query);
    // Drops what was kept for records no longer in `reservations`.
    void prune(const RecordList &reservations);

private:
    struct Entry {
        std::shared_ptr<const Json> version;
        QString fields;  // the fields, each followed by a separator no typed query holds
    };
    std::unordered_map<const Record *, Entry> m_entries;
};

// The rows of the reservations table in display order: every stay (or the current guests),
// newest first; while a search is active, the matching ones oldest first.
RecordList bookingRows(const RecordList &reservations, BookingSearch &search, const QString &query, bool searched,
                       bool currentGuestsOnly);

// The table's column titles, the identity column second when it is shown; the last is empty (the
// check-out link's column).
QStringList bookingColumnTitles(bool identity);

// The reservations table. It holds the records in display order and works a row's cells out
// only when a view asks for them, so at any size only the rows on screen cost anything.
class BookingRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reservations come from ReservationsPage")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ReservationId = Qt::UserRole + 1,
        Guest,
        Initial,
        Idno,
        Phone,
        Room,
        Checkin,
        Days,
        CheckedIn,
        Remaining,
        Receipt,
    };

    explicit BookingRowsModel(const HotelStore &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const RecordList &rows() const { return m_rows; }
    // A cell by role name (tests and page logic).
    QVariant value(int row, const QByteArray &role) const;

    // Shows `rows`: records kept from before keep their items; every shown cell is re-read, since
    // stay figures move with the clock and with any change to the record.
    void show(RecordList rows);

signals:
    void countChanged();

private:
    const HotelStore &m_store;
    RecordList m_rows;
};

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

    ReservationsPage(HotelStore &store, HotelHomeState &home, FormDialogState &form, DeleteMenuState &deleteMenu,
                     QObject *parent = nullptr);
    ~ReservationsPage() override;

    void setDialogs(ReservationDialogs *dialogs) { m_dialogs = dialogs; }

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
    void refresh();

    HotelStore &m_store;
    HotelHomeState &m_home;
    FormDialogState &m_form;
    DeleteMenuState &m_deleteMenu;
    ReservationDialogs *m_dialogs = nullptr;
    BookingRowsModel m_rows;
    BookingSearch m_search;
    std::unique_ptr<Booking> m_booking;
    bool m_identity = false, m_searched = false;
};

}  // namespace rivanta
