#pragma once

#include "store/record.h"
#include "ui/shared/dialog_state.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QPointF>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rivanta {

class HotelStore;
class HotelHomeState;
class ToastService;
class DeleteMenuState;

// Booking tiles per line of the details dialog for the width of its section.
int bookingTileColumns(qreal sectionWidth);
// Whether a document card has room for its button beside the title block.
bool documentCardInRow(qreal cardWidth);

// What a document card shows, for the reservation's status, the number of the stored document of
// that type (none when it was not issued yet) and the type ("receipt" or "invoice").
struct DocumentCardState {
    QString title, line, buttonLabel;
    bool primary = true;  // "إنشاء"; a stored document is shown with the secondary "عرض"
    bool enabled = true;
};
DocumentCardState documentCardState(const QString &status, const std::optional<QString> &documentNumber,
                                    const QString &type);

// The muted line under the guest's name: room and whether the guest is still in.
QString reservationHeaderLine(const QString &room, const QString &status);

// Days of a stay, one row each. Rows are worked out on demand from the day count, the price and
// the paid days, so a stay of years costs nothing until its rows are scrolled to; a refresh only
// adds or removes rows at the end and reports the rows whose values moved.
class PaymentDaysModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Payment days come from ReservationDialogs")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { DayRole = Qt::UserRole + 1, LabelRole, PriceRole, PaidRole };

    explicit PaymentDaysModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // `paidDays` need not be sorted; days outside 1..days are ignored.
    void show(std::int64_t days, const QString &price, std::vector<std::int64_t> paidDays);
    bool isPaid(std::int64_t day) const;

signals:
    void countChanged();

private:
    int m_count = 0;
    QString m_price;
    std::vector<std::int64_t> m_paid;  // sorted, within 1..m_count
};

// The two dialogs that act on one reservation: its details (booking data, daily payments,
// documents) and the check-out confirmation. Everything they show is worked out here from the
// live record and follows the store and the clock; QML only lays it out.
class ReservationDialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reservation dialogs come from HotelApp.reservationDialogs")

    Q_PROPERTY(rivanta::DialogState *detailsState READ detailsState CONSTANT)
    Q_PROPERTY(QString reservationId READ reservationId NOTIFY detailsChanged)
    Q_PROPERTY(int section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(QString guest READ guest NOTIFY detailsChanged)
    Q_PROPERTY(QString badgeLetter READ badgeText NOTIFY detailsChanged)
    Q_PROPERTY(int badgeAccent READ badgeAccent NOTIFY detailsChanged)
    Q_PROPERTY(QString headerLine READ headerLine NOTIFY detailsChanged)
    Q_PROPERTY(QStringList sectionLabels READ sectionLabels CONSTANT)
    Q_PROPERTY(QStringList sectionIcons READ sectionIcons CONSTANT)
    // A booking ahead names its dates and nights where a stay names its check-in and days.
    Q_PROPERTY(QStringList tileLabels READ shownTileLabels NOTIFY detailsChanged)
    // A booking ahead not yet come: the dialog offers check-in and cancelling.
    Q_PROPERTY(bool bookedAhead READ bookedAhead NOTIFY detailsChanged)
    // A guest in the hotel: her expected departure can be told or changed.
    Q_PROPERTY(bool inHotel READ inHotel NOTIFY detailsChanged)
    Q_PROPERTY(QStringList tileIcons READ tileIcons CONSTANT)
    Q_PROPERTY(QStringList tileValues READ tileValues NOTIFY detailsChanged)
    Q_PROPERTY(rivanta::PaymentDaysModel *days READ days CONSTANT)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY detailsChanged)
    // Receipt then invoice: {type, title, line, buttonLabel, primary, enabled, icon}.
    Q_PROPERTY(QVariantList documentCards READ documentCards NOTIFY detailsChanged)

    Q_PROPERTY(rivanta::DialogState *checkoutState READ checkoutState CONSTANT)
    Q_PROPERTY(bool checkoutBusy READ checkoutBusy NOTIFY checkoutChanged)
    Q_PROPERTY(QString checkoutText READ checkoutText NOTIFY checkoutChanged)
    // "المبلغ المتبقي: …" while the stay still owes something, else empty.
    Q_PROPERTY(QString checkoutOwed READ checkoutOwed NOTIFY checkoutChanged)

