#pragma once

#include "repository/SessionStore.h"

#include <QHash>

namespace lorvan {

// A session store that lives in memory only, for tests that need no keyring. It can be
// told to fail like a credential store that cannot be reached.
class MemorySessionStore : public SessionStore {
public:
    MemorySessionStore() = default;
    explicit MemorySessionStore(QHash<SessionKey, QString> values)
        : m_values(std::move(values))
    {
    }

    QCoro::Task<std::optional<QString>> read(SessionKey key) override;
    QCoro::Task<> write(SessionKey key, QString value) override;
    QCoro::Task<> remove(SessionKey key) override;

    // While set, every operation fails with StoreError carrying this text.
    void setFailure(std::optional<QString> failure) { m_failure = std::move(failure); }

    // Direct access for test set-up and checks, without going through a coroutine.
    std::optional<QString> value(SessionKey key) const;
    void setValue(SessionKey key, QString value) { m_values.insert(key, std::move(value)); }

private:
    void failIfAsked() const;

    QHash<SessionKey, QString> m_values;
    std::optional<QString> m_failure;
};

} // namespace lorvan
