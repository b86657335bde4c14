/*
 * Decodes the tags of entries through two caches, one for single tags and one for whole lists,
 * keyed by the raw UTF-8 of ids and names. A list is looked up first; only on a miss are its tags
 * read one by one, each through the tag cache. Cached values stay for the life of the pool.
 */
#include "domain/TagPool.h"

#include "domain/RecordFields.h"
#include "errors/Error.h"

#include <cstdint>

namespace lorvan {

std::optional<TagPool::Fields> TagPool::findFields(json::Value map)
{
    if (!map.isObject())
        return std::nullopt;
    static constexpr std::array<std::string_view, 2> keys{"id", "name"};
    const auto fields = records::findMembers(map, keys);
    if (!fields[0] || !fields[0]->isString() || !fields[1] || !fields[1]->isString())
        return std::nullopt;
    return Fields{fields[0]->toStringView(), fields[1]->toStringView()};
}

// Each part goes in with its length first: ids and names may hold any byte, so no
// separator would be safe.
void TagPool::appendKeyPart(std::string &key, std::string_view part)
{
    // The length keeps different splits apart: ("ab", "c") and ("a", "bc") would otherwise both
    // give "abc".
    const auto length = std::uint32_t(part.size());
    key.append(reinterpret_cast<const char *>(&length), sizeof length);
    key.append(part);
}

QList<Tag> TagPool::readTags(json::Value tags)
{
    if (tags.size() == 0)
        return {};
    m_listKey.clear();
    for (json::Value element : tags.elements()) {
        // A malformed element makes readEachTag throw, so a bad list never reaches the cache.
        const std::optional<Fields> fields = findFields(element);
        if (!fields)
            return readEachTag(tags); // raises the first error in its usual words
        appendKeyPart(m_listKey, fields->first);
        appendKeyPart(m_listKey, fields->second);
    }
    if (const auto found = m_lists.find(m_listKey); found != m_lists.end())
        return found->second;
    // This call overwrites m_tagKey but leaves m_listKey alone, which is why the two keys have
    // separate buffers: m_listKey is still needed for the insertion below.
    QList<Tag> list = readEachTag(tags);
    m_lists.emplace(m_listKey, list);
    return list;
}

QList<Tag> TagPool::readEachTag(json::Value tags)
{
    QList<Tag> list;
    list.reserve(qsizetype(tags.size()));
    for (json::Value element : tags.elements()) {
        if (!element.isObject())
            throw TypeError(QStringLiteral("Expected each of the \"tags\" of an entry to be an object, found %1")
                                .arg(QLatin1String(element.typeName())));
        list.append(readTag(element));
    }
    return list;
}

Tag TagPool::readTag(json::Value map)
{
    const std::optional<Fields> fields = findFields(map);
    if (!fields)
        return Tag::fromMap(map); // raises the error in its usual words
    m_tagKey.clear();
    appendKeyPart(m_tagKey, fields->first);
    appendKeyPart(m_tagKey, fields->second);
    // The name is part of the key, so one id under two names gives two cached tags, although Tag's
    // operator== calls them equal.
    if (const auto found = m_tags.find(m_tagKey); found != m_tags.end())
        return found->second;
    Tag tag{records::toQString(fields->first), records::toQString(fields->second)};
    m_tags.emplace(m_tagKey, tag);
    return tag;
}

} // namespace lorvan