public:
    // Issues the document if needed and shows it; completes when its preview has closed.
    using OpenDocument = std::function<QFuture<void>(const RecordPtr &reservation, const QString &type)>;

    ReservationDialogs(HotelStore &store, HotelHomeState &home, ToastService &toast, DeleteMenuState &deleteMenu,
                       QObject *parent = nullptr);
    ~ReservationDialogs() override;

    void setOpenDocument(OpenDocument open) { m_openDocument = std::move(open); }

    // Completes when the dialog has closed.
    QFuture<void> reservationDetailsDialog(const RecordPtr &reservation);
    // Completes when the dialog has closed and, after a check-out, once the invoice was shown.
    QFuture<void> checkoutDialog(const RecordPtr &reservation);

    // Ids as text (64-bit); an id no longer stored opens nothing.
    Q_INVOKABLE void openDetails(const QString &reservationId);
    Q_INVOKABLE void openCheckout(const QString &reservationId);
    // The delete menu over a stay, then the confirmation.
    Q_INVOKABLE void askDelete(const QString &reservationId, QPointF windowPoint);

    // The close control, the backdrop or the back action.
    Q_INVOKABLE void closeDetails();
    // "تسجيل الوصول" and "إلغاء الحجز" on a booking ahead: the dialog gives way to their questions.
    Q_INVOKABLE void checkInShown();
    Q_INVOKABLE void cancelShown();
    Q_INVOKABLE void expectedDepartureShown();
    // Who carries those two out (the program's BookingAhead).
    using BookingAction = std::function<void(const RecordPtr &reservation)>;
    void setBookingActions(BookingAction checkIn, BookingAction cancel, BookingAction expectedDeparture = {})
    {
        m_checkIn = std::move(checkIn);
        m_cancel = std::move(cancel);
        m_expectedDeparture = std::move(expectedDeparture);
    }
    // A day's check box: asks the store; the box then shows what the store holds.
    Q_INVOKABLE void setDayPaid(int day, bool paid);
    // A document card's button: "receipt" or "invoice".
    Q_INVOKABLE void openDocument(const QString &type);
    // "تأكيد الخروج".
    Q_INVOKABLE void confirmCheckout();
    // "إلغاء", the backdrop or the back action.
    Q_INVOKABLE void closeCheckout();

    Q_INVOKABLE static int tileColumns(qreal sectionWidth) { return bookingTileColumns(sectionWidth); }
    Q_INVOKABLE static bool cardInRow(qreal cardWidth) { return documentCardInRow(cardWidth); }

    DialogState *detailsState() { return &m_detailsDialog; }
    bool detailsOpen() const { return m_detailsDialog.isOpen(); }
    QString reservationId() const { return m_shown.id; }
    int section() const { return m_section; }
    void setSection(int section);
    QString guest() const { return m_shown.guest; }
    QString badgeText() const { return m_shown.badge; }
    int badgeAccent() const { return m_shown.accent; }
    QString headerLine() const { return m_shown.headerLine; }
    static QStringList sectionLabels();
    static QStringList sectionIcons();
    static QStringList tileLabels();
    static QStringList aheadTileLabels();
    QStringList shownTileLabels() const { return m_shown.labels; }
    bool bookedAhead() const { return m_shown.bookedAhead; }
    bool inHotel() const { return m_shown.inHotel; }
    static QStringList tileIcons();
    QStringList tileValues() const { return m_shown.tiles; }
    PaymentDaysModel *days() { return &m_days; }
    QString remainingText() const { return m_shown.remaining; }
    QVariantList documentCards() const { return m_shown.cards; }

    DialogState *checkoutState() { return &m_checkoutDialog; }
    bool checkoutOpen() const { return m_checkoutDialog.isOpen(); }
    bool checkoutBusy() const { return m_checkout && m_checkout->busy; }
    QString checkoutText() const { return m_checkoutText; }
    QString checkoutOwed() const { return m_checkoutOwed; }

signals:
    void detailsChanged();
    void sectionChanged();
    void checkoutChanged();

private:
    struct Checkout {
        RecordPtr record;
        bool busy = false, confirmed = false;
    };
    // What the details dialog shows; kept after it closes so its fade-out shows the same.
    struct Shown {
        QString id, guest, badge, headerLine, remaining;
        int accent = 0;
        QStringList tiles, labels;
        QVariantList cards;
        bool bookedAhead = false, inHotel = false;
        bool operator==(const Shown &) const = default;
    };

    void refresh();
    static QString checkoutQuestion(const Record &reservation);
    QString owedText(const Record &reservation) const;
    bool stored(const RecordPtr &reservation) const;
    void checkoutSettled(const std::shared_ptr<Checkout> &session, const QString &toast, bool confirmed);
    void finishCheckout(const std::shared_ptr<Checkout> &session);
    // The check-out on screen: open, and not replaced since.
    bool showing(const std::shared_ptr<Checkout> &session) const
    {
        return session && m_checkout == session && m_checkoutDialog.isOpen();
    }

    HotelStore &m_store;
    HotelHomeState &m_home;
    ToastService &m_toast;
    DeleteMenuState &m_deleteMenu;
    OpenDocument m_openDocument;
    BookingAction m_checkIn, m_cancel, m_expectedDeparture;
    // The stay whose details are open.
    RecordPtr m_details;
    DialogState m_detailsDialog;
    int m_section = 0;
    Shown m_shown;
    PaymentDaysModel m_days;
    std::shared_ptr<Checkout> m_checkout;
    DialogState m_checkoutDialog;
    QString m_checkoutText, m_checkoutOwed;
};

}  // namespace rivanta
