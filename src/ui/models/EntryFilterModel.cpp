/*
 * Narrows a list of entries by search text, tags and an optional view, and serves the result as a
 * flat Qt list model. What is shown is held in m_rows as positions in m_index.entries(), so a
 * shown row goes through m_rows before it reaches an entry, a duplicate group or a link result. A
 * changed filter runs through refilter and showRows, which reset the model when the rows differ; a
 * new list resets it regardless. Link results count only while m_health.isFor() accepts the
 * current list.
 */
#include "EntryFilterModel.h"

#include "BackgroundRelease.h"

#include <algorithm>
#include <utility>

namespace lorvan {

EntryFilterModel::EntryFilterModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void EntryFilterModel::setEntries(const QList<Entry> &entries)
{
    // The same list object handed over again (a redraw without new data): nothing to index.
    if (entries.isSharedWith(m_index.entries()) && !entries.isEmpty())
        return;
    // An empty list comes through here even when shared, so it still resets the model and sends
    // the signals.
    setEntriesOf(DuplicateIndex(entries));
}

void EntryFilterModel::setEntriesOf(const DuplicateIndex &duplicates)
{
    EntrySearchIndex previous = std::exchange(m_index, EntrySearchIndex(duplicates.entries()));
    releaseInBackground(std::move(previous));
    releaseInBackground(std::exchange(m_duplicates, duplicates));
    // A new list may hold other records at the same rows: always redraw.
    beginResetModel();
    // Both indexes must be the new ones by now, as the rows are positions in them. With a search
    // text set, this may wait for the new index's lower-casing.
    m_rows = allMatchingRows();
    endResetModel();
    emit countChanged();
    // m_health stays as it was, but whether it fits depends on the list just replaced.
    emit linkHealthKnownChanged();
}

void EntryFilterModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    // "ab" to "abc" narrows, since a text holding "abc" also holds "ab"; "abc" to "ab" does not
    // and searches the whole view again. Starting from an empty text counts as narrowing.
    const bool narrowing = text.toLower().contains(m_searchText.toLower());
    m_searchText = text;
    emit searchTextChanged();
    refilter(narrowing);
}

void EntryFilterModel::setTagIds(const QStringList &ids)
{
    if (ids == m_tagIds)
        return;
    // Narrowing means that every old tag is still asked for: {a} to {a, b} narrows, {a, b} to {b}
    // may bring entries back.
    const bool narrowing
        = std::all_of(m_tagIds.cbegin(), m_tagIds.cend(), [&](const QString &id) { return ids.contains(id); });
    m_tagIds = ids;
    emit tagIdsChanged();
    refilter(narrowing);
}

void EntryFilterModel::setDuplicatesOnly(bool only)
{
    if (only == m_duplicatesOnly)
        return;
    // One view at a time: the duplicates and link health views each have their groups.
    const bool leavesLinkHealth = only && m_linkHealthOnly;
    m_duplicatesOnly = only;
    // Cleared before showView, because allMatchingRows tests the link health flag first and would
    // go on showing that view.
    if (leavesLinkHealth)
        m_linkHealthOnly = false;
    showView();
    emit duplicatesOnlyChanged();
    if (leavesLinkHealth)
        emit linkHealthOnlyChanged();
}

void EntryFilterModel::setLinkHealthOnly(bool only)
{
    if (only == m_linkHealthOnly)
        return;
    const bool leavesDuplicates = only && m_duplicatesOnly;
    m_linkHealthOnly = only;
    // Both flags are settled before any signal goes out, so no handler finds the two views on
    // together.
    if (leavesDuplicates)
        m_duplicatesOnly = false;
    showView();
    emit linkHealthOnlyChanged();
    if (leavesDuplicates)
        emit duplicatesOnlyChanged();
}

// The rows of the view now on; told before the view's own signal, so that what follows the
// view reads its rows.
void EntryFilterModel::showView()
{
    // Kept for comparison: when refilter changes the rows, its model reset already makes views
    // read every role again, and the dataChanged below is not needed.
    const QList<int> before = m_rows;
    refilter(false);
    // The same rows may stay (every link unchecked, no URL shared): their groups still change.
    if (m_rows == before && !m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {LinkHealthHeadingRole, DuplicateGroupRole});
}

