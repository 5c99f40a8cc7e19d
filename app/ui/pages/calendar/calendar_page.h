#pragma once

#include "store/stay.h"

#include <QAbstractListModel>
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace rivanta {

class BookingAhead;
class HotelHomeState;
class HotelStore;
class ReservationDialogs;
class ToastService;

// Days the calendar shows: two weeks, one in a compact window.
int calendarDayCount(bool compactWidth);
// The Arabic name of a weekday ("الأحد").
QString weekdayName(QDate date);

// A stay as the calendar draws it over its days.
struct CalendarBar {
    int first = 0, span = 0;             // columns, within the days shown
    bool before = false, after = false;  // it goes on past the first or the last day shown
    StayStatus status = StayStatus::Unknown;
    bool clash = false;  // over another stay on the room, or on a room under maintenance
    QString id, guest, spoken;  // spoken: the guest and the stay's dates
    StayRange days;
    bool operator==(const CalendarBar &) const = default;
};

// One line of the calendar: a floor's heading or a room.
struct CalendarLine {
    bool floor = false;
    QString key;     // "floor:<id>" or "room:<id>", the line's identity
    QString title;   // the floor's name or the room's number
    QString roomId;  // rooms only
    bool maintenance = false;
    std::vector<CalendarBar> bars;
    bool operator==(const CalendarLine &) const = default;
};

// The rooms of each floor under its heading, and the stays over the days from `first`: for the
// stays held by each room, [first, first + dayCount) is cut to the days shown, and a bar the
// room's state or another stay contradicts is marked as a clash.
std::vector<CalendarLine> calendarLines(const HotelStore &store, QDate first, int dayCount);

// The calendar's lines. Each room line gives its bars and, per day shown, the stay there (its id
// or "") and what a screen reader says of the cell.
class CalendarModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The calendar's lines come from HotelApp.calendar")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { FloorRole = Qt::UserRole + 1, KeyRole, TitleRole, RoomIdRole, MaintenanceRole, BarsRole,
                CellStaysRole, CellNamesRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The same lines in the same order are changed in place; another set of lines is a reset
    // (rooms added, removed or moved between floors, which is rare).
    void show(std::vector<CalendarLine> lines, QDate first, int dayCount);
    const std::vector<CalendarLine> &lines() const { return m_lines; }
    // The stay on a room's day, or nothing; `line` and `day` within the model.
    const CalendarBar *barAt(int line, int day) const;
    QString cellName(int line, int day) const;

signals:
    void countChanged();

private:
    std::vector<CalendarLine> m_lines;
    QDate m_first;
    int m_dayCount = 0;
};

// The calendar page: rooms down the side, days across from a start day, a bar per stay.
class CalendarPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The calendar page belongs to HotelApp")

    Q_PROPERTY(rivanta::CalendarModel *model READ model CONSTANT)
    Q_PROPERTY(int dayCount READ dayCount NOTIFY viewChanged)
    // [{name, date, today, iso}] per day shown, in order.
    Q_PROPERTY(QVariantList days READ days NOTIFY viewChanged)
    Q_PROPERTY(int todayColumn READ todayColumn NOTIFY viewChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY viewChanged)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY viewChanged)

public:
    CalendarPage(HotelStore &store, HotelHomeState &home, ToastService &toast, BookingAhead &bookingAhead,
                 ReservationDialogs &dialogs, QObject *parent = nullptr);

    CalendarModel *model() { return &m_model; }
    int dayCount() const { return m_dayCount; }
    QVariantList days() const;
    int todayColumn() const;
    QString startText() const;
    QString rangeText() const;
    QDate first() const { return m_first; }

    Q_INVOKABLE void previousWeek();
    Q_INVOKABLE void nextWeek();
    Q_INVOKABLE void showToday();
    // Moves the first day shown by `days` (the arrow keys past either end).
    Q_INVOKABLE void shift(int days);
    // The date field: false (and a toast) when it is not a date.
    Q_INVOKABLE bool jumpTo(const QString &typed);
    // A cell clicked or its Enter: a stay's details, or the booking-ahead dialog for a free day.
    Q_INVOKABLE void openCell(int line, int day);
    // "حجز مسبق".
    Q_INVOKABLE void bookAhead();
    Q_INVOKABLE QString cellName(int line, int day) const { return m_model.cellName(line, day); }
    Q_INVOKABLE bool isRoomLine(int line) const
    {
        return line >= 0 && line < int(m_model.lines().size()) && !m_model.lines()[std::size_t(line)].floor;
    }

    void refresh();

signals:
    void viewChanged();

private:
    bool shown() const;
    void setFirst(QDate first);

    HotelStore &m_store;
    HotelHomeState &m_home;
    ToastService &m_toast;
    BookingAhead &m_bookingAhead;
    ReservationDialogs &m_dialogs;
    CalendarModel m_model;
    QDate m_first;
    QDate m_today;
    int m_dayCount = 14;
};

}  // namespace rivanta
