/*
 * Lenient lookups in decoded JSON: both text helpers go through memberOf, which tests for an
 * object before it asks for the key, so a value of another kind gives the absent result.
 */
#include "transfer/JsonFields.h"

namespace lorvan {

std::optional<json::Value> memberOf(json::Value object, std::string_view key)
{
    if (!object.isObject())
        return std::nullopt;
    return object.member(key);
}

QString textMember(json::Value object, std::string_view key)
{
    const auto value = memberOf(object, key);
    return value && value->isString() ? value->toQString() : QString();
}

bool hasText(json::Value object, std::string_view key, std::string_view text)
{
    const auto value = memberOf(object, key);
    return value && value->isString() && value->toStringView() == text;
}

} // namespace lorvan
