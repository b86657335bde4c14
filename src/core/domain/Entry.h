#pragma once

#include "domain/Tag.h"

#include <QStringList>

#include <optional>

namespace lorvan {

// One stored web link. Two entries are the same entry when their ids are equal.
// Seen by the screens as a value type: `notes` is empty when the entry has none.
struct Entry {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)
    Q_PROPERTY(QString notes READ notesText CONSTANT)
    Q_PROPERTY(QList<lorvan::Tag> tags MEMBER tags CONSTANT)
    Q_PROPERTY(QStringList tagIds READ tagIds CONSTANT)

public:
    QString id;
    QString name;
    QString url;
    std::optional<QString> notes;
    QList<Tag> tags;

    QString notesText() const { return notes.value_or(QString()); }
    QStringList tagIds() const;
    // This entry as the user edited it: the same id, the fields given. A form always has notes,
    // if only an empty text.
    Q_INVOKABLE lorvan::Entry edited(const QString &name, const QString &url, const QString &notes,
                                     const QList<lorvan::Tag> &tags) const;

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
