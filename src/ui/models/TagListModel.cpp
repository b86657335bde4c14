/*
 * Holds the full tag list and derives from it the shown one, either all tags or only those no
 * entry uses. The setters store their input and call showTags(), which alone replaces m_shown and
 * resets the model, and only when the result differs. Rows everywhere else mean positions in
 * m_shown.
 */
#include "TagListModel.h"

#include <QSet>

#include <algorithm>

namespace lorvan {

TagListModel::TagListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TagListModel::setTags(const QList<Tag> &tags)
{
    if (sameTagsAndNames(tags, m_tags))
        return;
    m_tags = tags;
    showTags();
}

void TagListModel::setUnusedOnly(bool only)
{
    if (only == m_unusedOnly)
        return;
    m_unusedOnly = only;
    emit unusedOnlyChanged();
    showTags();
}

void TagListModel::setEntries(const QList<Entry> &entries)
{
    // A cheap test for the same list by its storage, without comparing entries. An empty list goes
    // on, and showTags() stops if nothing changes.
    if (entries.isSharedWith(m_entries) && !entries.isEmpty())
        return;
    m_entries = entries;
    // While all tags are shown the entries have no effect; they are kept for when the toggle is
    // turned on.
    if (m_unusedOnly)
        showTags();
}

void TagListModel::showTags()
{
    QList<Tag> shown;
    if (m_unusedOnly) {
        // Looked at only while the toggle is on: the whole list is read once per change.
        QSet<QString> used;
        for (const Entry &entry : std::as_const(m_entries)) {
            for (const Tag &tag : entry.tags)
                used.insert(tag.id);
        }
        std::copy_if(m_tags.cbegin(), m_tags.cend(), std::back_inserter(shown),
                     [&](const Tag &tag) { return !used.contains(tag.id); });
    } else {
        shown = m_tags;
    }
    // A reset makes views start over, so it is spared when the same tags would be shown.
    if (sameTagsAndNames(shown, m_shown))
        return;
    // Must be worked out before the move below replaces m_shown.
    const bool countChanges = shown.size() != m_shown.size();
    beginResetModel();
    m_shown = std::move(shown);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

Tag TagListModel::tagAt(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return {};
    return m_shown.at(row);
}

// The selection must be over this model, since its rows are used as positions in m_shown. A null
// selection gives an empty list.
QList<Tag> TagListModel::tagsOf(GridSelection *selection) const
{
    QList<Tag> picked;
    if (selection) {
        // Rows of the view as shown, which may be only the unused tags.
        for (int row : selection->selectedRows())
            picked.append(m_shown.at(row));
    }
    return picked;
}

int TagListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TagListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Tag &tag = m_shown.at(index.row());
    switch (role) {
    case IdRole:
        return tag.id;
    case NameRole:
    case Qt::DisplayRole:
        return tag.name;
    case TagRole:
        return QVariant::fromValue(tag);
    default:
        return {};
    }
}

QHash<int, QByteArray> TagListModel::roleNames() const
{
    return {{IdRole, "id"}, {NameRole, "name"}, {TagRole, "tag"}};
}

// Order and length count too: the same tags in another order are a change.
bool TagListModel::sameTagsAndNames(const QList<Tag> &a, const QList<Tag> &b)
{
    // Tag equality looks at ids only; a renamed tag must still redraw its card.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const Tag &x, const Tag &y) { return x.id == y.id && x.name == y.name; });
}

} // namespace lorvan
