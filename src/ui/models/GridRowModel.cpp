/*
 * Turns a flat source model into grid rows by keeping only a layout, m_layout, that says which
 * source rows each grid row covers. Every setter and every source signal rebuilds it through
 * layoutOfSource(), and data() then reads the cells from the source on demand, so no cell values
 * are stored here. The layout must change between the begin and end calls of a reset, insert or
 * removal, because rowCount() answers from it.
 */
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
    // Without this the former source would go on regrouping rows that now belong to the new one.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    m_layout = layoutOfSource();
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
                        // The pointer and the layout are emptied in one reset, since data() uses
                        // m_source unchecked for any index that is still valid.
                        beginResetModel();
                        m_source = nullptr;
                        m_layout = {};
                        endResetModel();
                    }),
        };
    }
    endResetModel();
    emit sourceModelChanged();
}

void GridRowModel::setColumns(int columns)
{
    // Zero and negative widths become 1 before the comparison, so asking for 0 when there is
    // already one column changes nothing.
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    beginResetModel();
    m_columns = columns;
    m_layout = layoutOfSource();
    endResetModel();
    emit columnsChanged();
}

void GridRowModel::setGroupRole(const QString &role)
{
    if (role == m_groupRole)
        return;
    beginResetModel();
    // Set before layoutOfSource() runs, which reads it. A name the source does not have gives
    // plain rows.
    m_groupRole = role;
    m_layout = layoutOfSource();
    endResetModel();
    emit groupRoleChanged();
}

int GridRowModel::columnOfSource(int sourceRow) const
{
    return sourceRow - m_layout.firstOf(m_layout.rowOf(sourceRow));
}

QList<int> GridRowModel::sourceRowsOf(int row) const
{
    QList<int> rows;
    if (row < 0 || row >= m_layout.rowCount())
        return rows;
    const int first = m_layout.firstOf(row);
    for (int sourceRow = first; sourceRow < first + m_layout.lengthOf(row); ++sourceRow)
        rows.append(sourceRow);
    return rows;
}

int GridRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_layout.rowCount();
}

// Without a usable group role the starts stay empty, which startsGroup() takes to mean no groups.
// Otherwise a row starts at the first source row, at a new value or when the row is full. With 3
// columns and the values A A B B B B C, the starts are 0, 2, 5 and 6.
GridRows GridRowModel::layoutOfSource() const
{
    GridRows layout{sourceCount(), m_columns, {}};
    const int role = m_source && !m_groupRole.isEmpty() ? m_source->roleNames().key(m_groupRole.toUtf8(), -1) : -1;
    if (role < 0 || layout.count == 0)
        return layout;
    QVariant group;
    int inRow = 0;
    for (int sourceRow = 0; sourceRow < layout.count; ++sourceRow) {
        QVariant next = m_source->index(sourceRow, 0).data(role);
        if (sourceRow == 0 || next != group || inRow == m_columns) {
            layout.starts.append(sourceRow);
            inRow = 0;
        }
        group = std::move(next);
        ++inRow;
    }
    return layout;
}

// Row 0 starts a group whenever there is grouping. A later row does so only if its first source
// row differs in value from the one before, so a row begun merely because the last was full gives
// false: in A A B B B B C with 3 columns, that is the row starting at 5.
bool GridRowModel::startsGroup(int row) const
{
    if (m_layout.starts.isEmpty() || row <= 0)
        return !m_layout.starts.isEmpty() && row == 0;
    const int role = m_source->roleNames().key(m_groupRole.toUtf8(), -1);
    const int first = m_layout.firstOf(row);
    return m_source->index(first, 0).data(role) != m_source->index(first - 1, 0).data(role);
}

QVariant GridRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == StartsGroupRole)
        return startsGroup(index.row());
    if (role != CellsRole)
        return {};
    const QHash<int, QByteArray> sourceRoles = m_source->roleNames();
    QVariantList cells;
    for (int sourceRow : sourceRowsOf(index.row())) {
        const QModelIndex sourceIndex = m_source->index(sourceRow, 0);
        QVariantMap cell;
        for (auto role = sourceRoles.cbegin(); role != sourceRoles.cend(); ++role)
            cell.insert(QString::fromUtf8(role.value()), sourceIndex.data(role.key()));
        // Inserted last, so that it replaces a source role that is also called "index".
        cell.insert(QStringLiteral("index"), sourceRow);
        cells.append(cell);
    }
    return cells;
}

QHash<int, QByteArray> GridRowModel::roleNames() const
{
    return {{CellsRole, "cells"}, {StartsGroupRole, "startsGroup"}};
}

int GridRowModel::sourceCount() const
{
    return m_source ? m_source->rowCount() : 0;
}

// Only the difference in row count is inserted or removed, and at the end, wherever the source
// changed. Going from 3 grid rows to 4 inserts row 3 and reports rows 0 to 2 as changed, as their
// cells may have shifted.
void GridRowModel::followSource()
{
    const int before = m_layout.rowCount();
    GridRows layout = layoutOfSource();
    const int after = layout.rowCount();
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_layout = std::move(layout);
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_layout = std::move(layout);
        endRemoveRows();
    } else {
        m_layout = std::move(layout);
    }
    if (const int kept = std::min(before, after); kept > 0)
        emit dataChanged(index(0), index(kept - 1), {CellsRole, StartsGroupRole});
}

void GridRowModel::refreshSourceRows(int first, int last)
{
    // Source rows beyond the layout are ignored here, and a range that runs past its end is cut to
    // the last row it knows.
    if (first < 0 || last < first || first >= m_layout.count)
        return;
    const int lastRow = m_layout.rowOf(std::min(last, m_layout.count - 1));
    emit dataChanged(index(m_layout.rowOf(first)), index(lastRow), {CellsRole});
}

} // namespace lorvan
