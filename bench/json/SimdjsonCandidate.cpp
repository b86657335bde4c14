/*
 * Parses the body into simdjson's DOM and copies the fields out into entries. Errors surface as
 * exceptions: simdjson's own for a missing or mistyped field, a std::runtime_error for notes of
 * the wrong type.
 */
#include "SimdjsonCandidate.h"

#include <simdjson.h>

#include <stdexcept>

namespace {

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QList<lorvan::Entry> entriesViaSimdjsonDom(const QByteArray &body)
{
    // Static so that its buffers are reused between calls. The DOM lives in them and the next
    // parse overwrites it, so two threads must not run this at once.
    static simdjson::dom::parser parser;
    // simdjson may read past the end of its input, hence this padded copy, whose cost counts in
    // the timing.
    const simdjson::padded_string padded(body.constData(), std::size_t(body.size()));
    const simdjson::dom::array array = parser.parse(padded).get_array(); // throws on error
    QList<lorvan::Entry> entries;
    entries.reserve(qsizetype(array.size()));
    for (simdjson::dom::object object : array) {
        lorvan::Entry entry;
        entry.id = toQString(object["id"].get_string());
        entry.name = toQString(object["name"].get_string());
        entry.url = toQString(object["url"].get_string());
        simdjson::dom::element notes;
        // Asking for an error code instead of the value lets a missing key pass without throwing.
        if (object["notes"].get(notes) == simdjson::SUCCESS) {
            if (notes.is_string())
                entry.notes = toQString(notes.get_string());
            else if (!notes.is_null())
                throw std::runtime_error("wrong type");
        }
        const simdjson::dom::array tags = object["tags"].get_array();
        entry.tags.reserve(qsizetype(tags.size()));
        for (simdjson::dom::object tag : tags)
            entry.tags.append(lorvan::Tag{toQString(tag["id"].get_string()), toQString(tag["name"].get_string())});
        entries.append(std::move(entry));
    }
    return entries;
}
