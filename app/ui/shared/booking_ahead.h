#pragma once

#include "store/record.h"
#include "store/stay.h"

#include <QDate>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace rivanta {

class ConfirmService;
class FormDialogState;
class HotelHomeState;
class HotelStore;
class ToastService;

// A date as the desk types it: day/month/year ("7/1/2027", "07-01-2027"), in Western or
// Arabic-Indic digits; none when it is not a real day.
std::optional<QDate> parseTypedDate(const QString &text);
// "dd/MM/yyyy", the way dates are shown and typed.
QString typedDate(QDate date);
// A stay's state in words as the exports write it: "داخل الفندق", "تم تسجيل المغادرة", "محجوز", "ملغى".
QString exportedStatus(StayStatus status);
// The days a stay books as the exports write them ("yyyy-MM-dd"): a booking ahead's arrival, and
// its departure or a guest's expected one; empty when there is none.
QString exportedArrival(const Record &reservation);
QString exportedDeparture(const Record &reservation);

// "3 ليالٍ" in Arabic counting.
QString nightsLabel(qint64 nights);

// Bookings ahead from any page: the booking-ahead dialog ("حجز مسبق") on the form dialog, and
// the two actions on a booked stay, check-in and cancelling, with their questions.
class BookingAhead : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Bookings ahead come from HotelApp.bookingAhead")

    // The dialog's own part: rooms free for the whole range [value, label], the chosen one, the
    // two dates as typed and the nights and total at the chosen room's price.
    Q_PROPERTY(QVariantList roomOptions READ roomOptions NOTIFY changed)
    Q_PROPERTY(QString chosenRoom READ chosenRoom NOTIFY changed)
    Q_PROPERTY(QString arrivalText READ arrivalText NOTIFY changed)
    Q_PROPERTY(QString departureText READ departureText NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)

public:
    BookingAhead(HotelStore &store, HotelHomeState &home, ToastService &toast, ConfirmService &confirm,
                 FormDialogState &form, QObject *parent = nullptr);
    ~BookingAhead() override;

    // Completes when the dialog has closed. An empty room or an invalid day leaves it to choose.
    QFuture<void> bookingAheadDialog(const QString &room = {}, QDate arrival = {});
    // The calendar's free cell (its day as "yyyy-MM-dd") or the primary button (both empty).
    Q_INVOKABLE void open(const QString &room = {}, const QString &isoDay = {});
    Q_INVOKABLE void chooseRoom(const QString &number);
    Q_INVOKABLE void setArrivalText(const QString &text);
    Q_INVOKABLE void setDepartureText(const QString &text);
    // The day buttons beside a date: one day on or back.
    Q_INVOKABLE void stepArrival(int days);
    Q_INVOKABLE void stepDeparture(int days);

    // "تسجيل الوصول" on a booked stay: asks first before the arrival day, and for the identity
    // number when the booking has none. Completes when it is done or given up.
    QFuture<void> checkIn(const RecordPtr &reservation);
    Q_INVOKABLE void checkIn(const QString &reservationId);
    // "إلغاء الحجز", after its question.
    QFuture<void> cancel(const RecordPtr &reservation);
    Q_INVOKABLE void cancel(const QString &reservationId);
    // A guest in the hotel: her expected departure, asked on the form dialog (empty: not known).
    QFuture<void> expectedDepartureDialog(const RecordPtr &reservation);

    QVariantList roomOptions() const;
    QString chosenRoom() const;
    QString arrivalText() const;
    QString departureText() const;
    QString summary() const;

signals:
    void changed();

private:
    struct Session;
    void update();
    QFuture<void> runCheckIn(const RecordPtr &reservation);

    HotelStore &m_store;
    HotelHomeState &m_home;
    ToastService &m_toast;
    ConfirmService &m_confirm;
    FormDialogState &m_form;
    std::unique_ptr<Session> m_session;
};

}  // namespace rivanta
