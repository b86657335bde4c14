#include "EntrySearchIndex.h"

#include <QThreadPool>

#include <algorithm>
#include <numeric>

namespace lorvan {

EntrySearchIndex::EntrySearchIndex(const QList<Entry> &entries)
    : m_entries(entries)
{
    auto promise = std::make_shared<std::promise<std::shared_ptr<const LowerTexts>>>();
    m_lowerTexts = promise->get_future().share();
    // The worker reads its own reference to the list; nobody changes the records of a list
    // once a data state holds it.
    QThreadPool::globalInstance()->start([promise, entries] {
        auto lower = std::make_shared<LowerTexts>();
        qsizetype length = 0;
        for (const Entry &entry : entries)
            length += entry.name.size() + (entry.notes ? entry.notes->size() : 0);
        // Lower-casing keeps the length of nearly every text; the rare one that grows only
        // makes the string grow once more.
        lower->text.reserve(length);
        lower->bounds.reserve(2 * entries.size() + 1);
        lower->bounds.push_back(0);
        for (const Entry &entry : entries) {
            lower->text.append(entry.name.toLower());
            lower->bounds.push_back(lower->text.size());
            if (entry.notes)
                lower->text.append(entry.notes->toLower());
            lower->bounds.push_back(lower->text.size());
        }
        promise->set_value(std::move(lower));
    });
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
    QList<int> rows;
    rows.reserve(candidates.size());
    if (searchText.isEmpty()) {
        std::copy_if(candidates.cbegin(), candidates.cend(), std::back_inserter(rows),
                     [&](int row) { return carriesAll(m_entries[row], tagIds); });
        return rows;
    }
    const QString lowerText = searchText.toLower();
    const LowerTexts &lower = lowerTexts();
    for (int row : candidates) {
        if (carriesAll(m_entries[row], tagIds)
            && (lower.name(row).contains(lowerText) || lower.notes(row).contains(lowerText)))
            rows.append(row);
    }
    return rows;
}

bool EntrySearchIndex::carriesAll(const Entry &entry, const QStringList &tagIds)
{
    return std::all_of(tagIds.cbegin(), tagIds.cend(), [&](const QString &wanted) {
        return std::any_of(entry.tags.cbegin(), entry.tags.cend(), [&](const Tag &tag) { return tag.id == wanted; });
    });
}

const EntrySearchIndex::LowerTexts &EntrySearchIndex::lowerTexts() const
{
    static const LowerTexts none;
    return m_lowerTexts.valid() ? *m_lowerTexts.get() : none;
}

} // namespace lorvan
