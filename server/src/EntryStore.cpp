/*
 * Keeps a user's entries in the entries table and their ordered tags in entry_tags. Updates and
 * deletes match on both id and user_id, so another user's entry changes no row and ends as a 404.
 * The methods take a Transaction only to make the caller hold one: create() and save() run several
 * statements that must succeed or fail together. The tags passed in must already be known to
 * belong to the user, because linkTags() inserts their ids as given.
 */
#include "EntryStore.h"

#include "Database.h"
#include "HttpError.h"

namespace lorvan {

std::vector<StoredEntry> EntryStore::list(Transaction &, std::int64_t userId)
{
    std::vector<StoredEntry> entries;
    auto entryQuery = m_db.prepare("SELECT id, name, url, notes FROM entries WHERE user_id = ? ORDER BY id");
    entryQuery.bind(1, userId);
    while (entryQuery.step())
        entries.push_back(StoredEntry{entryQuery.columnInt(0),
                                      entryQuery.columnText(1),
                                      entryQuery.columnText(2),
                                      entryQuery.columnOptionalText(3),
                                      {}});

    // One pass over all links, merged into the id-ordered entries, instead of a query per entry.
    auto tagQuery = m_db.prepare(R"sql(
        SELECT e.id, t.id, t.name FROM entries e
        JOIN entry_tags et ON et.entry_id = e.id
        JOIN tags t ON t.id = et.tag_id
        WHERE e.user_id = ?
        ORDER BY e.id, et.position)sql");
    tagQuery.bind(1, userId);
    // Both queries are ordered by entry id, so one forward cursor is enough. With entries 3, 5, 9
    // and link rows for 3, 3, 9, it stays on 3 twice, passes 5, which keeps an empty tag list, and
    // stops at 9.
    auto current = entries.begin();
    while (tagQuery.step()) {
        const std::int64_t entryId = tagQuery.columnInt(0);
        while (current != entries.end() && current->id < entryId)
            ++current;
        if (current == entries.end())
            break;
        current->tags.push_back(StoredTag{tagQuery.columnInt(1), tagQuery.columnText(2)});
    }
    return entries;
}

StoredEntry EntryStore::create(Transaction &, std::int64_t userId, const EntryInput &input,
                               const std::vector<StoredTag> &tags)
{
    m_db.prepare("INSERT INTO entries (user_id, name, url, notes) VALUES (?, ?, ?, ?)")
        .bind(1, userId)
        .bind(2, std::string_view(input.name))
        .bind(3, std::string_view(input.url))
        .bind(4, input.notes)
        .run();
    // Read before linkTags(), whose own inserts can replace the connection's last insert id.
    const std::int64_t entryId = m_db.lastInsertId();
    linkTags(entryId, tags);
    return StoredEntry{entryId, input.name, input.url, input.notes, tags};
}

StoredEntry EntryStore::save(Transaction &, std::int64_t userId, std::int64_t entryId, const EntryInput &input,
                             const std::vector<StoredTag> &tags)
{
    m_db.prepare("UPDATE entries SET name = ?, url = ?, notes = ? WHERE id = ? AND user_id = ?")
        .bind(1, std::string_view(input.name))
        .bind(2, std::string_view(input.url))
        .bind(3, input.notes)
        .bind(4, entryId)
        .bind(5, userId)
        .run();
    // SQLite counts matched rows even when the values stay the same, so saving an unchanged entry
    // is no 404. The check must come before the DELETE below, which has no user filter and also
    // resets the count.
    if (m_db.changes() == 0)
        throw HttpError(404, "no such entry");
    // The links are replaced as a whole, so positions start again from 0.
    m_db.prepare("DELETE FROM entry_tags WHERE entry_id = ?").bind(1, entryId).run();
    linkTags(entryId, tags);
    return StoredEntry{entryId, input.name, input.url, input.notes, tags};
}

void EntryStore::remove(Transaction &, std::int64_t userId, std::int64_t entryId)
{
    m_db.prepare("DELETE FROM entries WHERE id = ? AND user_id = ?").bind(1, entryId).bind(2, userId).run();
    if (m_db.changes() == 0)
        throw HttpError(404, "no such entry");
}

void EntryStore::linkTags(std::int64_t entryId, const std::vector<StoredTag> &tags)
{
    auto insert = m_db.prepare("INSERT INTO entry_tags (entry_id, tag_id, position) VALUES (?, ?, ?)");
    for (std::size_t position = 0; position < tags.size(); ++position) {
        insert.bind(1, entryId).bind(2, tags[position].id).bind(3, static_cast<std::int64_t>(position)).run();
        // SQLite refuses new bindings on a statement that has been stepped but not reset.
        insert.reset();
    }
}

} // namespace lorvan
