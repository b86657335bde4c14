#pragma once

#include "bloc/ValueClass.h"
#include "domain/Tag.h"

#include <tuple>
#include <variant>

namespace lorvan {

// None of these events has equality fields: two events of one class are always equal.

// Load the tag list again.
struct TagEventRefresh {
    static constexpr char className[] = "TagEventRefresh";
    auto equalityFields() const { return std::tuple<>(); }
};

// Create this tag on the server.
struct TagEventCreateTag {
    static constexpr char className[] = "TagEventCreateTag";
    NewTag tag;
    auto equalityFields() const { return std::tuple<>(); }
};

// Store the tag, its new name already filled in, on the server.
struct TagEventSaveTag {
    static constexpr char className[] = "TagEventSaveTag";
    Tag tag;
    auto equalityFields() const { return std::tuple<>(); }
};

// Delete this tag on the server.
struct TagEventDeleteTag {
    static constexpr char className[] = "TagEventDeleteTag";
    Tag tag;
    auto equalityFields() const { return std::tuple<>(); }
};

using TagEvent = std::variant<TagEventRefresh, TagEventCreateTag, TagEventSaveTag, TagEventDeleteTag>;

} // namespace lorvan
