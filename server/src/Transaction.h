#pragma once

#include <mutex>

namespace lorvan {

class Database;

// One request's unit of work: holds the connection for this thread and rolls back unless
// commit() is reached, so a failing request leaves nothing half-written.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    Database &db() { return m_db; }

private:
    Database &m_db;
    std::unique_lock<std::mutex> m_lock;
    bool m_open = true;
};

} // namespace lorvan
