#pragma once

#include "store/record.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariantList>

#include <vector>

namespace rivanta {

// A list model over store records. Each sync is diffed against the rows shown by record identity,
// so a store change becomes row removals, insertions and dataChanged for the rows whose values
// moved: views keep their items, their scroll position and whatever the user had open.
class RecordRowsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    struct Row {
        RecordPtr record;
        QVariantList values;  // one per role, in the order of the role names
    };

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const RecordPtr &recordAt(int row) const { return m_rows[size_t(row)].record; }
    // The role's value in a row, by role name (tests and page logic).
    QVariant value(int row, const QByteArray &role) const;

    // Makes the rows equal to `rows`, which must keep the relative order of the records already
    // shown (the store never reorders a list); anything else falls back to a reset.
    void sync(std::vector<Row> rows);
    // Makes the rows equal to `rows` by place, not by record: the rows shown take the new values in
    // order (their items stay and are bound again), and only the surplus is removed or inserted.
    // For a list that now shows other records altogether.
    void replace(std::vector<Row> rows);

signals:
    void countChanged();

protected:
    RecordRowsModel(QList<QByteArray> roles, QObject *parent);

private:
    QList<QByteArray> m_roles;
    std::vector<Row> m_rows;
};

}  // namespace rivanta
