#pragma once

#include "store/clock.h"
#include "store/json.h"
#include "store/preferences_store.h"
#include "store/record.h"
#include "store/store_error.h"

#include <QFuture>
#include <QObject>
#include <QPromise>

#include <deque>
#include <memory>

namespace rivanta {

inline constexpr const char *kDataKey = "rivanta_data_v2";
inline constexpr const char *kThemeKey = "rivanta_theme";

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

    QFuture<void> save();
    QFuture<void> _enqueueWrite(WriteAction action);
    QFuture<void> toggleTheme();
    QFuture<void> updateHotelInfo(const QString &name, const QString &phone, const QString &address,
                                  const QString &email, const QString &receiptNote);
    QFuture<void> resetDatabase();
    static Json _defaultHotelInfo();

    const RecordList &floors() const { return m_floors; }
    const RecordList &rooms() const { return m_rooms; }
    const RecordList &reservations() const { return m_reservations; }
    const Record &hotelInfo() const { return *m_hotelInfo; }
    std::int64_t nextReceiptNumber() const { return m_nextReceiptNumber; }
    std::int64_t nextInvoiceNumber() const { return m_nextInvoiceNumber; }
    bool darkMode() const { return m_darkMode; }
    const Clock &clock() const { return m_clock; }

    // The JSON text of the whole document as it is now.
    std::string documentText() const;

    // Booking number of a reservation: the year of its check-in (this year when it has none).
    std::string _bookingNumber(const Json &reservation) const;

signals:
    // Every change to the data, before it is written.
    void changed();
    // The theme flag; the application frame listens to this alone.
    void darkModeSignal(bool darkMode);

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
    struct LoadedData;
    void _replaceLegacyDemoData(LoadedData &data) const;
    void _normalizeFloors(LoadedData &data) const;
    void _normalizeReservations(LoadedData &data) const;
    void startNextWrite();

    PreferencesStore &m_preferences;
    const Clock &m_clock;

    // The write queue: one write runs at a time; the rest wait here in call order.
    struct PendingWrite {
        WriteAction action;
        std::shared_ptr<QPromise<void>> promise;
    };
    std::deque<PendingWrite> m_pendingWrite;
    bool m_writing = false;
};

}  // namespace rivanta
