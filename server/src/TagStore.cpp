/*
 * Stores a user's tags and turns tag ids sent by a client into stored tags. Statements on existing
 * tags also match user_id, so another user's tag looks the same as a missing one.
 */
#include "TagStore.h"

#include "Database.h"
#include "HttpError.h"

#include <algorithm>

namespace lorvan {

std::vector<StoredTag> TagStore::list(Transaction &, std::int64_t userId)
{
    std::vector<StoredTag> tags;
    auto query = m_db.prepare("SELECT id, name FROM tags WHERE user_id = ? ORDER BY id");
    query.bind(1, userId);
    while (query.step())
        tags.push_back(StoredTag{query.columnInt(0), query.columnText(1)});
    return tags;
}

StoredTag TagStore::create(Transaction &, std::int64_t userId, const std::string &name)
{
    m_db.prepare("INSERT INTO tags (user_id, name) VALUES (?, ?)")
        .bind(1, userId)
        .bind(2, std::string_view(name))
        .run();
    return StoredTag{m_db.lastInsertId(), name};
}

StoredTag TagStore::rename(Transaction &, std::int64_t userId, std::int64_t tagId, const std::string &name)
{
    m_db.prepare("UPDATE tags SET name = ? WHERE id = ? AND user_id = ?")
        .bind(1, std::string_view(name))
        .bind(2, tagId)
        .bind(3, userId)
        .run();
    // A matched row counts even if the name is unchanged, so zero means the user has no such tag.
    if (m_db.changes() == 0)
        throw HttpError(404, "no such tag");
    return StoredTag{tagId, name};
}

void TagStore::remove(Transaction &, std::int64_t userId, std::int64_t tagId)
{
    // The entries' links to it go through ON DELETE CASCADE.
    m_db.prepare("DELETE FROM tags WHERE id = ? AND user_id = ?").bind(1, tagId).bind(2, userId).run();
    if (m_db.changes() == 0)
        throw HttpError(404, "no such tag");
}

std::vector<StoredTag> TagStore::resolve(Transaction &, std::int64_t userId, const std::vector<std::string> &ids)
{
    std::vector<StoredTag> tags;
    auto query = m_db.prepare("SELECT name FROM tags WHERE id = ? AND user_id = ?");
    for (const std::string &text : ids) {
        const auto id = parseRecordId(text);
        // Text that is no valid id, such as "abc" or "07", stops before the query is touched. The
        // status is 400 because the bad id came in the request body, not in the path.
        if (!id || !query.bind(1, *id).bind(2, userId).step())
            throw HttpError(400, "there is no tag with the id \"" + text + "\"");
        // Repeated ids keep their first place: "4", "9", "4" gives the tags 4 and 9.
        const bool seen = std::any_of(tags.begin(), tags.end(), [&](const StoredTag &tag) { return tag.id == *id; });
        if (!seen)
            tags.push_back(StoredTag{*id, query.columnText(0)});
        // Comes after the name is read, as resetting discards the row, and runs for repeated ids
        // too, so that the next bind is accepted.
        query.reset();
    }
    return tags;
}

} // namespace lorvan
