/*
 * Builds the rows in two steps: the carried ids decide which tags are offered, then the trimmed
 * filter text decides which of those get a row. Setters of the options, the text and the carried
 * ids store their input and call refilter(), which rebuilds the index list within a model reset.
 * Check marks are not stored here: data() asks the selection, and its change signal reaches the
 * views through refreshChecks().
 */
#include "TagOptionsModel.h"

#include "domain/Entry.h"

namespace lorvan {

TagOptionsModel::TagOptionsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TagOptionsModel::setOptions(const QList<Tag> &options)
{
    // The rows are indexes into this list, so refilter() has to follow at once; old indexes could
    // point past the end of a shorter list.
    m_options = options;
    refilter();
    emit optionsChanged();
}

void TagOptionsModel::setFilterText(const QString &text)
{
    if (text == m_filterText)
        return;
    m_filterText = text;
    refilter();
    emit filterTextChanged();
}

void TagOptionsModel::offerOnlyCarriedBy(const QList<Entry> &entries)
{
    // An empty `entries` leaves a set that is present but empty, so nothing is offered. That is
    // not the same as offerAll(), which removes the set.
    QSet<QString> ids;
    for (const Entry &entry : entries) {
        for (const Tag &tag : entry.tags)
            ids.insert(tag.id);
    }
    m_carriedIds = std::move(ids);
    refilter();
}

void TagOptionsModel::offerAll()
{
    m_carriedIds.reset();
    refilter();
}

void TagOptionsModel::refilter()
{
    const QString wanted = m_filterText.trimmed();
    QList<int> rows;
    int offered = 0;
    for (int option = 0; option < m_options.size(); ++option) {
        const Tag &tag = m_options[option];
        if (m_carriedIds && !m_carriedIds->contains(tag.id))
            continue;
        ++offered;
        if (wanted.isEmpty() || tag.name.contains(wanted, Qt::CaseInsensitive))
            rows.append(option);
    }
    // Compared before m_rows is overwritten below. Both counts share one signal, so a change in
    // either is enough; going from 2 shown of 5 offered to 2 other rows of the same 5 resets the
    // model without countChanged.
    const bool countChanges = rows.size() != m_rows.size() || offered != m_offeredCount;
    beginResetModel();
    m_rows = std::move(rows);
    m_offeredCount = offered;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void TagOptionsModel::setSelection(TagSelection *selection)
{
    if (selection == m_selection)
        return;
    // Without this the previous selection would go on triggering refreshChecks() after it was
    // replaced.
    disconnect(m_selectionConnection);
    m_selection = selection;
    if (m_selection)
        m_selectionConnection
            = connect(m_selection, &TagSelection::selectionChanged, this, &TagOptionsModel::refreshChecks);
    refreshChecks();
    emit selectionChanged();
}

void TagOptionsModel::toggle(int row)
{
    if (m_selection && row >= 0 && row < m_rows.size())
        m_selection->toggle(m_options[m_rows[row]]);
}

int TagOptionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TagOptionsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Tag &tag = m_options[m_rows[index.row()]];
    switch (role) {
    case IdRole:
        return tag.id;
    case NameRole:
        return tag.name;
    case CheckedRole:
        return m_selection && m_selection->contains(tag.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> TagOptionsModel::roleNames() const
{
    return {{IdRole, "id"}, {NameRole, "name"}, {CheckedRole, "checked"}};
}

void TagOptionsModel::refreshChecks()
{
    // With no rows, index(count() - 1) would ask for row -1 and give an invalid range.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {CheckedRole});
}

} // namespace lorvan
