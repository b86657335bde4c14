#include "TagListModel.h"

#include "RecordVariants.h"

#include <algorithm>

namespace lorvan {

TagListModel::TagListModel(QObject *parent) : QAbstractListModel(parent) {}

void TagListModel::setTags(const QList<Tag> &tags)
{
    if (sameTagsAndNames(tags, m_tags))
        return;
    beginResetModel();
    m_tags = tags;
    endResetModel();
    emit tagsChanged();
}

void TagListModel::setTagsVariant(const QVariant &tags)
{
    setTags(tagsFromVariant(tags));
}

QVariantMap TagListModel::tagAt(int row) const
{
    if (row < 0 || row >= m_tags.size())
        return {};
    return toVariantMap(m_tags.at(row));
}

QVariant TagListModel::tagsOf(GridSelection *selection) const
{
    QList<Tag> picked;
    if (selection) {
        for (int row : selection->selectedRows())
            picked.append(m_tags.at(row));
    }
    return QVariant::fromValue(picked);
}

int TagListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TagListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Tag &tag = m_tags.at(index.row());
    switch (role) {
    case IdRole:
        return tag.id;
    case NameRole:
    case Qt::DisplayRole:
        return tag.name;
    case TagRole:
        return toVariantMap(tag);
    default:
        return {};
    }
}

QHash<int, QByteArray> TagListModel::roleNames() const
{
    return {{IdRole, "id"}, {NameRole, "name"}, {TagRole, "tag"}};
}

bool TagListModel::sameTagsAndNames(const QList<Tag> &a, const QList<Tag> &b)
{
    // Tag equality looks at ids only; a renamed tag must still redraw its card.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const Tag &x, const Tag &y) { return x.id == y.id && x.name == y.name; });
}

} // namespace lorvan
