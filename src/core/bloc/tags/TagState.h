#pragma once

#include "bloc/ListContent.h"
#include "bloc/ValueClass.h"
#include "domain/Tag.h"

#include <QList>
#include <QString>

#include <tuple>
#include <variant>

namespace lorvan {

// Nothing loaded; the initial state, and the state after an expired session.
struct TagStateInitial {
    static constexpr char className[] = "TagStateInitial";
    auto equalityFields() const { return std::tuple<>(); }
};

// A request is under way.
struct TagStateLoading {
    static constexpr char className[] = "TagStateLoading";
    auto equalityFields() const { return std::tuple<>(); }
};

// The current tag list, in the server's order. Equal when the lists hold the same tags with
// the same names, so a renamed tag is always delivered.
struct TagStateData {
    static constexpr char className[] = "TagStateData";
    QList<Tag> tags;
    auto equalityFields() const { return std::make_tuple(ListContent<Tag>{tags}); }
};

// The last request failed; the text is shown to the user unchanged.
struct TagStateError {
    static constexpr char className[] = "TagStateError";
    QString error;
    auto equalityFields() const { return std::tie(error); }
};

using TagState = std::variant<TagStateInitial, TagStateLoading, TagStateData, TagStateError>;

} // namespace lorvan
