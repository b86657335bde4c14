/*
 * Turns JSON objects into entries and entries back into JSON. Reading checks the shape of an
 * object before its texts and tags are taken over, and a whole list is read through one TagPool.
 * Writing has two forms: a stored entry carries its id and full tag objects, a new one only the
 * ids of its tags.
 */
#include "domain/Entry.h"

#include "domain/RecordFields.h"
#include "domain/TagPool.h"
#include "errors/Error.h"

namespace lorvan {

namespace {

Entry readEntry(json::Value map, TagPool &tagPool)
{
    static constexpr const char *record = "an entry";
    records::requireObject(map, record);
    // The order matters: the fields are picked by these positions below.
    static constexpr std::array<std::string_view, 5> keys{"id", "name", "url", "notes", "tags"};
    const auto fields = records::findMembers(map, keys);

    const std::array<std::optional<std::string_view>, 4> texts{
        records::requireTextView(fields[0], "id", record), records::requireTextView(fields[1], "name", record),
        records::requireTextView(fields[2], "url", record), records::optionalTextView(fields[3], "notes", record)};
    Entry entry;
    entry.tags = tagPool.readTags(records::requireList(fields[4], "tags", record));
    // The four texts of an entry share one allocation (see toQStringsInOneBlock).
    auto [id, name, url, notes] = records::toQStringsInOneBlock(texts);
    entry.id = std::move(id);
    entry.name = std::move(name);
    entry.url = std::move(url);
    // Without a text the optional stays unset, which toMap writes back as null rather than as an
    // empty string.
    if (texts[3])
        entry.notes = std::move(notes);
    return entry;
}

} // namespace

Entry Entry::fromMap(json::Value map)
{
    TagPool tagPool;
    return readEntry(map, tagPool);
}

QList<Entry> Entry::listFromJson(json::Value list)
{
    // Checked first, as the size and the elements are only meaningful for an array.
    records::requireArray(list, "a list of entries");
    QList<Entry> entries;
    entries.reserve(qsizetype(list.size()));
    TagPool tagPool;
    for (json::Value element : list.elements())
        entries.append(readEntry(element, tagPool));
    return entries;
}

QStringList Entry::tagIds() const
{
    QStringList ids;
    ids.reserve(tags.size());
    for (const Tag &tag : tags)
        ids.append(tag.id);
    return ids;
}

Entry Entry::edited(const QString &name, const QString &url, const QString &notes, const QList<Tag> &tags) const
{
    // The result still equals the old entry under ==, which compares ids alone, so a changed field
    // cannot be detected that way. Its notes hold a value even when the text is empty, so toMap no
    // longer writes null for them.
    return Entry{id, name, url, notes, tags};
}

json::Object Entry::toMap() const
{
    json::Array tagMaps;
    for (const Tag &tag : tags)
        tagMaps.append(tag.toMap());

    json::Object map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("url"), url);
    map.insert(QStringLiteral("notes"), notes ? json::WritableValue(*notes) : json::WritableValue(nullptr));
    map.insert(QStringLiteral("tags"), std::move(tagMaps));
    return map;
}

json::Object NewEntry::toMap() const
{
    // Tags go out as bare ids under "tag_ids", unlike the objects under "tags" in Entry::toMap.
    json::Array tagIds;
    for (const Tag &tag : tags)
        tagIds.append(tag.id);

    json::Object map;
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("url"), url);
    map.insert(QStringLiteral("notes"), notes);
    map.insert(QStringLiteral("tag_ids"), std::move(tagIds));
    return map;
}

} // namespace lorvan
