#pragma once

#include "store/json.h"
#include "store/record.h"
#include "ui/shared/accents.h"
#include "ui/shared/record_rows_model.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace rivanta {

class HotelStore;
class HotelHomeState;
class ToastService;
class FormDialogState;
class DeleteMenuState;

// Card columns of the room grid for a window's logical width.
int roomColumns(qreal windowWidth);
// Metric tiles per line of a floor card, for the width inside the card.
int floorTilesPerLine(qreal innerWidth);

// Whether the floor view of `floorId` shows `room` under the focus and filter given.
bool roomVisible(const Record &room, std::int64_t floorId, std::optional<std::int64_t> focusedRoomId,
                 const QString &filter);

// What a room search found.
struct RoomSearch {
    enum Kind { Empty, NotFound, Capacity, Room } kind = NotFound;
    std::int64_t capacity = 0;  // Capacity
    RecordPtr room;             // Room
};
// Exact number or guest first, then a capacity, then a partial number or guest.
RoomSearch findRoom(const RecordList &rooms, const QString &text);

// A stored price as the room dialog shows it, reading back to the same number when saved as is.
QString priceFieldText(const Json &price);

// Rooms of a floor view or of the overview, one row per card.
class RoomRowsModel : public RecordRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rooms come from RoomsPage")
public:
    explicit RoomRowsModel(QObject *parent = nullptr);
    // `otherRooms`: the rooms are not the ones shown before (another floor), so the rows shown
    // take them over in place.
    void show(const HotelStore &store, const RecordList &rooms, bool otherRooms = false);
};

// Floors with their counts, one row per card.
class FloorRowsModel : public RecordRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Floors come from RoomsPage")
public:
    explicit FloorRowsModel(QObject *parent = nullptr);
    void show(const HotelStore &store);
};

// The filter chips of the floor's heading, one row per chip: value, chipLabel, chipAccent. Rows
// are matched by value, so a chip the next floor also has keeps its item (and its focus).
class FilterChipsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Chips come from RoomsPage")
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // `chips`: [{value, label, accent}], in an order that a kept chip never leaves.
    void show(const QVariantList &chips);
    const QVariantList &chips() const { return m_chips; }

private:
    QVariantList m_chips;
};

// The rooms page: floors list, floor view and the available-rooms overview. It reads the view
// state of the home screen and changes it; the rows follow the store.
class RoomsPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rooms page comes from HotelApp.rooms")

    Q_PROPERTY(rivanta::FloorRowsModel *floors READ floors CONSTANT)
    Q_PROPERTY(rivanta::RoomRowsModel *floorRooms READ floorRooms CONSTANT)
    Q_PROPERTY(rivanta::RoomRowsModel *overview READ overview CONSTANT)
    Q_PROPERTY(QString view READ view NOTIFY viewChanged)
    Q_PROPERTY(int columns READ columns NOTIFY columnsChanged)
    // The floor whose view was just left for the floors list: its card takes the keyboard focus.
    Q_PROPERTY(QString returnFloorId READ returnFloorId NOTIFY viewChanged)
    // The status select's options: [status, label], in the select's order.
    Q_PROPERTY(QVariantList statusOptions READ statusOptions CONSTANT)
    // Each heading part notifies alone, so the chips are not rebuilt (and their focus lost) when
    // only the search line changes.
    Q_PROPERTY(QString floorTitle READ floorTitle NOTIFY floorTitleChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    // The same chips for the view, which keeps the items of the chips that stay.
    Q_PROPERTY(rivanta::FilterChipsModel *chipRows READ chipRows CONSTANT)
    Q_PROPERTY(QString searchLine READ searchLine NOTIFY searchLineChanged)
    Q_PROPERTY(QString overviewTitle READ overviewTitle NOTIFY overviewChanged)
    Q_PROPERTY(QString overviewSubtitle READ overviewSubtitle NOTIFY overviewChanged)
    Q_PROPERTY(QString overviewEmptyText READ overviewEmptyText NOTIFY overviewChanged)

public:
    RoomsPage(HotelStore &store, HotelHomeState &home, ToastService &toast, FormDialogState &form,
              DeleteMenuState &deleteMenu, QObject *parent = nullptr);

    FloorRowsModel *floors() { return &m_floors; }
    RoomRowsModel *floorRooms() { return &m_floorRooms; }
    RoomRowsModel *overview() { return &m_overview; }
    // "floors", "floor" or "overview".
    QString view() const;
    QString returnFloorId() const { return m_returnFloorId; }
    int columns() const;
    static QVariantList statusOptions();
    QString floorTitle() const { return m_floorTitle; }
    QVariantList chips() const { return m_chipRows.chips(); }
    FilterChipsModel *chipRows() { return &m_chipRows; }
    QString searchLine() const { return m_searchLine; }
    QString overviewTitle() const;
    QString overviewSubtitle() const;
    QString overviewEmptyText() const;

    Q_INVOKABLE static int tilesPerLine(qreal innerWidth) { return floorTilesPerLine(innerWidth); }

    Q_INVOKABLE void openFloor(const QString &floorId);
    Q_INVOKABLE void chooseFilter(const QString &value);
    Q_INVOKABLE void showWholeFloor();
    Q_INVOKABLE void backToFloors();
    Q_INVOKABLE void showFloors();
    Q_INVOKABLE void findRoom();
    Q_INVOKABLE void addFloor();
    Q_INVOKABLE void changeStatus(const QString &roomId, const QString &status);
    // Empty id: a new room on the floor being viewed.
    Q_INVOKABLE void openRoomDialog(const QString &roomId);
    Q_INVOKABLE void openRenameDialog(const QString &floorId);
    Q_INVOKABLE void askDeleteRoom(const QString &roomId, QPointF windowPoint);
    Q_INVOKABLE void askDeleteFloor(const QString &floorId, QPointF windowPoint);

signals:
    void viewChanged();
    void columnsChanged();
    void floorTitleChanged();
    void chipsChanged();
    void searchLineChanged();
    void overviewChanged();
    // A search opened the view of what it found: the keyboard goes to the first result.
    void searchResultsShown();

private:
    void refresh();
    void showFloor(std::int64_t floorId, std::optional<std::int64_t> focused, const QString &filter);
    RecordPtr room(const QString &id) const;
    RecordPtr floor(const QString &id) const;
    std::optional<std::int64_t> selectedFloor() const;

    HotelStore &m_store;
    HotelHomeState &m_home;
    ToastService &m_toast;
    FormDialogState &m_form;
    DeleteMenuState &m_deleteMenu;
    FloorRowsModel m_floors;
    RoomRowsModel m_floorRooms, m_overview;
    QString m_view, m_floorTitle, m_searchLine, m_overviewKey, m_returnFloorId, m_shownFloorId;
    FilterChipsModel m_chipRows;
    int m_columns = 0;
    // The floor whose rooms the floor rows hold, shown or not.
    std::optional<std::int64_t> m_floorRowsOf;
};

}  // namespace rivanta
