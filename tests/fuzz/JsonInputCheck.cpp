/*
 * Decodes one input, compares the outcome with a second parser, then puts an accepted root through
 * the text form and the record round trips. A refused input still reaches the comparison and stops
 * right after it. A broken rule leaves as std::logic_error, which no handler here catches, while
 * refusals with FormatError in decoding or TypeError in record reading count as normal results.
 */
#include "JsonInputCheck.h"

#include "SimdjsonOracle.h"

#include "domain/Entry.h"
#include "domain/Tag.h"
#include "errors/Error.h"
#include "json/Document.h"
#include "json/TextForm.h"
#include "json/Writer.h"

#include <optional>
#include <stdexcept>

using namespace lorvan;

namespace {

bool sameTags(const QList<Tag> &a, const QList<Tag> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].name != b[i].name)
            return false;
    }
    return true;
}

bool sameEntries(const QList<Entry> &a, const QList<Entry> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Only the fields named here are guarded by the round trip; a change lost in another field
        // would pass unnoticed.
        if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].url != b[i].url || a[i].notes != b[i].notes
            || !sameTags(a[i].tags, b[i].tags))
            return false;
    }
    return true;
}

// What we send must read back as the same records.
void checkEntriesRoundTrip(const QList<Entry> &entries)
{
    json::Array maps;
    for (const Entry &entry : entries)
        maps.append(entry.toMap());
    const json::Document again = json::Document::decode(json::writeCompact(maps));
    if (!sameEntries(Entry::listFromJson(again.root()), entries))
        throw std::logic_error("entries changed on the way through writeCompact and back");
}

void checkTagsRoundTrip(const QList<Tag> &tags)
{
    json::Array maps;
    for (const Tag &tag : tags)
        maps.append(tag.toMap());
    const json::Document again = json::Document::decode(json::writeCompact(maps));
    if (!sameTags(Tag::listFromJson(again.root()), tags))
        throw std::logic_error("tags changed on the way through writeCompact and back");
}

void checkRecords(json::Value root)
{
    // Each reading has its own try, so a root refused as a list of entries is still tried as a
    // single entry and as a list of tags.
    try {
        checkEntriesRoundTrip(Entry::listFromJson(root));
    } catch (const TypeError &) {
    }
    try {
        checkEntriesRoundTrip({Entry::fromMap(root)});
    } catch (const TypeError &) {
    }
    try {
        checkTagsRoundTrip(Tag::listFromJson(root));
    } catch (const TypeError &) {
    }
}

} // namespace

void checkJsonInput(std::string_view bytes)
{
    std::optional<json::Document> document;
    bool refusedForDepth = false;
    try {
        document.emplace(json::Document::decode(QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
    } catch (const FormatError &error) {
        if (!error.text().startsWith(QLatin1String("Invalid JSON: ")))
            throw std::logic_error("a decoding error without the usual prefix");
        // The depth refusal is recognised by this word in the message; if the wording loses it,
        // deep input that simdjson accepts is reported as a disagreement.
        refusedForDepth = error.text().contains(QLatin1String("nested"));
    }
    std::optional<json::Value> root;
    if (document)
        root = document->root();
    compareWithSimdjson(bytes, root ? &*root : nullptr, refusedForDepth);
    if (!root)
        return;

    // Computed for every kind of root, though only a string has a known result to compare with.
    const QString form = json::textForm(*root);
    if (root->isString() && form != root->toQString())
        throw std::logic_error("the text form of a string is not its content");
    checkRecords(*root);
}