void EntryFilterModel::setLinkHealth(const LinkHealthIndex &health)
{
    // Stored even when it belongs to another list; hasLinkHealth then answers false and the rows
    // are left alone.
    m_health = health;
    emit linkHealthKnownChanged();
    if (!hasLinkHealth())
        return;
    const QList<int> before = m_rows;
    // In the other views the rows do not depend on link results, so only the roles need telling.
    if (m_linkHealthOnly)
        refilter(false);
    // Rows that stay (in the view, every link still to look at) have new results all the same,
    // and in the view new groups: a grid that breaks its rows at each group lays them out again.
    if (m_linkHealthOnly && m_rows == before && !m_rows.isEmpty()) {
        // No row changes its place, so there are no persistent indexes to update between the two
        // signals.
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
    if (m_rows == before && !m_rows.isEmpty()) {
        emit dataChanged(index(0), index(int(m_rows.size()) - 1),
                         {LinkHealthRole, LinkReasonRole, LinkCheckedAtRole, LinkFinalUrlRole, LinkCheckedWhenRole,
                          LinkHealthHeadingRole});
    }
}

bool EntryFilterModel::matchesAny(const QString &searchText, const QStringList &tagIds) const
{
    // Searches the whole list, not m_rows. With no text and no tags it tells whether the list has
    // entries at all.
    return !m_index.matchingRows(tagIds, searchText).isEmpty();
}

QList<int> EntryFilterModel::allMatchingRows() const
{
    // matchingRowsAmong keeps the order of its candidates, so viewRows() here and duplicateRows()
    // below decide the order shown. Before the results are known the view is empty rather than
    // unfiltered.
    if (m_linkHealthOnly)
        return hasLinkHealth() ? m_index.matchingRowsAmong(m_health.viewRows(), m_tagIds, m_searchText) : QList<int>();
    if (m_duplicatesOnly)
        return m_index.matchingRowsAmong(m_duplicates.duplicateRows(), m_tagIds, m_searchText);
    return m_index.matchingRows(m_tagIds, m_searchText);
}

// Pass true only when m_rows came from the same list and view under a looser filter; rows hidden
// earlier are not looked at again.
void EntryFilterModel::refilter(bool narrowing)
{
    // A longer text or more tags can only hide entries: look again only at those still shown.
    showRows(narrowing ? m_index.matchingRowsAmong(m_rows, m_tagIds, m_searchText) : allMatchingRows());
}

void EntryFilterModel::showRows(QList<int> rows)
{
    if (rows == m_rows)
        return;
    // Twelve rows replaced by twelve others reset the model but send no countChanged. The signal
    // waits until the reset ends, so handlers read the new count.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

Entry EntryFilterModel::entry(int row) const
{
    // entryAt does not check its row, so this is the bounds check for calls from QML.
    if (row < 0 || row >= m_rows.size())
        return {};
    return entryAt(row);
}

QList<Entry> EntryFilterModel::entriesOf(GridSelection *selection) const
{
    QList<Entry> picked;
    if (selection) {
        // The selected rows must exist in this model, as entryAt looks them up unchecked.
        for (int row : selection->selectedRows())
            picked.append(entryAt(row));
    }
    return picked;
}

QStringList EntryFilterModel::urlsOf(GridSelection *selection) const
{
    QStringList urls;
    if (selection) {
        for (int row : selection->selectedRows())
            urls.append(entryAt(row).url);
    }
    return urls;
}

int EntryFilterModel::movedCountOf(GridSelection *selection) const
{
    // Zero also stands for results not known yet.
    if (!selection || !hasLinkHealth())
        return 0;
    const QList<int> rows = selection->selectedRows();
    // Link results go by position in the full list: with m_rows {4, 9}, picked row 1 asks for the
    // group of 9.
    return int(std::count_if(rows.cbegin(), rows.cend(),
                             [&](int row) { return m_health.groupOf(m_rows[row]) == LinkHealthIndex::Group::Moved; }));
}

QList<Entry> EntryFilterModel::shownEntries() const
{
    QList<Entry> shown;
    shown.reserve(m_rows.size());
    // These are already positions in entries(); passing them to entryAt would map them twice.
    for (int row : m_rows)
        shown.append(m_index.entries()[row]);
    return shown;
}

int EntryFilterModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant EntryFilterModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = entryAt(index.row());
    switch (role) {
    case IdRole:
        return entry.id;
    case NameRole:
        return entry.name;
    case NotesRole:
        return entry.notes.value_or(QString());
    case UrlRole:
        return entry.url;
    case TagCountRole:
        return static_cast<int>(entry.tags.size());
    case EntryRole:
        return QVariant::fromValue(entry);
    case DuplicateGroupRole:
        return m_duplicatesOnly ? m_duplicates.groupOf(m_rows[index.row()]) : -1;
    case LinkHealthRole:
        return hasLinkHealth() ? linkHealthGroupName(m_health.groupOf(m_rows[index.row()])) : QString();
    case LinkReasonRole:
    case LinkCheckedAtRole:
    case LinkFinalUrlRole: {
        // Null covers both unknown results and an entry without one; each role then answers an
        // empty value of its own type.
        const StoredLinkHealth *result = hasLinkHealth() ? m_health.resultOf(m_rows[index.row()]) : nullptr;
        if (role == LinkCheckedAtRole)
            return result ? result->checkedAt : QDateTime();
        if (!result)
            return QString();
        return role == LinkReasonRole ? result->reason : result->finalUrl;
    }
    case LinkHealthHeadingRole:
        return m_linkHealthOnly && hasLinkHealth() ? linkHealthHeading(m_health.groupOf(m_rows[index.row()]))
                                                   : QString();
    case LinkCheckedWhenRole: {
        if (!hasLinkHealth())
            return QString();
        const StoredLinkHealth *result = m_health.resultOf(m_rows[index.row()]);
        // The wording is worked out at each read, against the time of that read.
        return linkCheckedWhen(result ? result->checkedAt : QDateTime(), QDateTime::currentDateTime());
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> EntryFilterModel::roleNames() const
{
    // Delegates reach the roles by these names, so a new Role needs its line here too.
    return {
        {IdRole, "id"},
        {NameRole, "name"},
        {NotesRole, "notes"},
        {UrlRole, "url"},
        {TagCountRole, "tagCount"},
        {EntryRole, "entry"},
        {DuplicateGroupRole, "duplicateGroup"},
        {LinkHealthRole, "linkHealth"},
        {LinkReasonRole, "linkReason"},
        {LinkCheckedAtRole, "linkCheckedAt"},
        {LinkFinalUrlRole, "linkFinalUrl"},
        {LinkHealthHeadingRole, "linkHealthHeading"},
        {LinkCheckedWhenRole, "linkCheckedWhen"},
    };
}

} // namespace lorvan
