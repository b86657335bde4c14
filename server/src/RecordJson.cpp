/*
 * Turns stored records into JSON text. The write functions append one object to a writer that may
 * already be inside an array, while the functions returning a string each own a writer and hand
 * over its finished text. Ids are written in the decimal form that parseRecordId() reads back.
 */
#include "RecordJson.h"

#include "JsonWriter.h"

namespace lorvan {

void writeTag(JsonWriter &out, const StoredTag &tag)
{
    out.beginObject();
    out.key("id").string(std::to_string(tag.id));
    out.key("name").string(tag.name);
    out.endObject();
}

void writeEntry(JsonWriter &out, const StoredEntry &entry)
{
    out.beginObject();
    out.key("id").string(std::to_string(entry.id));
    out.key("name").string(entry.name);
    out.key("url").string(entry.url);
    // After key() exactly one value must follow, so both branches write one.
    out.key("notes");
    if (entry.notes)
        out.string(*entry.notes);
    else
        out.null();
    out.key("tags").beginArray();
    for (const StoredTag &tag : entry.tags)
        writeTag(out, tag);
    out.endArray();
    out.endObject();
}

std::string tagJson(const StoredTag &tag)
{
    JsonWriter out;
    writeTag(out, tag);
    return out.take();
}

std::string tagsJson(const std::vector<StoredTag> &tags)
{
    JsonWriter out;
    out.beginArray();
    for (const StoredTag &tag : tags)
        writeTag(out, tag);
    out.endArray();
    return out.take();
}

std::string entryJson(const StoredEntry &entry)
{
    JsonWriter out;
    writeEntry(out, entry);
    return out.take();
}

std::string entriesJson(const std::vector<StoredEntry> &entries)
{
    JsonWriter out;
    // Reserving up front avoids repeated growth on long lists. An entry with a 10-byte name, a
    // 30-byte URL, no notes and two tags adds 64 + 40 + 64 = 168 bytes. Escapes are not counted; a
    // low estimate costs only a reallocation.
    std::size_t estimate = 2;
    for (const StoredEntry &entry : entries)
        estimate += 64 + entry.name.size() + entry.url.size() + (entry.notes ? entry.notes->size() : 0)
            + entry.tags.size() * 32;
    out.reserve(estimate);
    out.beginArray();
    for (const StoredEntry &entry : entries)
        writeEntry(out, entry);
    out.endArray();
    return out.take();
}

} // namespace lorvan
