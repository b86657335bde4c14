/*
 * Finds the entries that carry given tags and contain a given text, ignoring case. The constructor
 * queues the lower-casing of all texts on the global thread pool, and the finished block comes
 * back through a shared future. Searches without a text check the tags alone and do not touch that
 * future; the others wait on it if needed.
 */
#include "EntrySearchIndex.h"

#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <numeric>

namespace lorvan {

EntrySearchIndex::EntrySearchIndex(const QList<Entry> &entries)
    : m_entries(entries)
{
    // Held by shared pointer because a promise cannot be copied and must outlive the constructor.
    // The task captures no `this`, so the index may be moved or destroyed while it runs.
    auto promise = std::make_shared<std::promise<std::shared_ptr<const LowerTexts>>>();
    m_lowerTexts = promise->get_future().share();
    // The worker reads its own reference to the list; nobody changes the records of a list
    // once a data state holds it.
    QThreadPool::globalInstance()->start([promise, entries] {
        auto lower = std::make_shared<LowerTexts>();
        qsizetype length = 0;
        for (const Entry &entry : entries)
            length += entry.name.size() + (entry.notes ? entry.notes->size() : 0);
        // One byte per character for most texts, more for the others: a little room for those,
        // and what is left over goes back at the end.
        lower->text.reserve(std::size_t(length + length / 8));
        // Two ends per entry after a leading 0: "Ab" with notes "C", then "D" without notes, give
        // the text "abcd" and the bounds 0, 2, 3, 4, 4.
        lower->bounds.reserve(2 * std::size_t(entries.size()) + 1);
        lower->bounds.push_back(0);
        const auto append = [&text = lower->text](const QString &original) {
            const bool ascii
                = std::all_of(original.cbegin(), original.cend(), [](QChar c) { return c.unicode() < 0x80; });
            if (!ascii) {
                const QByteArray utf8 = original.toLower().toUtf8();
                text.append(utf8.constData(), std::size_t(utf8.size()));
                return;
            }
            // Most texts: lower-cased and encoded in one pass, with no string in between.
            for (const QChar c : original) {
                const char16_t unit = c.unicode();
                text.push_back(char(unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit));
            }
        };
        for (const Entry &entry : entries) {
            append(entry.name);
            lower->bounds.push_back(quint32(lower->text.size()));
            if (entry.notes)
                append(*entry.notes);
            // Pushed even without notes, or the bounds of every later entry would shift.
            lower->bounds.push_back(quint32(lower->text.size()));
        }
        lower->text.shrink_to_fit();
        // Last step: from here on readers share the block without a lock, so it must not change.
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
    // Must fold and encode just as the worker does, or equal texts would not match byte for byte.
    const QByteArray lowerText = searchText.toLower().toUtf8();
    // Built once for all rows; it keeps iterators into lowerText, which has to outlive it.
    const std::boyer_moore_horspool_searcher searcher(lowerText.cbegin(), lowerText.cend());
    const auto contains = [&searcher](std::string_view text) {
        return std::search(text.cbegin(), text.cend(), searcher) != text.cend();
    };
    const LowerTexts &lower = lowerTexts();
    for (int row : candidates) {
        // Name and notes are searched apart, so "bc" does not match across the name "ab" and the
        // notes "cd".
        if (carriesAll(m_entries[row], tagIds) && (contains(lower.name(row)) || contains(lower.notes(row))))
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
    // A default-built index has no future to wait on. Otherwise the reference stays valid as long
    // as this index holds the future.
    return m_lowerTexts.valid() ? *m_lowerTexts.get() : none;
}

} // namespace lorvan
