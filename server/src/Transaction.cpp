#include "Transaction.h"

#include "Database.h"

namespace lorvan {

Transaction::Transaction(Database &db)
    : m_db(db)
    , m_lock(db.mutex())
{
    m_db.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_db.execute("ROLLBACK");
    } catch (...) {
        // The connection already rolled back on its own (e.g. after an I/O error).
    }
}

void Transaction::commit()
{
    m_db.execute("COMMIT");
    m_open = false;
}

} // namespace lorvan
