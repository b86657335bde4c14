#pragma once

#include "domain/Tag.h"

#include <QList>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace lorvan {

// Reads the tags of entries while a list of entries is decoded. A user has a handful of
// tags that recur across thousands of entries: the same id and name give the same Tag, and
// the same run of tags gives the same list, sharing their memory. A large list is then
// built, held and freed with a fraction of the allocations. What is read, errors included,
// is exactly what reading each tag with Tag::fromMap gives.
class TagPool {
public:
    // `tags` is the array of an entry's "tags"; throws TypeError.
    QList<Tag> readTags(json::Value tags);

private:
    using Fields = std::pair<std::string_view, std::string_view>; // id, name
    static std::optional<Fields> findFields(json::Value map);
    static void appendKeyPart(std::string &key, std::string_view part);

    QList<Tag> readEachTag(json::Value tags);
    Tag readTag(json::Value map);

    std::unordered_map<std::string, Tag> m_tags;
    std::unordered_map<std::string, QList<Tag>> m_lists;
    // Reused, so that a lookup does not allocate.
    std::string m_tagKey;
    std::string m_listKey;
};

} // namespace lorvan
