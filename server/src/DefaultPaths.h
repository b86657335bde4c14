#pragma once

#include <string>

namespace lorvan {

// $XDG_DATA_HOME/lorvan-server/lorvan.db, or ~/.local/share/lorvan-server/lorvan.db when
// XDG_DATA_HOME is unset or not absolute.
std::string defaultDatabasePath();

} // namespace lorvan
