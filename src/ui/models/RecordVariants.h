#pragma once

#include "domain/Entry.h"
#include "domain/Tag.h"

#include <QVariant>

namespace lorvan {

// Records as QML sees them: plain maps with the record's field names. An entry's notes are
// null when it has none; "tags" is a list of tag maps in the entry's order.
QVariantMap toVariantMap(const Tag &tag);
QVariantMap toVariantMap(const Entry &entry);
QVariantList toVariantList(const QList<Tag> &tags);

// Accepts what QML may hand over: a QList<Tag>, a single Tag, or a list of tag maps ({id, name}).
QList<Tag> tagsFromVariant(const QVariant &value);
Tag tagFromVariant(const QVariant &value);

// Accepts a QList<Entry> as held by an entries state, or a list of Entry values; anything
// else gives an empty list.
QList<Entry> entriesFromVariant(const QVariant &value);

} // namespace lorvan
