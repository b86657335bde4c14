/*
 * Parses the whole body into a QJsonDocument, then copies each element into an Entry, in the order
 * of the array. The first value of the wrong shape throws a std::runtime_error and no partial list
 * is returned. Unknown keys are ignored.
 */
#include "QtJsonBaseline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {

// A missing key yields an undefined value, which is not a string, so it throws just as a number or
// null does. An empty string passes.
QString requireText(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw std::runtime_error("wrong type");
    return value.toString();
}

} // namespace

QList<lorvan::Entry> entriesViaQJsonDocument(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Valid JSON with an object at the top is refused here too.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw std::runtime_error("not a list");
    const QJsonArray array = document.array();
    QList<lorvan::Entry> entries;
    entries.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            throw std::runtime_error("not an object");
        const QJsonObject object = element.toObject();
        lorvan::Entry entry;
        entry.id = requireText(object, QLatin1StringView("id"));
        entry.name = requireText(object, QLatin1StringView("name"));
        entry.url = requireText(object, QLatin1StringView("url"));
        const QJsonValue notes = object.value(QLatin1StringView("notes"));
        // Notes are the one optional field: null or a missing key leaves the entry's default,
        // while a number, say, throws.
        if (notes.isString())
            entry.notes = notes.toString();
        else if (!notes.isNull() && !notes.isUndefined())
            throw std::runtime_error("wrong type");
        const QJsonValue tags = object.value(QLatin1StringView("tags"));
        // Unlike notes, tags must be present; an entry without any needs an empty array.
        if (!tags.isArray())
            throw std::runtime_error("wrong type");
        const QJsonArray tagArray = tags.toArray();
        entry.tags.reserve(tagArray.size());
        for (const QJsonValue &tagValue : tagArray) {
            if (!tagValue.isObject())
                throw std::runtime_error("not an object");
            const QJsonObject tagObject = tagValue.toObject();
            entry.tags.append(lorvan::Tag{requireText(tagObject, QLatin1StringView("id")),
                                          requireText(tagObject, QLatin1StringView("name"))});
        }
        // The entry is declared anew in each turn, so moving from it leaves nothing behind for the
        // next.
        entries.append(std::move(entry));
    }
    return entries;
}
