#include "GridRowModel.h"

#include <algorithm>

namespace lorvan {

GridRowModel::GridRowModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void GridRowModel::setSourceModel(QAbstractItemModel *source)
{
    if (source == m_source)
        return;
    beginResetModel();
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    m_rowCount = countRowsOfSource();
    if (m_source) {
        // Any change in the number of rows moves cells across grid rows: regroup all of them.
        const auto reset = [this] { followSource(); };
        m_connections = {
            connect(m_source, &QAbstractItemModel::modelReset, this, reset),
            connect(m_source, &QAbstractItemModel::rowsInserted, this, reset),
            connect(m_source, &QAbstractItemModel::rowsRemoved, this, reset),
            connect(m_source, &QAbstractItemModel::rowsMoved, this, reset),
            connect(m_source, &QAbstractItemModel::layoutChanged, this, reset),
            connect(m_source, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                        refreshSourceRows(topLeft.row(), bottomRight.row());
                    }),
            connect(m_source, &QObject::destroyed, this,
                    [this] {
                        beginResetModel();
                        m_source = nullptr;
                        m_rowCount = 0;
                        endResetModel();
                    }),
        };
    }
    endResetModel();
    emit sourceModelChanged();
}

void GridRowModel::setColumns(int columns)
{
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    beginResetModel();
    m_columns = columns;
    m_rowCount = countRowsOfSource();
    endResetModel();
    emit columnsChanged();
}

QList<int> GridRowModel::sourceRowsOf(int row) const
{
    QList<int> rows;
    const int first = row * m_columns;
    const int end = std::min(first + m_columns, sourceCount());
    for (int sourceRow = first; sourceRow < end; ++sourceRow)
        rows.append(sourceRow);
    return rows;
}

int GridRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int GridRowModel::countRowsOfSource() const
{
    return (sourceCount() + m_columns - 1) / m_columns;
}

QVariant GridRowModel::data(const QModelIndex &index, int role) const
{
    if (role != CellsRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QHash<int, QByteArray> sourceRoles = m_source->roleNames();
    QVariantList cells;
    for (int sourceRow : sourceRowsOf(index.row())) {
        const QModelIndex sourceIndex = m_source->index(sourceRow, 0);
        QVariantMap cell;
        for (auto role = sourceRoles.cbegin(); role != sourceRoles.cend(); ++role)
            cell.insert(QString::fromUtf8(role.value()), sourceIndex.data(role.key()));
        cell.insert(QStringLiteral("index"), sourceRow);
        cells.append(cell);
    }
    return cells;
}

QHash<int, QByteArray> GridRowModel::roleNames() const
{
    return {{CellsRole, "cells"}};
}

int GridRowModel::sourceCount() const
{
    return m_source ? m_source->rowCount() : 0;
}

void GridRowModel::followSource()
{
    const int before = m_rowCount;
    const int after = countRowsOfSource();
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_rowCount = after;
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rowCount = after;
        endRemoveRows();
    }
    if (const int kept = std::min(before, after); kept > 0)
        emit dataChanged(index(0), index(kept - 1), {CellsRole});
}

void GridRowModel::refreshSourceRows(int first, int last)
{
    if (first < 0 || last < first)
        return;
    const int lastRow = std::min(last / m_columns, rowCount() - 1);
    if (first / m_columns > lastRow)
        return;
    emit dataChanged(index(first / m_columns), index(lastRow), {CellsRole});
}

} // namespace lorvan
