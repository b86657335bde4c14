#pragma once

#include "Records.h"

#include <string>
#include <vector>

namespace lorvan {

class JsonWriter;

// The record objects as the client reads them: ids as strings, notes null when absent.
void writeTag(JsonWriter &out, const StoredTag &tag);
void writeEntry(JsonWriter &out, const StoredEntry &entry);

std::string tagJson(const StoredTag &tag);
std::string tagsJson(const std::vector<StoredTag> &tags);
std::string entryJson(const StoredEntry &entry);
std::string entriesJson(const std::vector<StoredEntry> &entries);

} // namespace lorvan
