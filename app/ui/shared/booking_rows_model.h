#pragma once

#include "store/record.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace rivanta {

class HotelStore;

// The number of the stay's document of `type` ("receipt", "invoice"), or empty.
QString documentNumberText(const Record &reservation, const char *type);

// The table's column titles, the identity column second when it is shown; the last is empty (the
// check-out link's column).
QStringList bookingColumnTitles(bool identity);

// Where the table's columns lie, measured from its start (the right edge): column i spans
// [edges[i], edges[i + 1]], the last edge being `tableWidth`. Each column first gets what its
// content needs whole (a 24-letter name beside its avatar, a 14-digit phone, "9,999 ألف دينار
// عراقي"), or more where `textWidths` (the widest text each column holds, in the order of
// bookingColumnTitles(true), insets not included) says so, the guest then needing that much less
// down to 170; what is left goes mostly to the guest, then the amount, phone and identity, least
// to the dates, days and room. A table narrower than bookingTableMinimum shrinks every column
// alike.
QList<qreal> bookingColumnEdges(qreal tableWidth, bool identity, const QList<qreal> &textWidths = {});
// The narrowest table that shows every column whole; never below 960.
qreal bookingTableMinimum(bool identity, const QList<qreal> &textWidths = {});

// The column rule for QML.
class BookingColumns : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // A plain list: the compiled QML of this Qt reads a list of reals returned here as a number.
    Q_INVOKABLE static QVariantList edges(qreal tableWidth, bool identity, const QVariantList &textWidths = {})
    {
        QVariantList list;
        for (const qreal edge : bookingColumnEdges(tableWidth, identity, reals(textWidths)))
            list << edge;
        return list;
    }
    Q_INVOKABLE static qreal minimum(bool identity, const QVariantList &textWidths = {})
    {
        return bookingTableMinimum(identity, reals(textWidths));
    }

private:
    static QList<qreal> reals(const QVariantList &list)
    {
        QList<qreal> out;
        for (const QVariant &v : list)
            out << v.toReal();
        return out;
    }
};

// A table of stays (every stay on its page, the latest on the dashboard). It holds the records in
// display order and works a row's cells out only when a view asks for them, so at any size only the
// rows on screen cost anything.
class BookingRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Booking rows come from the page that shows them")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The longest text of each column the rows hold, in the order of bookingColumnTitles(true)
    // (empty for the guest, status, receipt and link): what the view measures for the widths.
    Q_PROPERTY(QStringList widest READ widest NOTIFY widestChanged)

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
        // What a screen reader says after the guest: the other cells in the table's order, each
        // after its column's title (the identity number left to the page that shows it).
        Summary,
        // The status badge: its words, and the kind its colours follow.
        StatusLabel,
        StatusKind,
    };

    explicit BookingRowsModel(const HotelStore &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    QStringList widest() const { return m_widest; }
    const RecordList &rows() const { return m_rows; }
    // A cell by role name (tests and page logic).
    QVariant value(int row, const QByteArray &role) const;

    // Shows `rows`: records kept from before keep their items; every shown cell is re-read, since
    // stay figures move with the clock and with any change to the record.
    void show(RecordList rows);
    // The same for `oldestFirst` shown newest first (the whole list, unsearched). A list that is
    // as shown, or only gained a few stays at its end, is taken in without a reversed copy.
    void showNewestFirst(const RecordList &oldestFirst);

signals:
    void countChanged();
    void widestChanged();

private:
    // What a row gives the widths of the columns, worked out when it is shown and again only
    // when its record changes or, for a guest still staying, its figures move with the clock.
    struct Measure {
        const RecordVersion *version = nullptr;
        bool staying = false;
        size_t idno = 0, phone = 0, room = 0;
        double remaining = 0;
        std::int64_t days = 0;
    };
    void measure(Measure &m, const Record &r) const;
    void findWidest();

    const HotelStore &m_store;
    RecordList m_rows;
    std::vector<Measure> m_measures;  // beside m_rows
    QStringList m_widest;
};

}  // namespace rivanta
