/*
 * Keeps a set of picked ids and translates between them and the model's rows whenever a row is
 * named or asked for. Every change to the set goes through replace(), which raises the revision
 * and emits changed() only if the set really differs. The anchor and m_beforeRange remember where
 * a range began and what was picked before it, and keepOnlyShown() trims all three after the model
 * changes.
 */
#include "GridSelection.h"

#include <algorithm>

namespace lorvan {

GridSelection::GridSelection(QObject *parent)
    : QObject(parent)
{
}

void GridSelection::setModel(QAbstractItemModel *model)
{
    if (m_model == model)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_model = model;
    // Looked up once per model; -1 makes idAt() give an empty id for every row.
    m_idRole = model ? model->roleNames().key(QByteArrayLiteral("id"), -1) : -1;
    if (model) {
        // Every way a model can stop showing a record.
        m_connections << connect(model, &QAbstractItemModel::modelReset, this, &GridSelection::keepOnlyShown)
                      << connect(model, &QAbstractItemModel::rowsRemoved, this, &GridSelection::keepOnlyShown)
                      << connect(model, &QAbstractItemModel::layoutChanged, this, &GridSelection::keepOnlyShown)
                      << connect(model, &QAbstractItemModel::dataChanged, this, &GridSelection::keepOnlyShown);
    }
    emit modelChanged();
    keepOnlyShown();
}

int GridSelection::rowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

QString GridSelection::idAt(int row) const
{
    if (!m_model || m_idRole < 0 || row < 0 || row >= rowCount())
        return {};
    return m_model->data(m_model->index(row, 0), m_idRole).toString();
}

// A linear search, as rows may have moved since the id was kept.
int GridSelection::rowOf(const QString &id) const
{
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        if (idAt(row) == id)
            return row;
    }
    return -1;
}

void GridSelection::replace(QSet<QString> ids)
{
    if (ids == m_ids)
        return;
    m_ids = std::move(ids);
    ++m_revision;
    emit changed();
}

void GridSelection::toggle(int row)
{
    const QString id = idAt(row);
    if (id.isEmpty())
        return;
    QSet<QString> ids = m_ids;
    if (!ids.remove(id))
        ids.insert(id);
    m_anchor = id;
    // The base to which extendTo() adds each range from this anchor.
    m_beforeRange = ids;
    replace(std::move(ids));
}

void GridSelection::extendTo(int row)
{
    if (idAt(row).isEmpty())
        return;
    const int anchor = m_anchor.isEmpty() ? -1 : rowOf(m_anchor);
    if (anchor < 0) {
        // No anchor in view: the range starts here.
        m_anchor = idAt(row);
        m_beforeRange = m_ids;
        QSet<QString> ids = m_ids;
        ids.insert(m_anchor);
        replace(std::move(ids));
        return;
    }
    // Starts from the base and not from m_ids, so a range can shrink. With the anchor at row 2,
    // extending to 5 and then to 3 leaves rows 2 and 3 picked, besides what the base held.
    QSet<QString> ids = m_beforeRange;
    for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
        ids.insert(idAt(r));
    replace(std::move(ids));
}

void GridSelection::selectAll()
{
    QSet<QString> ids;
    const int rows = rowCount();
    ids.reserve(rows);
    for (int row = 0; row < rows; ++row)
        ids.insert(idAt(row));
    m_beforeRange = ids;
    replace(std::move(ids));
}

void GridSelection::clear()
{
    m_anchor.clear();
    m_beforeRange.clear();
    replace({});
}

QList<int> GridSelection::selectedRows() const
{
    QList<int> rows;
    if (m_ids.isEmpty())
        return rows;
    rows.reserve(m_ids.size());
    const int count = rowCount();
    // Stops as soon as a row has been found for every picked id, without reading the rest of the
    // model.
    for (int row = 0; row < count && rows.size() < m_ids.size(); ++row) {
        if (m_ids.contains(idAt(row)))
            rows.append(row);
    }
    return rows;
}

void GridSelection::keepOnlyShown()
{
    if (m_ids.isEmpty() && m_anchor.isEmpty())
        return;
    QSet<QString> shown;
    const int rows = rowCount();
    shown.reserve(rows);
    for (int row = 0; row < rows; ++row)
        shown.insert(idAt(row));
    if (!shown.contains(m_anchor))
        m_anchor.clear();
    m_beforeRange.intersect(shown);
    // Trimmed in a copy, so that replace() can compare it with m_ids and stay silent when nothing
    // left the selection.
    QSet<QString> ids = m_ids;
    ids.intersect(shown);
    replace(std::move(ids));
}

} // namespace lorvan
