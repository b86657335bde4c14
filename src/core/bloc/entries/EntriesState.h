#pragma once

#include "bloc/ListContent.h"
#include "bloc/ValueClass.h"
#include "domain/Entry.h"

#include <QList>
#include <QString>

#include <tuple>
#include <variant>

namespace lorvan {

// Nothing loaded yet; the initial state.
struct EntriesStateInitial {
    static constexpr char className[] = "EntriesStateInitial";
    auto equalityFields() const { return std::tuple<>(); }
};

// A request is under way.
struct EntriesStateLoading {
    static constexpr char className[] = "EntriesStateLoading";
    auto equalityFields() const { return std::tuple<>(); }
};

// The current list, in the server's order. Two data states are equal only when their lists
// hold the same content, so a changed list is always delivered.
struct EntriesStateData {
    static constexpr char className[] = "EntriesStateData";
    QList<Entry> entries;
    auto equalityFields() const { return std::make_tuple(ListContent<Entry>{entries}); }
};

// The last request failed; the text is shown to the user unchanged.
struct EntriesStateError {
    static constexpr char className[] = "EntriesStateError";
    QString error;
    auto equalityFields() const { return std::tuple<>(); }
};

using EntriesState = std::variant<EntriesStateInitial, EntriesStateLoading, EntriesStateData, EntriesStateError>;

} // namespace lorvan
