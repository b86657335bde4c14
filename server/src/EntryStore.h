#pragma once

#include "Records.h"

#include <cstdint>
#include <vector>

namespace lorvan {

class Database;
class Transaction;

// A user's entries with their tags. An entry of another user is treated exactly like one
// that does not exist.
class EntryStore {
public:
    explicit EntryStore(Database &db)
        : m_db(db)
    {
    }

    // In creation order, each entry's tags in the order they were given.
    std::vector<StoredEntry> list(Transaction &tx, std::int64_t userId);
    StoredEntry create(Transaction &tx, std::int64_t userId, const EntryInput &input,
                       const std::vector<StoredTag> &tags);
    // Throws HttpError 404 when the user has no such entry.
    StoredEntry save(Transaction &tx, std::int64_t userId, std::int64_t entryId, const EntryInput &input,
                     const std::vector<StoredTag> &tags);
    // Throws HttpError 404 when the user has no such entry.
    void remove(Transaction &tx, std::int64_t userId, std::int64_t entryId);

private:
    void linkTags(std::int64_t entryId, const std::vector<StoredTag> &tags);

    Database &m_db;
};

} // namespace lorvan
