#pragma once

#include "domain/Entry.h"

#include <QList>
#include <QString>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lorvan {

// The entries of one data state by their normalised URL (see normaliseUrl), for the hint
// under a form's URL field and the "Duplicates" view of the list. Normalising 100,000 URLs
// takes longer than a frame, so it runs on a worker thread as soon as the list arrives; a
// look-up waits only if it comes before that work is done, and then costs one hash probe.
class DuplicateIndex {
public:
    // Where the index is made: on a worker thread for a list on screen, or on the calling
    // thread for code that already runs off the user-interface thread (and must not wait for
    // a pool it may itself be running on).
    enum class Build { OnWorker, Here };

    DuplicateIndex() = default;
    explicit DuplicateIndex(const QList<Entry> &entries, Build where = Build::OnWorker);

    const QList<Entry> &entries() const { return m_entries; }

    // The row of the first entry, other than the one whose id is `exceptId`, whose URL has
    // the normalised form of `url`. An empty `exceptId` excludes nothing (a new entry).
    std::optional<int> otherRowWithUrl(const QString &url, const QString &exceptId) const;

    // The rows of every entry whose normalised URL is held more than once: each such URL's
    // rows together, in list order, the groups in the order their first entry appears.
    QList<int> duplicateRows() const;
    // The first row whose URL has the normalised form of the URL at `row`: the same number for
    // every row of one group.
    int groupOf(int row) const;

private:
    // Rows that share a normalised URL form a chain: next[row] is the following row (-1 at
    // the end), head[row] the first. The chains' first rows sit in an open-addressed table by
    // the hash of their normalised URL; the URL itself is not kept, but normalised again from
    // the record when a probe meets the same hash, which only a duplicate (or a rare clash)
    // does. About 24 bytes per entry, instead of a copy of every normalised URL in a hash.
    struct Slot {
        int row = -1;      // the first row of a chain; -1 for a free slot
        quint32 check = 0; // more bits of the hash, to pass over other chains cheaply
    };
    struct Chains {
        std::vector<Slot> table; // a power of two in size, at most half full
        std::vector<int> next;
        std::vector<int> head;
    };

    const Chains &chains() const;
    static std::shared_ptr<const Chains> chainsOf(const QList<Entry> &entries);
    // The slot of the chain whose URL normalises to `key` (whose hash is `hash`), or the free
    // slot where it would go.
    static std::size_t slotOf(const Chains &chains, const QList<Entry> &entries, const std::string &key,
                              std::size_t hash);

    QList<Entry> m_entries;
    std::shared_future<std::shared_ptr<const Chains>> m_chains;
};

} // namespace lorvan
