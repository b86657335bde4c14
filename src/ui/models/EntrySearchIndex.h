#pragma once

#include "domain/Entry.h"

#include <QStringList>
#include <QList>

namespace lorvan {

// The entries of one data state, prepared for filtering many times: each name and notes text is
// lower-cased once here, not at every keystroke.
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
    bool matches(int row, const QStringList &tagIds, const QString &lowerText) const;

    QList<Entry> m_entries;
    QList<QString> m_lowerNames;
    QList<QString> m_lowerNotes; // empty for an entry without notes, which then matches by name only
};

} // namespace lorvan
