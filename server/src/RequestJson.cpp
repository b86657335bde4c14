/*
 * Parses request bodies with simdjson and copies the wanted members into plain records. Each
 * public function owns a parser, gets the top-level object from parseObject() and reads members
 * through the require helpers, which throw a 400 at the first problem. Tag ids are only checked to
 * be strings here; whether they name a tag is left to TagStore::resolve().
 */
#include "RequestJson.h"

#include "HttpError.h"

#include <simdjson.h>

namespace lorvan {

namespace {

using simdjson::dom::element;
using simdjson::dom::object;

HttpError badRequest(const std::string &message)
{
    return HttpError(400, message);
}

// The returned object points into the parser's memory, so the caller supplies the parser and must
// keep it alive, without parsing again, while the object is in use.
object parseObject(simdjson::dom::parser &parser, const std::string &body)
{
    element document;
    if (parser.parse(body).get(document) != simdjson::SUCCESS)
        throw badRequest("the request body is not valid JSON");
    object result;
    if (document.get_object().get(result) != simdjson::SUCCESS)
        throw badRequest("the request body must be a JSON object");
    return result;
}

element requireMember(const object &source, const char *key)
{
    element value;
    // A member that is present but null passes here and fails the caller's type check instead, so
    // it is reported as having the wrong type, not as missing.
    if (source.at_key(key).get(value) != simdjson::SUCCESS)
        throw badRequest(std::string("the member \"") + key + "\" is missing");
    return value;
}

std::string requireString(const object &source, const char *key)
{
    std::string_view text;
    if (requireMember(source, key).get_string().get(text) != simdjson::SUCCESS)
        throw badRequest(std::string("the member \"") + key + "\" must be a string");
    // The view points into the parser, which dies with the calling parse function, hence the copy.
    return std::string(text);
}

std::string requireNonEmptyString(const object &source, const char *key)
{
    std::string text = requireString(source, key);
    if (text.empty())
        throw badRequest(std::string("the member \"") + key + "\" must not be empty");
    return text;
}

// Notes may be a string, null or left out.
std::optional<std::string> optionalNotes(const object &source)
{
    element value;
    if (source.at_key("notes").get(value) != simdjson::SUCCESS || value.is_null())
        return std::nullopt;
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS)
        throw badRequest("the member \"notes\" must be a string or null");
    return std::string(text);
}

simdjson::dom::array requireArray(const object &source, const char *key)
{
    simdjson::dom::array array;
    if (requireMember(source, key).get_array().get(array) != simdjson::SUCCESS)
        throw badRequest(std::string("the member \"") + key + "\" must be an array");
    return array;
}

} // namespace

Credentials parseCredentials(const std::string &body)
{
    simdjson::dom::parser parser;
    const object source = parseObject(parser, body);
    // Braced initialisers are evaluated from left to right, so when both members are bad the
    // message is about "username".
    return Credentials{requireNonEmptyString(source, "username"), requireNonEmptyString(source, "cleartext_password")};
}

EntryInput parseNewEntry(const std::string &body)
{
    simdjson::dom::parser parser;
    const object source = parseObject(parser, body);
    // The values follow the member order of EntryInput; tagIds starts empty and is filled by the
    // loop. Empty strings are accepted for name and url.
    EntryInput input{requireString(source, "name"), requireString(source, "url"), optionalNotes(source), {}};
    // The array may be empty but must be present: {"tag_ids": []} means no tags, while leaving it
    // out is a 400.
    for (const element item : requireArray(source, "tag_ids")) {
        std::string_view id;
        if (item.get_string().get(id) != simdjson::SUCCESS)
            throw badRequest("every element of \"tag_ids\" must be a string");
        input.tagIds.emplace_back(id);
    }
    return input;
}

EntryInput parseSavedEntry(const std::string &body)
{
    simdjson::dom::parser parser;
    const object source = parseObject(parser, body);
    EntryInput input{requireString(source, "name"), requireString(source, "url"), optionalNotes(source), {}};
    // Only the "id" of each tag is used. Its name and the entry's own "id" in the body are
    // ignored.
    for (const element item : requireArray(source, "tags")) {
        object tag;
        if (item.get_object().get(tag) != simdjson::SUCCESS)
            throw badRequest("every element of \"tags\" must be an object");
        std::string_view id;
        // A tag without an "id" is reported by requireMember(), and one with another type by the
        // message below.
        if (requireMember(tag, "id").get_string().get(id) != simdjson::SUCCESS)
            throw badRequest("the \"id\" of every tag must be a string");
        input.tagIds.emplace_back(id);
    }
    return input;
}

std::string parseTagName(const std::string &body)
{
    simdjson::dom::parser parser;
    const object source = parseObject(parser, body);
    return requireString(source, "name");
}

} // namespace lorvan
