/*
 * Converts tags and entries to the maps and lists QML reads, and turns values coming back from QML
 * into records. Each reader first tests for the exact C++ type and only then tries the looser
 * form.
 */
#include "RecordVariants.h"

namespace lorvan {

QVariantMap toVariantMap(const Tag &tag)
{
    return {{QStringLiteral("id"), tag.id}, {QStringLiteral("name"), tag.name}};
}

QVariantMap toVariantMap(const Entry &entry)
{
    return {
        {QStringLiteral("id"), entry.id},
        {QStringLiteral("name"), entry.name},
        {QStringLiteral("url"), entry.url},
        {QStringLiteral("notes"), entry.notes ? QVariant(*entry.notes) : QVariant::fromValue(nullptr)},
        {QStringLiteral("tags"), toVariantList(entry.tags)},
    };
}

QVariantList toVariantList(const QList<Tag> &tags)
{
    QVariantList result;
    result.reserve(tags.size());
    for (const Tag &tag : tags)
        result.append(toVariantMap(tag));
    return result;
}

Tag tagFromVariant(const QVariant &value)
{
    // Anything else is read as a map, where a missing key gives an empty string.
    if (value.metaType() == QMetaType::fromType<Tag>())
        return value.value<Tag>();
    const QVariantMap map = value.toMap();
    return Tag{map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("name")).toString()};
}

QList<Tag> tagsFromVariant(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QList<Tag>>())
        return value.value<QList<Tag>>();
    QList<Tag> result;
    const QVariantList list = value.toList();
    result.reserve(list.size());
    // Each item yields a tag, if perhaps an empty one, so positions are kept.
    for (const QVariant &item : list)
        result.append(tagFromVariant(item));
    return result;
}

QList<Entry> entriesFromVariant(const QVariant &value)
{
    // This copy shares its storage with the original, which lets tests such as
    // LinkHealthIndex::isFor() recognise the list.
    if (value.metaType() == QMetaType::fromType<QList<Entry>>())
        return value.value<QList<Entry>>();
    // A list that went through JavaScript arrives as a list of single records.
    QList<Entry> result;
    const QVariantList list = value.toList();
    result.reserve(list.size());
    // Items of another type are dropped, so the result can be shorter than the list.
    for (const QVariant &item : list) {
        if (item.metaType() == QMetaType::fromType<Entry>())
            result.append(item.value<Entry>());
    }
    return result;
}

} // namespace lorvan
