#pragma once

#include "domain/Tag.h"

#include <optional>

namespace lorvan {

// One stored web link. Two entries are the same entry when their ids are equal.
struct Entry {
    QString id;
    QString name;
    QString url;
    std::optional<QString> notes;
    QList<Tag> tags;

    static Entry fromMap(json::Value map);              // throws TypeError
    static QList<Entry> listFromJson(json::Value list); // array of entry objects; throws TypeError
    json::Object toMap() const;                         // {"id", "name", "url", "notes", "tags"}

    friend bool operator==(const Entry &a, const Entry &b) { return a.id == b.id; }
};

inline size_t qHash(const Entry &entry, size_t seed = 0)
{
    return qHash(entry.id, seed);
}

// An entry the user asks the server to create; only the ids of its tags go on the wire.
struct NewEntry {
    QString name;
    QString url;
    QString notes;
    QList<Tag> tags;

    json::Object toMap() const; // {"name", "url", "notes", "tag_ids"}
};

} // namespace lorvan

template<> struct std::hash<lorvan::Entry> {
    size_t operator()(const lorvan::Entry &entry) const noexcept { return qHash(entry.id); }
};

Q_DECLARE_METATYPE(lorvan::Entry)
