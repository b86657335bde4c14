/*
 * Each operation checks for a set failure first and then works on the hash at once, without
 * waiting for anything.
 */
#include "repository/MemorySessionStore.h"

#include "errors/Error.h"

namespace lorvan {

void MemorySessionStore::failIfAsked() const
{
    if (m_failure)
        throw StoreError(*m_failure);
}

QCoro::Task<std::optional<QString>> MemorySessionStore::read(SessionKey key)
{
    failIfAsked();
    co_return value(key);
}

QCoro::Task<> MemorySessionStore::write(SessionKey key, QString value)
{
    failIfAsked();
    m_values.insert(key, std::move(value));
    co_return;
}

QCoro::Task<> MemorySessionStore::remove(SessionKey key)
{
    failIfAsked();
    // Removing a key that is not there does nothing.
    m_values.remove(key);
    co_return;
}

// Skips failIfAsked, so a test can look at the values even while the operations are set to fail.
std::optional<QString> MemorySessionStore::value(SessionKey key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace lorvan
