/*
 * Writes entries as a JSON export and reads such a file back into links. The reader checks from
 * the outside in: the format marker, the version, the list, then each entry in turn, so an error
 * names the outermost thing that is wrong. The first bad entry ends the read with an exception,
 * and no partial list is returned. Writer and reader share the marker constant, while the reader
 * compares the version with a literal of its own.
 */
#include "transfer/LorvanJsonFormat.h"

#include "json/Value.h"
#include "json/Writer.h"
#include "transfer/BookmarkFileError.h"

namespace lorvan {

namespace {

constexpr char formatName[] = "lorvan-entries";
constexpr int formatVersion = 1;

// The index counts from zero and the message from one, so index 0 reads as "Entry 1 of the file".
// The error is returned, not thrown; callers write the throw.
BookmarkFileError entryError(std::size_t index, const char *what)
{
    return BookmarkFileError(QStringLiteral("Entry %1 of the file %2.").arg(index + 1).arg(QString::fromUtf8(what)));
}

QString requiredText(json::Value entry, std::size_t index, std::string_view key, const char *missing)
{
    const auto value = entry.member(key);
    if (!value || !value->isString())
        throw entryError(index, missing);
    return value->toQString();
}

// Name and url must be present as texts, though either may be empty. Notes and tags may be missing
// or null, but another type is an error and is not quietly dropped.
BookmarkLink readEntry(json::Value entry, std::size_t index)
{
    if (!entry.isObject())
        throw entryError(index, "is not an entry");
    BookmarkLink link;
    link.name = requiredText(entry, index, "name", "has no name");
    link.url = requiredText(entry, index, "url", "has no url");
    if (const auto notes = entry.member("notes"); notes && !notes->isNull()) {
        if (!notes->isString())
            throw entryError(index, "has notes that are not a text");
        link.notes = notes->toQString();
    }
    if (const auto tags = entry.member("tags"); tags && !tags->isNull()) {
        if (!tags->isArray())
            throw entryError(index, "has tags that are not a list");
        for (const json::Value tag : tags->elements()) {
            if (!tag.isString())
                throw entryError(index, "has a tag name that is not a text");
            const QString name = tag.toQString();
            // A repeated name is kept once, at its first place; case counts, so "Qt" and "qt" both
            // stay.
            if (!link.tags.contains(name))
                link.tags << name;
        }
    }
    return link;
}

} // namespace

QByteArray writeLorvanJson(const QList<ExportedEntry> &entries)
{
    json::Array list;
    for (const ExportedEntry &entry : entries) {
        json::Array tags;
        for (const QString &tag : entry.tags)
            tags.append(tag);
        json::Object object;
        object.insert(QStringLiteral("name"), entry.name);
        object.insert(QStringLiteral("url"), entry.url);
        object.insert(QStringLiteral("notes"), entry.notes);
        object.insert(QStringLiteral("tags"), std::move(tags));
        list.append(std::move(object));
    }
    json::Object file;
    file.insert(QStringLiteral("format"), formatName);
    file.insert(QStringLiteral("version"), formatVersion);
    file.insert(QStringLiteral("entries"), std::move(list));
    return json::writeCompact(file);
}

bool isLorvanJson(json::Value root)
{
    const auto format = root.isObject() ? root.member("format") : std::nullopt;
    return format && format->isString() && format->toStringView() == formatName;
}

QList<BookmarkLink> readLorvanJson(json::Value root)
{
    if (!isLorvanJson(root))
        throw BookmarkFileError(QStringLiteral("The file is JSON, but not a Lorvan export."));
    const auto version = root.member("version");
    // Does not use formatVersion: raising that constant means changing this literal and the
    // message below as well, or the reader refuses what the writer makes.
    if (!version || !version->isInteger() || version->numberLiteral() != "1")
        throw BookmarkFileError(
            QStringLiteral("The file is a Lorvan export of another version than this Lorvan reads (1)."));
    const auto entries = root.member("entries");
    if (!entries || !entries->isArray())
        throw BookmarkFileError(QStringLiteral("The Lorvan export holds no list of entries."));
    QList<BookmarkLink> links;
    links.reserve(qsizetype(entries->size()));
    std::size_t index = 0;
    for (const json::Value entry : entries->elements())
        links.append(readEntry(entry, index++));
    return links;
}

} // namespace lorvan
