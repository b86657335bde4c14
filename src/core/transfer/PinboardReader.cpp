/*
 * Recognises a Pinboard export and turns its items into links. The shape is judged by the first
 * item alone, so the reader still checks each item: one that is no object ends the read with an
 * error, while a missing or mistyped text field just stays empty.
 */
#include "transfer/PinboardReader.h"

#include "transfer/BookmarkFileError.h"
#include "transfer/JsonFields.h"
#include "transfer/TagNames.h"

namespace lorvan {

namespace {

QStringList pinboardTagsOf(json::Value post)
{
    QStringList tags;
    const auto value = post.member("tags");
    if (!value)
        return tags;
    if (value->isString()) {
        // Line breaks, tabs and runs of blanks become single blanks first, so that splitting at a
        // blank finds every separator.
        tags = tagNamesIn(value->toQString().simplified(), u' ');
    } else if (value->isArray()) {
        // The service's other interfaces give the same tags as a list.
        for (const json::Value name : value->elements()) {
            if (name.isString())
                addTag(tags, name.toQString());
        }
    }
    return tags;
}

} // namespace

bool isPinboardJson(json::Value root)
{
    // An empty list has no first item to look at, so it is not recognised.
    if (!root.isArray() || root.size() == 0)
        return false;
    return memberOf(*root.elements().begin(), "href").has_value();
}

QList<BookmarkLink> readPinboardJson(json::Value root)
{
    QList<BookmarkLink> links;
    links.reserve(qsizetype(root.size()));
    qsizetype number = 0;
    for (const json::Value post : root.elements()) {
        ++number;
        if (!post.isObject())
            throw BookmarkFileError(QStringLiteral("Item %1 of the Pinboard file is not a bookmark.").arg(number));
        BookmarkLink link;
        link.url = textMember(post, "href");
        link.name = textMember(post, "description");
        link.notes = textMember(post, "extended");
        link.tags = pinboardTagsOf(post);
        links.append(std::move(link));
    }
    return links;
}

} // namespace lorvan
