#pragma once

#include "json/Value.h"

#include <QString>
#include <QStringList>

#include <string_view>

namespace lorvan {

// Fields of the JSON that other programs write, read leniently: a member that is missing or
// of another type than expected counts as absent, as the program that wrote it would treat it.

// The text of the member, or an empty text; nothing for a value that is no object.
QString textMember(json::Value object, std::string_view key);

// Whether the object has the member with exactly this text.
bool hasText(json::Value object, std::string_view key, std::string_view text);

// The member when the value is an object that has it.
std::optional<json::Value> memberOf(json::Value object, std::string_view key);

} // namespace lorvan
