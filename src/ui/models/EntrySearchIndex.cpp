#include "EntrySearchIndex.h"

#include <algorithm>
#include <numeric>

namespace lorvan {

EntrySearchIndex::EntrySearchIndex(const QList<Entry> &entries) : m_entries(entries)
{
    m_lowerNames.reserve(entries.size());
    m_lowerNotes.reserve(entries.size());
    for (const Entry &entry : entries) {
        // toLower hands back the same shared text when nothing changes, so lower-case data costs
        // no extra memory.
        m_lowerNames.append(entry.name.toLower());
        m_lowerNotes.append(entry.notes ? entry.notes->toLower() : QString());
    }
}

QList<int> EntrySearchIndex::matchingRows(const QStringList &tagIds, const QString &searchText) const
{
    QList<int> all(m_entries.size());
    std::iota(all.begin(), all.end(), 0);
    if (tagIds.isEmpty() && searchText.isEmpty())
        return all;
    return matchingRowsAmong(all, tagIds, searchText);
}

QList<int> EntrySearchIndex::matchingRowsAmong(const QList<int> &candidates, const QStringList &tagIds,
                                               const QString &searchText) const
{
    const QString lowerText = searchText.toLower();
    QList<int> rows;
    rows.reserve(candidates.size());
    for (int row : candidates) {
        if (matches(row, tagIds, lowerText))
            rows.append(row);
    }
    return rows;
}

bool EntrySearchIndex::matches(int row, const QStringList &tagIds, const QString &lowerText) const
{
    const QList<Tag> &tags = m_entries[row].tags;
    for (const QString &wanted : tagIds) {
        const bool carried = std::any_of(tags.cbegin(), tags.cend(), [&](const Tag &tag) { return tag.id == wanted; });
        if (!carried)
            return false;
    }
    if (lowerText.isEmpty())
        return true;
    if (m_lowerNames[row].contains(lowerText))
        return true;
    // An entry without notes has an empty lower-case text here, which holds no non-empty text.
    return m_lowerNotes[row].contains(lowerText);
}

} // namespace lorvan
