#pragma once

#include "Statement.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;

namespace lorvan {

// The server's one SQLite file: opened in WAL mode with foreign keys on, schema created on
// first use. The connection is shared by the request threads; Transaction serialises them.
class Database {
public:
    explicit Database(const std::string &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Statement prepare(std::string_view sql);
    void execute(const std::string &sql);
    std::int64_t lastInsertId() const;
    int changes() const;

    std::mutex &mutex() { return m_mutex; }

private:
    void createSchema();

    sqlite3 *m_db = nullptr;
    std::mutex m_mutex;
};

} // namespace lorvan
