#pragma once

#include "bloc/ValueClass.h"
#include "domain/Entry.h"

#include <tuple>
#include <variant>

namespace lorvan {

// None of these events has equality fields: two events of one class are always equal.

// Load the list again.
struct EntriesEventRefresh {
    static constexpr char className[] = "EntriesEventRefresh";
    auto equalityFields() const { return std::tuple<>(); }
};

// Create this entry on the server.
struct EntriesEventCreateEntry {
    static constexpr char className[] = "EntriesEventCreateEntry";
    NewEntry entry;
    auto equalityFields() const { return std::tuple<>(); }
};

// Store the changed entry (its new values already filled in) on the server.
struct EntriesEventSaveEntry {
    static constexpr char className[] = "EntriesEventSaveEntry";
    Entry entry;
    auto equalityFields() const { return std::tuple<>(); }
};

// Delete this entry on the server.
struct EntriesEventDeleteEntry {
    static constexpr char className[] = "EntriesEventDeleteEntry";
    Entry entry;
    auto equalityFields() const { return std::tuple<>(); }
};

using EntriesEvent
    = std::variant<EntriesEventRefresh, EntriesEventCreateEntry, EntriesEventSaveEntry, EntriesEventDeleteEntry>;

} // namespace lorvan
