#pragma once

#include "Records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lorvan {

class Database;
class Transaction;

// A user's tags. A tag of another user is treated exactly like one that does not exist.
class TagStore {
public:
    explicit TagStore(Database &db)
        : m_db(db)
    {
    }

    std::vector<StoredTag> list(Transaction &tx, std::int64_t userId);
    StoredTag create(Transaction &tx, std::int64_t userId, const std::string &name);
    // Throws HttpError 404 when the user has no such tag.
    StoredTag rename(Transaction &tx, std::int64_t userId, std::int64_t tagId, const std::string &name);
    // Also takes the tag off every entry. Throws HttpError 404 when the user has no such tag.
    void remove(Transaction &tx, std::int64_t userId, std::int64_t tagId);
    // The user's tags with these ids, in the given order, each once. Throws HttpError 400
    // when an id names no tag of the user.
    std::vector<StoredTag> resolve(Transaction &tx, std::int64_t userId, const std::vector<std::string> &ids);

private:
    Database &m_db;
};

} // namespace lorvan
