#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lorvan {

struct StoredTag {
    std::int64_t id = 0;
    std::string name;
};

struct StoredEntry {
    std::int64_t id = 0;
    std::string name;
    std::string url;
    std::optional<std::string> notes;
    std::vector<StoredTag> tags;
};

// What a client sends to create or save an entry; tag ids as the client wrote them.
struct EntryInput {
    std::string name;
    std::string url;
    std::optional<std::string> notes;
    std::vector<std::string> tagIds;
};

struct Credentials {
    std::string username;
    std::string password;
};

} // namespace lorvan

#include <charconv>
#include <string_view>

namespace lorvan {

// Ids are the decimal text of a positive number; any other text cannot name a record.
inline std::optional<std::int64_t> parseRecordId(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0 || text.front() == '0')
        return std::nullopt;
    return value;
}

} // namespace lorvan
