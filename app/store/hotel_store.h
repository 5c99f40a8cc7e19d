#pragma once

#include "store/clock.h"
#include "store/json.h"
#include "store/preferences_store.h"
#include "store/record.h"
#include "store/record_views.h"
#include "store/stay.h"
#include "store/store_error.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPromise>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace rivanta {

inline constexpr const char *kDataKey = "rivanta_data_v2";
inline constexpr const char *kThemeKey = "rivanta_theme";

namespace detail {
struct RoomIndex;
struct FloorIndex;
struct StayIndex;
}

// One day of the weekly revenue series.
struct RevenueDay {
    QDate date;
    Json amount;       // dinars attributed to that day (an integer unless a rate is a real)
    int bookings = 0;  // reservations that checked in on that day
};

// The one owner of the hotel's data. Every change notifies (`changed`) and then queues a write of
// the whole document as it was at that moment; writes complete on this thread in call order.
class HotelStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool darkMode READ darkMode NOTIFY darkModeSignal)

public:
    // A write action reports success as a boolean; see `_enqueueWrite`.
    using WriteAction = std::function<QFuture<bool>()>;

    explicit HotelStore(PreferencesStore &preferences, const Clock &clock = SystemClock::instance(),
                        QObject *parent = nullptr);
    ~HotelStore() override;

    // Reads the stored data; throws LoadError (changing nothing) when it cannot be read.
    void load();
    // The same in two steps. The stored data (the text under kDataKey in the parts it was read
    // in, none when there is none) is read without any store, so it may be read on another thread
    // while the interface is built; then it is taken in here.
    struct LoadedData;
    static std::shared_ptr<LoadedData> readData(const TextParts &text, const Clock &clock = SystemClock::instance());
    void load(LoadedData &&data);

    QFuture<void> save();
    QFuture<void> _enqueueWrite(WriteAction action);
    QFuture<void> toggleTheme();
    QFuture<void> updateHotelInfo(const QString &name, const QString &phone, const QString &address,
                                  const QString &email, const QString &receiptNote);
    QFuture<void> resetDatabase();
    // Takes another store's data (a backup read with `load`) in place of this one's, keeping the
    // theme, and writes it.
    QFuture<void> replaceData(const HotelStore &source);
    // Fills this store, which nothing else uses yet, with `source`'s data as it is now. The record
    // versions are shared, so this costs a pointer per record, and the copy may then be read on
    // another thread while `source` goes on changing.
    void copyDataOf(const HotelStore &source);
    static Json _defaultHotelInfo();

    const RecordList &floors() const { return m_floors; }
    const RecordList &rooms() const { return m_rooms; }
    const RecordList &reservations() const { return m_reservations; }
    const Record &hotelInfo() const { return *m_hotelInfo; }
    std::int64_t nextReceiptNumber() const { return m_nextReceiptNumber; }
    std::int64_t nextInvoiceNumber() const { return m_nextInvoiceNumber; }
    bool darkMode() const { return m_darkMode; }
    const Clock &clock() const { return m_clock; }

    // The machine's time zone changed: stamps are read again in the new zone from now on (cached
    // offsets and the instants worked out from records are dropped). Cheap; writes nothing.
    void timeZoneChanged();
    // Calls timeZoneChanged() when the machine's time zone differs from the one seen last (at the
    // first call it only remembers it); true when it did. A few microseconds: fine for a timer.
    bool followSystemTimeZone();

    // The JSON text of the whole document as it is now.
    std::string documentText() const;
    // The same as pieces, cheap to take here and joined on another thread.
    std::shared_ptr<const TextPieces> documentPieces() const;

    // A value the program keeps beside the data under a key of its own (never the data's or the
    // theme's). The write waits in the same queue as the data's.
    std::optional<std::string> setting(const std::string &key) const;
    QFuture<void> writeSetting(const std::string &key, std::string value);

    // Booking number of a reservation: the year of its check-in (this year when it has none).
    std::string _bookingNumber(const Json &reservation) const;

    // Stay accounting. Figures are worked out from the records and the clock at every call.
    // A stay day is 24 hours of elapsed time from check-in; calendar days are local days.
    // Amounts are JSON numbers so that whole dinars stay integers in issued documents.
    std::int64_t days(const Record &reservation) const;
    Json rate(const Record &reservation) const;
    Json total(const Record &reservation) const;
    std::vector<std::int64_t> paidDays(const Record &reservation) const;
    Json remaining(const Record &reservation) const;
    QFuture<void> setDayPaid(const RecordPtr &reservation, std::int64_t day, bool paid);
    static bool sameDay(const QDateTime &a, const QDateTime &b);
    Json dailyRevenue(QDate date) const;
    std::vector<RevenueDay> weeklyRevenue() const;
    // When each of the reservation's paid days counts as revenue, as the daily figures count it.
    std::vector<std::int64_t> paidDayMoments(const Record &reservation) const;

    // Reservations. `departure` is the walk-in's expected leaving day, none when invalid.
    QFuture<void> book(const QString &guest, const QString &idno, const QString &phone, const QString &room,
                       QDate departure = {});
    QFuture<void> checkout(const RecordPtr &reservation);
    QFuture<void> deleteGuest(const RecordPtr &reservation);
    QFuture<Json> issueDocument(const RecordPtr &reservation, const QString &type);
    static std::optional<Json> documentFor(const Record &reservation, const QString &type);
    static std::optional<std::string> documentNumber(const Record &reservation, const QString &type);

    // Bookings ahead: a room held for [arrival, departure) without the guest in it yet.
    QFuture<void> bookAhead(const QString &guest, const QString &phone, const QString &idno, const QString &room,
                            QDate arrival, QDate departure);
    // The guest of a booking ahead has come: she is in the hotel from now. `idno` fills a booking
    // made without one (and is needed then).
    QFuture<void> checkIn(const RecordPtr &reservation, const QString &idno = {});
    QFuture<void> cancelBooking(const RecordPtr &reservation);
    // A guest in the hotel tells when she expects to leave (invalid: not known, open-ended); the
    // days up to then must be free of other stays, from then on the room can be booked ahead.
    QFuture<void> setExpectedDeparture(const RecordPtr &reservation, QDate departure);
    static StayStatus status(const Record &reservation);
    QDate today() const;
    // The days a stay holds its room (a guest still in the hotel from her check-in day, to her
    // expected departure or open-ended; one who left to her check-out day); none when unreadable.
    std::optional<StayRange> stayRange(const Record &reservation) const;
    // The first stay other than `ignore`, booked ahead or in the hotel, that holds `room` on a day
    // of `range`, or null. A guest still in the hotel holds her room at least until tomorrow.
    const Record *overlappingStay(const QString &room, const StayRange &range, const Record *ignore = nullptr) const;
    // The arrival of the first booking ahead on `room` that holds a day on or after `from` (a
    // guest due earlier who has not come yet included).
    std::optional<QDate> nextArrival(const QString &room, QDate from) const;
    // A booking ahead on the room that has not ended before today.
    bool hasBookingsAhead(const Record &room) const;
    // Each stay, booked ahead, in the hotel or gone, that held a room on a day of [first, end),
    // with its days (a cancelled booking holds none; a guest in the hotel holds at least today).
    // Stays wholly before or after are passed over
    // on their stored moments, without working out local days.
    using StayVisit = std::function<void(const RecordPtr &stay, StayStatus status, const StayRange &days)>;
    void forEachStayIn(QDate first, QDate end, const StayVisit &visit) const;

    // Rooms and floors. `room` null in saveRoom adds a room; `price` is a JSON number (see
    // parseRoomPrice), so a whole price stays an integer.
    QFuture<void> saveRoom(const RecordPtr &room, const QString &number, std::int64_t capacity, const Json &price,
                           std::optional<std::int64_t> floorId);
    QFuture<void> deleteRoom(const RecordPtr &room);
    QFuture<void> changeStatus(const RecordPtr &room, const QString &status);
    QFuture<std::int64_t> addFloor();
    QFuture<void> renameFloor(const RecordPtr &floor, const QString &name);
    QFuture<void> deleteFloor(const RecordPtr &floor);
    void _preserveRoomHistory(const Record &room);
    std::string floorName(std::int64_t floorId) const;
    std::int64_t floorNumber(std::int64_t floorId) const;
    std::int64_t reservationFloorNumber(const Record &reservation) const;
    RecordList roomsOnFloor(std::int64_t floorId) const;

