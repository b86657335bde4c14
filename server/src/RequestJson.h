#pragma once

#include "Records.h"

#include <string>

namespace lorvan {

// Reading request bodies. Anything that is not the expected shape (invalid JSON or UTF-8,
// not an object, a missing member, a member of another type) throws HttpError 400 with a
// message that names the problem.
Credentials parseCredentials(const std::string &body);
// {"name", "url", "notes", "tag_ids": ["id", ...]} as sent for a new entry.
EntryInput parseNewEntry(const std::string &body);
// {"id", "name", "url", "notes", "tags": [{"id", "name"}, ...]} as sent for a saved entry.
EntryInput parseSavedEntry(const std::string &body);
// {"name"} of a new or saved tag.
std::string parseTagName(const std::string &body);

} // namespace lorvan
