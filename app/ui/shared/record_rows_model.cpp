/*
 * Feeds rows of store records to views and turns a new list of rows into model signals, matching
 * by record in sync and by place in replace. sync works in three passes: it removes the rows whose
 * record is gone, checks that the survivors still stand in the new order, then walks both lists to
 * insert and update. Each removal, insertion or reset happens between its begin and end call, as
 * Qt requires of a model. countChanged comes last, and only when the number of rows differs from
 * the one at the start.
 */
#include "record_rows_model.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace rivanta {

RecordRowsModel::RecordRowsModel(QList<QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

int RecordRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant RecordRowsModel::data(const QModelIndex &index, int role) const
{
    // Role numbers start at Qt::UserRole + 1, which is column 0, so built-in roles such as
    // Qt::DisplayRole give a negative column and an empty value.
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= count() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows[size_t(index.row())].values.value(column);
}

QHash<int, QByteArray> RecordRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles[i]);
    return names;
}

QVariant RecordRowsModel::value(int row, const QByteArray &role) const
{
    const int column = int(m_roles.indexOf(role));
    if (row < 0 || row >= count() || column < 0)
        return {};
    return m_rows[size_t(row)].values.value(column);
}

void RecordRowsModel::sync(std::vector<Row> rows)
{
    const int before = count();

    // Removals, as contiguous ranges from the end so earlier indexes stay valid.
    std::unordered_map<const Record *, size_t> wanted;
    wanted.reserve(rows.size());
    // emplace keeps the first index of a record listed twice.
    for (size_t i = 0; i < rows.size(); ++i)
        wanted.emplace(rows[i].record.get(), i);
    for (int last = count() - 1; last >= 0;) {
        if (wanted.count(m_rows[size_t(last)].record.get())) {
            --last;
            continue;
        }
        // With A B C D shown and only A and D wanted, last stops at C, first moves back to B, and
        // rows 1 to 2 go in one removal.
        int first = last;
        while (first > 0 && !wanted.count(m_rows[size_t(first - 1)].record.get()))
            --first;
        beginRemoveRows({}, first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }

    // What is left must appear in the new rows in the same order; otherwise start afresh.
    size_t previous = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const size_t at = wanted[m_rows[i].record.get()];
        // New positions must strictly rise: 0, 2, 5 passes, while 0, 2, 1 resets.
        if (i > 0 && at <= previous) {
            beginResetModel();
            m_rows = std::move(rows);
            endResetModel();
            if (count() != before)
                emit countChanged();
            return;
        }
        previous = at;
    }

    // Insertions and updates, walking both lists.
    for (size_t i = 0; i < rows.size();) {
        // Rows before i already match the new list. Going from A C to A B C, A matches, B is
        // inserted at 1 because C is the next kept record, and C then matches at 2.
        if (i < m_rows.size() && m_rows[i].record == rows[i].record) {
            if (m_rows[i].values != rows[i].values) {
                m_rows[i].values = std::move(rows[i].values);
                const QModelIndex at = index(int(i));
                emit dataChanged(at, at);
            }
            ++i;
            continue;
        }
        // A run of new records before the next kept one.
        size_t end = i;
        const Record *next = i < m_rows.size() ? m_rows[i].record.get() : nullptr;
        while (end < rows.size() && rows[end].record.get() != next)
            ++end;
        beginInsertRows({}, int(i), int(end - 1));
        m_rows.insert(m_rows.begin() + long(i), std::make_move_iterator(rows.begin() + long(i)),
                      std::make_move_iterator(rows.begin() + long(end)));
        endInsertRows();
        i = end;
    }
    if (count() != before)
        emit countChanged();
}

void RecordRowsModel::replace(std::vector<Row> rows)
{
    const int before = count();
    const int kept = std::min(before, int(rows.size()));
    if (before > kept) {
        beginRemoveRows({}, kept, before - 1);
        m_rows.resize(size_t(kept));
        endRemoveRows();
    }
    // Values are not compared here, so one dataChanged covers all the kept rows.
    for (int i = 0; i < kept; ++i)
        m_rows[size_t(i)] = std::move(rows[size_t(i)]);
    if (kept > 0)
        emit dataChanged(index(0), index(kept - 1));
    if (int(rows.size()) > kept) {
        beginInsertRows({}, kept, int(rows.size()) - 1);
        m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin() + kept), std::make_move_iterator(rows.end()));
        endInsertRows();
    }
    if (count() != before)
        emit countChanged();
}

}  // namespace rivanta
