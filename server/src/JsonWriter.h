#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorvan {

// Compact JSON text, written member by member; commas are placed automatically.
// Strings must be valid UTF-8 (everything stored came through the JSON parser, which checks it).
class JsonWriter {
public:
    JsonWriter &beginObject();
    JsonWriter &endObject();
    JsonWriter &beginArray();
    JsonWriter &endArray();
    JsonWriter &key(std::string_view name);
    JsonWriter &string(std::string_view text);
    JsonWriter &null();

    void reserve(std::size_t bytes) { m_text.reserve(bytes); }
    std::string take() { return std::move(m_text); }

private:
    void separate();

    std::string m_text;
    std::vector<bool> m_hasMember;
    bool m_afterKey = false;
};

std::string jsonError(std::string_view message);

} // namespace lorvan
