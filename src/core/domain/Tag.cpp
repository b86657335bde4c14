/*
 * Converts tags between JSON and their C++ form. Reading checks the shape first, finds both
 * members in one pass and requires each to be text; a list is all or nothing, as the first bad
 * element throws.
 */
#include "domain/Tag.h"

#include "domain/RecordFields.h"

namespace lorvan {

Tag Tag::fromMap(json::Value map)
{
    records::requireObject(map, "a tag");
    static constexpr std::array<std::string_view, 2> keys{"id", "name"};
    const auto fields = records::findMembers(map, keys);
    Tag tag;
    // The indexes follow the order of `keys`, so the two must change together.
    tag.id = records::requireText(fields[0], "id", "a tag");
    tag.name = records::requireText(fields[1], "name", "a tag");
    return tag;
}

QList<Tag> Tag::listFromJson(json::Value list)
{
    records::requireArray(list, "a list of tags");
    QList<Tag> tags;
    tags.reserve(qsizetype(list.size()));
    for (json::Value element : list.elements())
        tags.append(fromMap(element));
    return tags;
}

json::Object Tag::toMap() const
{
    json::Object map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("name"), name);
    return map;
}

json::Object NewTag::toMap() const
{
    json::Object map;
    map.insert(QStringLiteral("name"), name);
    return map;
}

} // namespace lorvan
