#pragma once

#include "domain/Entry.h"

#include <QList>
#include <QStringList>

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorvan {

// The entries of one data state, prepared for filtering many times: each name and notes text
// is lower-cased once, not at every keystroke. The lower-casing runs on a worker thread as soon
// as the list arrives, so showing a new list never waits for it; a search waits only if it
// comes before the work is done.
class EntrySearchIndex {
public:
    EntrySearchIndex() = default;
    explicit EntrySearchIndex(const QList<Entry> &entries);

    const QList<Entry> &entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }

    // Rows (positions in entries()) of the entries that carry every tag in `tagIds` and whose
    // name or notes contain `searchText`, ignoring case. The text is taken as typed, blanks
    // included; an empty text and an empty tag list each let everything through. Rows keep
    // the entries' order.
    QList<int> matchingRows(const QStringList &tagIds, const QString &searchText) const;

    // The same, looking only at `candidates` (ascending rows). Narrowing a search (a longer
    // text, more tags) can only drop rows, so the previous result is a valid starting set.
    QList<int> matchingRowsAmong(const QList<int> &candidates, const QStringList &tagIds,
                                 const QString &searchText) const;

private:
    // Every lower-cased name and notes text end to end in one UTF-8 string: one allocation
    // instead of two per entry, which a new list frees whole, half the size of UTF-16 for
    // the mostly Latin texts of a collection, and a search that reads memory in order. A
    // text contains another exactly when their UTF-8 forms do. Entry i's name is
    // text[bounds[2i], bounds[2i+1]), its notes text[bounds[2i+1], bounds[2i+2]) (empty
    // without notes: the entry then matches by name only).
    struct LowerTexts {
        std::string text;
        std::vector<quint32> bounds;
        std::string_view name(qsizetype row) const { return slice(2 * row); }
        std::string_view notes(qsizetype row) const { return slice(2 * row + 1); }
        std::string_view slice(qsizetype i) const
        {
            return std::string_view(text).substr(bounds[std::size_t(i)],
                                                 bounds[std::size_t(i) + 1] - bounds[std::size_t(i)]);
        }
    };

    static bool carriesAll(const Entry &entry, const QStringList &tagIds);
    const LowerTexts &lowerTexts() const;

    QList<Entry> m_entries;
    std::shared_future<std::shared_ptr<const LowerTexts>> m_lowerTexts;
};

} // namespace lorvan