signals:
    // Every change to the data, before it is written.
    void changed();
    // The theme flag; the application frame listens to this alone.
    void darkModeSignal(bool darkMode);
    // A data document reached the preferences store; `document` is what was written.
    void documentWritten(std::shared_ptr<const rivanta::TextPieces> document);

protected:
    struct Snapshot;
    std::shared_ptr<const Snapshot> snapshot() const;
    void setDarkMode(bool dark);

    RecordList m_floors;
    RecordList m_rooms;
    RecordList m_reservations;
    RecordPtr m_hotelInfo;
    std::int64_t m_nextReceiptNumber = 1;
    std::int64_t m_nextInvoiceNumber = 1;
    bool m_darkMode = false;

private:
    static void _replaceLegacyDemoData(LoadedData &data);
    static void _normalizeFloors(LoadedData &data);
    static void _normalizeReservations(LoadedData &data, const Clock &clock);
    void startNextWrite();

    // The first room with this room key (see detail::roomKey), or null.
    const detail::RoomIndex &roomIndex() const;
    const RecordPtr *findRoom(const std::string &key) const;
    const Record *findFloor(std::int64_t floorId) const;
    bool hasGuestIn(const Record &room) const;
    std::vector<RevenueDay> revenueOver(QDate first, int dayCount) const;

    PreferencesStore &m_preferences;
    const Clock &m_clock;

    // The write queue: one write runs at a time; the rest wait here in call order.
    struct PendingWrite {
        WriteAction action;
        std::vector<std::shared_ptr<QPromise<void>>> promises;  // callers it answers, in call order
        std::shared_ptr<const TextPieces> document;              // a data document from `save`
    };
    QFuture<void> enqueue(WriteAction action, std::shared_ptr<const TextPieces> document);
    std::deque<PendingWrite> m_pendingWrite;
    bool m_writing = false;

    const detail::StayIndex &stayIndex() const;
    // The stay index when it is right for the records as they are now, else null. An operation
    // that keeps it right across its own changes calls keepIndexes after them.
    detail::StayIndex *currentStayIndex() const;
    // The room index when it is right now, else null.
    detail::RoomIndex *currentRoomIndex() const;
    // After an operation's own changes, which left the rooms' numbers and prices as they were and
    // were taken into `stays` (when given): the indexes given stand for the records as they are now.
    void keepIndexes(detail::StayIndex *stays, detail::RoomIndex *rooms) const;
    const Record *overlappingStayOn(const std::string &roomKey, const StayRange &range, const Record *ignore) const;

    mutable std::unique_ptr<detail::RoomIndex> m_roomIndex;
    mutable std::unique_ptr<detail::FloorIndex> m_floorIndex;
    mutable std::unique_ptr<detail::StayIndex> m_stayIndex;
    // The version lists of the last snapshot, in runs shared with the snapshots that kept them.
    struct SnapshotRuns;
    mutable std::unique_ptr<SnapshotRuns> m_snapshotRuns;
    QByteArray m_timeZone;  // the zone followSystemTimeZone saw last
};

}  // namespace rivanta
