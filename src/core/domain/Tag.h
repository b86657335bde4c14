#pragma once

#include "json/Value.h"
#include "json/Writer.h"

#include <QList>
#include <QString>
#include <QMetaType>
#include <QObject>

namespace lorvan {

// A label that entries can carry. Two tags are the same tag when their ids are equal;
// the name is not compared, so a renamed copy still equals the original.
// Seen by the screens as a value type with the properties `id` and `name`.
struct Tag {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)

public:
    QString id;
    QString name;

    static Tag fromMap(json::Value map);              // throws TypeError
    static QList<Tag> listFromJson(json::Value list); // array of tag objects; throws TypeError
    json::Object toMap() const;                       // {"id", "name"}
    const QString &toString() const { return name; }
    // This tag under another name: the same tag, as the server tells tags apart by id.
    Q_INVOKABLE lorvan::Tag renamed(const QString &newName) const { return Tag{id, newName}; }

    friend bool operator==(const Tag &a, const Tag &b) { return a.id == b.id; }
};

inline size_t qHash(const Tag &tag, size_t seed = 0)
{
    return qHash(tag.id, seed);
}

// A tag the user asks the server to create.
struct NewTag {
    QString name;

    json::Object toMap() const; // {"name"}
};

} // namespace lorvan

template<> struct std::hash<lorvan::Tag> {
    size_t operator()(const lorvan::Tag &tag) const noexcept { return qHash(tag.id); }
};

Q_DECLARE_METATYPE(lorvan::Tag)
