#include "TagOptionsModel.h"

#include "RecordVariants.h"

namespace lorvan {

TagOptionsModel::TagOptionsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TagOptionsModel::setOptions(const QList<Tag> &options)
{
    beginResetModel();
    m_options = options;
    endResetModel();
    emit optionsChanged();
}

QVariant TagOptionsModel::optionsVariant() const
{
    return QVariant::fromValue(m_options);
}

void TagOptionsModel::setOptionsVariant(const QVariant &options)
{
    setOptions(tagsFromVariant(options));
}

void TagOptionsModel::setSelection(TagSelection *selection)
{
    if (selection == m_selection)
        return;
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
    if (m_selection && row >= 0 && row < m_options.size())
        m_selection->toggle(m_options[row]);
}

int TagOptionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TagOptionsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Tag &tag = m_options[index.row()];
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
    if (!m_options.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {CheckedRole});
}

} // namespace lorvan
