#pragma once

#include "json/Value.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>

// Reading the members of a received record object, with type errors in plain words.
namespace lorvan::records {

// Looks up several members in one pass over the object; as with Value::member, the last
// member of a repeated name wins.
template<std::size_t N>
std::array<std::optional<json::Value>, N> findMembers(json::Value object, const std::array<std::string_view, N> &keys)
{
    std::array<std::optional<json::Value>, N> found;
    for (const json::Member &member : object.members()) {
        for (std::size_t i = 0; i < N; ++i) {
            if (member.key == keys[i]) {
                found[i] = member.value();
                break;
            }
        }
    }
    return found;
}

// `record` names the record in messages, e.g. "an entry".
void requireObject(json::Value value, const char *record);
void requireArray(json::Value value, const char *what);
QString requireText(const std::optional<json::Value> &field, const char *key, const char *record);
std::optional<QString> optionalText(const std::optional<json::Value> &field, const char *key, const char *record);
json::Value requireList(const std::optional<json::Value> &field, const char *key, const char *record);

// UTF-8 to QString with a cheap path for the common all-ASCII case.
QString toQString(std::string_view utf8);

// The same checks as requireText and optionalText, giving the UTF-8 text as it is in the
// decoded document (valid while the document lives).
std::string_view requireTextView(const std::optional<json::Value> &field, const char *key, const char *record);
std::optional<std::string_view> optionalTextView(const std::optional<json::Value> &field, const char *key,
                                                 const char *record);

// The texts of one record as QStrings that share one allocation, each followed by its own
// terminating null as any QString is: a list of 100,000 records then makes one allocation
// per record instead of one per text, and saves the header and the allocator's share of
// each. They behave as any QString (a change copies the one text first); the block goes
// when the last of them does. Absent texts come back as null strings.
void fillFromOneBlock(const std::optional<std::string_view> *utf8, QString *texts, std::size_t count);
template<std::size_t N>
std::array<QString, N> toQStringsInOneBlock(const std::array<std::optional<std::string_view>, N> &utf8)
{
    std::array<QString, N> texts;
    fillFromOneBlock(utf8.data(), texts.data(), N);
    return texts;
}

} // namespace lorvan::records
