/*
 * Groups the rows of an entry list by normalised URL and answers look-ups from that grouping. The
 * constructor has chainsOf build a hash table of first rows plus links between rows that share a
 * URL, either on the calling thread or on a pool worker. The queries reach the result through
 * chains(), which waits for a build still under way. Rows are plain positions, so an index only
 * fits the list it was built from.
 */
#include "domain/DuplicateIndex.h"

#include "domain/UrlNormalisation.h"

#include <QThreadPool>

namespace lorvan {

namespace {

std::size_t hashOf(const std::string &key)
{
    return qHash(QByteArrayView(key.data(), qsizetype(key.size())));
}

quint32 checkOf(std::size_t hash)
{
    // Where size_t has 32 bits this is 0 for every key, and the URL comparison in slotOf alone
    // decides.
    return quint32(quint64(hash) >> 32);
}

std::size_t tableSizeFor(qsizetype rows)
{
    // At least twice the rows, so 100 rows give 256 slots. The power of two lets slotOf wrap with
    // a mask, and the slots left free are what ends its probe.
    std::size_t size = 16;
    while (size < 2 * std::size_t(rows))
        size *= 2;
    return size;
}

} // namespace

std::size_t DuplicateIndex::slotOf(const Chains &chains, const QList<Entry> &entries, const std::string &key,
                                   std::size_t hash)
{
    const quint32 check = checkOf(hash);
    const std::size_t mask = chains.table.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot &slot = chains.table[at];
        if (slot.row < 0 || (slot.check == check && normaliseUrlUtf8(entries[slot.row].url) == key))
            return at;
    }
}

std::shared_ptr<const DuplicateIndex::Chains> DuplicateIndex::chainsOf(const QList<Entry> &entries)
{
    auto chains = std::make_shared<Chains>();
    chains->table.resize(tableSizeFor(entries.size()));
    chains->next.assign(std::size_t(entries.size()), -1);
    // Walking backwards puts each row in front of the later rows with its URL, so every
    // chain comes out in list order without a second pass.
    for (qsizetype row = entries.size() - 1; row >= 0; --row) {
        const std::string url = normaliseUrlUtf8(entries[row].url);
        const std::size_t hash = hashOf(url);
        Slot &slot = chains->table[slotOf(*chains, entries, url, hash)];
        // For a URL at rows 2, 5 and 9, the slot first holds 9, then next[5] becomes 9, then
        // next[2] becomes 5, and the slot ends at 2.
        if (slot.row >= 0)
            chains->next[std::size_t(row)] = slot.row;
        slot = Slot{int(row), checkOf(hash)};
    }
    chains->head.assign(std::size_t(entries.size()), -1);
    // Going upwards, the first row without a head is the start of its chain, since chains ascend.
    for (std::size_t row = 0; row < chains->head.size(); ++row) {
        if (chains->head[row] >= 0)
            continue;
        for (int member = int(row); member >= 0; member = chains->next[std::size_t(member)])
            chains->head[std::size_t(member)] = int(row);
    }
    return chains;
}

DuplicateIndex::DuplicateIndex(const QList<Entry> &entries, Build where)
    : m_entries(entries)
{
    // Shared, so that the worker can still deliver its result if this index is gone by then.
    auto promise = std::make_shared<std::promise<std::shared_ptr<const Chains>>>();
    m_chains = promise->get_future().share();
    if (where == Build::Here) {
        promise->set_value(chainsOf(entries));
        return;
    }
    // The worker reads its own reference to the list; nobody changes the records of a list
    // once a data state holds it.
    QThreadPool::globalInstance()->start([promise, entries] { promise->set_value(chainsOf(entries)); });
}

std::optional<int> DuplicateIndex::otherRowWithUrl(const QString &url, const QString &exceptId) const
{
    const Chains &index = chains();
    // A default-constructed index has no slots, and the mask in slotOf needs at least one; an
    // empty list still gets 16.
    if (index.table.empty())
        return std::nullopt;
    const std::string key = normaliseUrlUtf8(url);
    for (int row = index.table[slotOf(index, m_entries, key, hashOf(key))].row; row >= 0;
         row = index.next[std::size_t(row)]) {
        if (exceptId.isEmpty() || m_entries[row].id != exceptId)
            return row;
    }
    return std::nullopt;
}

QList<int> DuplicateIndex::duplicateRows() const
{
    const Chains &index = chains();
    // A group starts at the one row of its chain that no other row points to.
    std::vector<bool> followsAnother(index.next.size(), false);
    for (const int next : index.next) {
        if (next >= 0)
            followsAnother[std::size_t(next)] = true;
    }
    QList<int> rows;
    for (std::size_t row = 0; row < index.next.size(); ++row) {
        // Skips later members of a chain and rows whose URL occurs once.
        if (followsAnother[row] || index.next[row] < 0)
            continue;
        for (int member = int(row); member >= 0; member = index.next[std::size_t(member)])
            rows.append(member);
    }
    return rows;
}

int DuplicateIndex::groupOf(int row) const
{
    const Chains &index = chains();
    // A row outside the index is its own group.
    return row >= 0 && std::size_t(row) < index.head.size() ? index.head[std::size_t(row)] : row;
}

const DuplicateIndex::Chains &DuplicateIndex::chains() const
{
    static const Chains none;
    // The reference outlives this call because the shared state of m_chains keeps the Chains
    // alive.
    return m_chains.valid() ? *m_chains.get() : none;
}

} // namespace lorvan
