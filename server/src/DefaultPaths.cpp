/*
 * Builds the default database path from the environment without touching the disk; for example,
 * HOME=/home/u alone gives /home/u/.local/share/lorvan-server/lorvan.db.
 */
#include "DefaultPaths.h"

#include <cstdlib>
#include <stdexcept>

namespace lorvan {

std::string defaultDatabasePath()
{
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    std::string folder;
    // An empty value also fails this test and falls through to HOME.
    if (dataHome && dataHome[0] == '/') {
        folder = dataHome;
    } else {
        const char *home = std::getenv("HOME");
        if (!home || home[0] != '/')
            throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set; give the database file with --db");
        folder = std::string(home) + "/.local/share";
    }
    return folder + "/lorvan-server/lorvan.db";
}

} // namespace lorvan
